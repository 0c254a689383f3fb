#pragma once
// The level select's star total: "12 / 42" on screen, "12 of 42 stars" to the screen reader (both
// formats configured on the label and its accessible element: {0} earned, {1} the most). Worked
// out once per menu scene, before its first frame.
#include "engine/scene/Component.h"

namespace earshot {

class Preferences;

class TotalStarsText : public engine::ComponentOf<TotalStarsText> {
public:
    explicit TotalStarsText(const Preferences& preferences) : preferences(&preferences) {}

protected:
    void Start() override;

private:
    const Preferences* preferences;
};

} // namespace earshot
