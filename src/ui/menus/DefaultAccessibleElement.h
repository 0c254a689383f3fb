#pragma once
// Puts the screen reader's focus on a page's preferred element each time the page opens (or back on
// the control the player left it from, when the page is returned to): the first
// of `elements` that is plain text or a usable control, chosen and focused at the end of the frame
// the page opened in (so the page's own set-up, which may make a control unusable, has run). The reading waits for what is being said, the page's title,
// instead of cutting it off. With the screen reader off it leaves the focus alone.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Weak.h"
#include "engine/time/Routine.h"

namespace earshot {

class DefaultAccessibleElement : public engine::ComponentOf<DefaultAccessibleElement> {
public:
    DefaultAccessibleElement() = default;
    explicit DefaultAccessibleElement(std::vector<engine::SceneObject*> elements);

    void SetElements(std::vector<engine::SceneObject*> elements);
    // The element the focus would go to now, or nullptr.
    engine::SceneObject* Preferred() const;
    // The next opening of the page puts the focus on this control instead (the one the player
    // left the page from), if it is still there and usable then; with the screen reader off too,
    // without a word, so Enter uses it.
    void ReturnTo(engine::SceneObject* control) { returnTo = control; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    engine::Routine FocusAtEndOfFrame();
    engine::SceneObject* Usable(engine::SceneObject* o) const;
    std::vector<engine::Weak<engine::SceneObject>> elements;
    engine::Weak<engine::SceneObject> returnTo;
};

} // namespace earshot
