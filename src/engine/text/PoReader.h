#pragma once
// Reads message catalogues in the GNU gettext .po format (and their .pot templates): msgctxt,
// msgid, msgid_plural, msgstr and msgstr[N], strings continued over several quoted lines, the C
// escapes gettext writes (\" \\ \n \t), "#," flag comments (fuzzy) and the header entry (msgid "",
// left out of the entries). Our own reader rather than libintl: the browser build has none, the
// text check must read catalogues and templates directly and compare them, and the game chooses
// its language itself instead of through the process locale.
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/PoEntry.h"

namespace engine {

class PoReader {
public:
    // The entries in file order. A line that is not part of the format, an unterminated or badly
    // escaped string, or a msgid without a msgstr raises PoError naming `source` and the line.
    static std::vector<PoEntry> Parse(std::string_view text, std::string_view source);
    // Writes one string as a quoted .po string (the escapes above).
    static std::string Quote(std::string_view text);
};

} // namespace engine
