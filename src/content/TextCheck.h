#pragma once
// `earshot texts check [--assets ROOT]` and `earshot texts extract [--assets ROOT]`.
//
// extract writes the template Languages/earshot.pot: every text of the data files (as
// Languages/sources.json picks them), each line of the text folders, and the words the code says.
// check reports, for the template and each catalogue Languages/<code>.po:
//   - texts of the data that the template lacks, and template entries no data has (a stale
//     template: run extract);
//   - ids of the template missing from a catalogue (or only fuzzy there), and entries of a
//     catalogue the template does not have (unused);
//   - translations whose placeholders ({0}, {element}) differ from the English;
//   - texts that must fit the screen (the controls' names, titles) longer than the limit in
//     either language;
//   - a catalogue that cannot be read, with its file and line.
// The exit status is 1 when anything but a missing translation was found; missing translations
// fail only with --complete (a catalogue still being written stays usable: its gaps are English), or
// for a language sources.json lists under "complete", whose every gap is a fault.
#include <string>

namespace earshot {

int RunTextsCheck(int argc, const char* const* argv, std::string& out);
int RunTextsExtract(int argc, const char* const* argv, std::string& out);

} // namespace earshot
