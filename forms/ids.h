#pragma once

// The identities of the program's two windows and their controls. Handlers address controls by
// these names; the form templates declare them.

#include "platform/runtime/ids.h"

namespace forms {

inline constexpr runtime::WindowId MainWindow{1};
inline constexpr runtime::WindowId LoadingWindow{2};

// MainWindow's controls, in declared order.
inline constexpr runtime::ControlId maximize_button{101};
inline constexpr runtime::ControlId minimize_button{102};
inline constexpr runtime::ControlId close_button{103};
inline constexpr runtime::ControlId video_list{104};
inline constexpr runtime::ControlId skin_frame{105};

// LoadingWindow's controls.
inline constexpr runtime::ControlId progress_label{201};
inline constexpr runtime::ControlId loading_picture{202};

} // namespace forms
