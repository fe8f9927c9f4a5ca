#pragma once

// Reading and writing properties by (window, control, property index); ControlId::window
// addresses the window itself. Any thread; each call is one atomic step.
//
// - Common properties (0 to 7) are bounded on write: width and height within 0..32627 (a
//   negative value becomes 0), left and top within -32627..32627. A top-level window's left,
//   top, width and height are its outer rectangle on the screen; a control's are relative to
//   its window's client area.
// - A window that is not loaded keeps its common and own properties as stored values, read and
//   written without error; the controls of a window that is not loaded read as nothing and
//   ignore writes. So "if the window is loaded, write its control's property" is one write.
// - Changing a loaded window's position raises moved, its size resized, on the user-interface
//   thread: before the write returns when it is made there, else soon after.
// - window_state (18) reads 3 while maximised, 2 while minimised and 0 otherwise. A write acts
//   only while the window is visible (otherwise it is only stored): 2 minimises; 3 restores if
//   needed, maximises and sets the rectangle to the work area of the nearest monitor; 1
//   restores if needed and centres the window on the primary screen, moving it only when that
//   differs; 0 restores. Made on another thread, the write is carried out on the
//   user-interface thread.
// - A minimised window's rectangle is its iconic one: 160 x 28 at (-32000, -32000).

#include "platform/runtime/ids.h"
#include "platform/runtime/property.h"
#include "platform/runtime/value.h"
#include "platform/text/text.h"

#include <cstdint>

namespace runtime {

PropertyValue read_unit_property(WindowId window, ControlId control, PropertyIndex index);
// False when nothing was written (no such control, or its window is not loaded).
bool write_unit_property(WindowId window, ControlId control, PropertyIndex index,
                         PropertyValue value);

std::int32_t read_unit_int(WindowId window, ControlId control, PropertyIndex index);
text::Text read_unit_text(WindowId window, ControlId control, PropertyIndex index);

} // namespace runtime
