#pragma once

// Where the program's windows and controls stand on the virtual screen, and how a screenshot of
// them is held against a rendering, for the tests of the built program on any system.

#include "platform/gfx/bitmap.h"
#include "realwindow/x_tools.h"

#include <string>
#include <vector>

namespace realwindow {

// Centred on the 1280 x 800 screen.
inline const WindowGeometry loading_window{(1280 - 400) / 2, (800 - 300) / 2, 400, 300, true};
inline const WindowGeometry main_window{(1280 - 791) / 2, (800 - 544) / 2, 791, 544, true};

// Centre of a control, given by its rectangle in a window, on the screen.
std::vector<std::string> screen_point(const WindowGeometry& window, int left, int top, int width,
                                      int height);

// The first item's picture: the list's first cell at 8, 32, its picture at 4, 4 in the cell.
std::vector<std::string> first_picture();

// Pixels of the window at `at` on the screen that differ from `expected`.
int differing_pixels(const Screenshot& screen, const WindowGeometry& at,
                     const gfx::Bitmap& expected);

} // namespace realwindow
