#pragma once

// The program folder: the folder of the program file, as a Windows-style code page 936 path
// ("Z:\opt\Steam\Tool"; the root folder is "Z:"). It does not depend on the current directory.
// Start-up, or a test that runs the program from a folder of its own, may put another folder in
// its place.

#include "platform/text/text.h"

#include <string_view>

namespace files {

text::Text run_directory();

// Every later run_directory() gives `windows_folder`. Safe to call from any thread.
void set_run_directory(std::string_view windows_folder);

// Makes the program folder the current directory, so that relative paths are taken from it.
bool enter_run_directory();

} // namespace files
