#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace earshot {

// The credits page's text, the text "Credits"; opening the page scrolls it to the top.
class CreditsText : public engine::ComponentOf<CreditsText> {
public:
    explicit CreditsText(std::string text) : text(std::move(text)) {}

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::string text;
};

} // namespace earshot
