#pragma once
// One entry of a message catalogue: an English text (msgid, with msgctxt where the same English
// needs two translations) and its translation (msgstr). Fuzzy entries are a translator's guess and
// are kept only so the check can list them; they never stand in for a translation.
#include <string>

namespace engine {

struct PoEntry {
    std::string context;      // msgctxt; empty for none
    std::string id;           // msgid: the English text, the stable id
    std::string translation;  // msgstr (msgstr[0] for an entry with plural forms)
    bool fuzzy = false;
    int line = 0;             // where the entry's msgid starts, for messages
};

} // namespace engine
