/*
 * Holds one screen size for the whole process, starting at the default; a new width and height
 * replace the old together.
 */
#include "engine/app/Screen.h"

#include <cassert>

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
} // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
void Screen::SetSize(int width, int height) {
    assert(width > 0 && height > 0 && "Screen::SetSize needs a positive size");
    g_width = width;
    g_height = height;
}

} // namespace engine
