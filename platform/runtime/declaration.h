#pragma once

// Form templates: what a form declares of a window and its controls. The application hands the
// runtime one WindowDecl per window at start; load_window() builds the window from it. Own
// properties that a declaration leaves out take their type's defaults.

#include "platform/gfx/geometry.h"
#include "platform/runtime/event.h"
#include "platform/runtime/ids.h"
#include "platform/runtime/property.h"
#include "platform/runtime/value.h"
#include "platform/text/text.h"

#include <string>
#include <vector>

namespace runtime {

// One own property (index 8 or above) and its declared value.
struct PropertySetting {
    PropertyIndex index;
    PropertyValue value;
};

struct ControlDecl {
    std::string type; // registered type name: "Label", "PicBox", "WindowEx", "ButtonEx", ...
    text::Text name;  // the name in the form, code page 936
    ControlId id{};
    gfx::Rect geometry; // relative to the window's client area
    bool visible = true;
    bool disabled = false;
    text::Text tag;
    std::vector<PropertySetting> properties;
    std::vector<EventBinding> bindings;
};

struct WindowDecl {
    WindowId id{};
    text::Text name;
    gfx::Rect geometry; // outer rectangle on the screen
    bool visible = true;
    bool disabled = false;
    text::Text tag;
    std::vector<PropertySetting> properties; // WindowProperty values
    std::vector<EventBinding> bindings;      // WindowEvent handlers
    std::vector<ControlDecl> controls;       // in declared order
};

} // namespace runtime
