#pragma once

// A file's creation, last-write and last-access times in local time, each as a text
// "yyyy-MM-dd HH:mm:ss", read through kernel32.

#include "platform/text/text.h"

namespace catalog {

// `path` is a Windows-style code page 936 path. Returns 0 when the file cannot be opened, and
// then leaves every output as it was; otherwise GetFileTime's result, with all three outputs
// given replaced whole (outputs left out are discarded). A last-access time in the first second
// after midnight loses its time of day: its text is the date and one blank.
int get_file_times(const text::Text& path, text::Text* creation_time = nullptr,
                   text::Text* last_write_time = nullptr, text::Text* last_access_time = nullptr);

} // namespace catalog
