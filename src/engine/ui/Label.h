#pragma once
// A text label. Its text as configured is also its format: Format() keeps the text the label was
// created with, and SetFormatted fills that format's numbered placeholders ("Lives: {0}").
#include <string>

#include "engine/ui/TextFormat.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Label : public ComponentOf<Label, UiGraphic> {
public:
    Label() { raycastTarget_ = false; }
    explicit Label(std::string text, float size = 24, TextAlign align = TextAlign::Center);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The text the label was configured with, used as its format.
    const std::string& Format() const { return format_; }
    void SetFormat(std::string format) { format_ = std::move(format); }
    template <class... A> void SetFormatted(const A&... values) { text_ = FormatText(format_, values...); }

    TextStyle& Style() { return style_; }
    const TextStyle& Style() const { return style_; }
    void SetFontSize(float size) { style_.size = size; }

    // The height the text needs at this width (content-size fitting).
    float PreferredHeight(float width) const;

    void DrawUi(Canvas& canvas, const Rect& rect) override;

private:
    std::string text_;
    std::string format_;
    TextStyle style_;
};

} // namespace engine
