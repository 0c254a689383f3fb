/*
 * Draws the picture or plain colour after scaling the rectangle about its centre and cutting it to
 * the fill amount.
 */
#include "engine/ui/Image.h"

#include "engine/draw/Picture.h"

namespace engine {

void Image::DrawUi(Canvas& canvas, const Rect& rect) {
    float s = Object().Scale();
    Rect r{rect.x + rect.w * (1 - s) / 2, rect.y + rect.h * (1 - s) / 2, rect.w * s, rect.h * s};
    if (r.Empty() || fill_ <= 0) return;
    Rect src{};
    if (picture_) src = {0, 0, float(picture_->Width()), float(picture_->Height())};
    if (fill_ < 1) {
        if (method_ == FillMethod::Horizontal) {
            r.w *= fill_;
            src.w *= fill_;
        } else {
            // Y grows downward, so the top is cut: height 80 at fill 0.25 moves y by 60 and leaves
            // 20. The source loses the same share, which keeps the picture unsquashed.
            float cut = r.h * (1 - fill_);
            r.y += cut;
            r.h -= cut;
            float srcCut = src.h * (1 - fill_);
            src.y += srcCut;
            src.h -= srcCut;
        }
    }
    if (picture_) canvas.DrawPicture(*picture_, r, color_, src);
    else canvas.FillRect(r, color_);
}

} // namespace engine
