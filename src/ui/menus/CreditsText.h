#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace earshot {

// The credits page's text, the text "Credits", shown and read a line at a time: each line of the
// text that is not blank is a text of its own in the page's list, so the arrow keys move through
// the credits line by line. Opening the page scrolls the list to the top.
class CreditsText : public engine::ComponentOf<CreditsText> {
public:
    // The lines of the text that are not blank, trimmed of a carriage return at their end.
    static std::vector<std::string> Lines(std::string_view text);

protected:
    void OnEnable() override;
};

} // namespace earshot
