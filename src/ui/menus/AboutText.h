#pragma once
// The about page's text: every text of the "About" folder in the folder's order (handed in when
// the scene is built), each followed by five line feeds on screen when there is more than one; the
// screen reader reads them straight after one another. With the reader off, opening the page
// scrolls it to the top.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace earshot {

class AboutText : public engine::ComponentOf<AboutText> {
public:
    static constexpr int LINE_FEEDS_BETWEEN = 5;

    explicit AboutText(std::vector<std::string> texts) : texts(std::move(texts)) {}

    // What is shown and what is spoken for these texts.
    static std::string Shown(const std::vector<std::string>& texts);
    static std::string Spoken(const std::vector<std::string>& texts);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::vector<std::string> texts;
};

} // namespace earshot
