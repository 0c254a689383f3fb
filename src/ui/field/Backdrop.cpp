#include "ui/field/Backdrop.h"

#include "engine/draw/Picture.h"

namespace earshot {

void Backdrop::Draw(engine::Canvas& canvas) {
    const engine::Rect screen{0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())};
    if (picture) canvas.DrawPicture(*picture, screen);
    else canvas.Clear(fill);   // the whole screen, opaque: far cheaper than a blended fill
}

} // namespace earshot
