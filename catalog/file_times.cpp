/*
 * Reads a file's three timestamps and turns each into text. Each UTC time becomes a local file
 * time, then calendar fields, then passes through the date and time formatters. The handle is
 * opened only to read the times and is closed before returning. The outputs are written whatever
 * GetFileTime returned, so when it fails they are formatted from the zero-initialised times.
 */
#include "catalog/file_times.h"

#include "platform/win32/date_time_format.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/file_time.h"

namespace catalog {
namespace {

constexpr int format_buffer_length = 255;

// The date and the time each go through a fresh buffer of blanks, and a text ends at the
// terminator that the format call writes (all blanks when the call fails).
text::Text format_time(const win32::SYSTEMTIME& time, bool midnight_rule) {
    text::Text date_buffer = text::blank_text(format_buffer_length);
    text::Text time_buffer = text::blank_text(format_buffer_length);
    win32::GetDateFormatA(0, 0, &time, "yyyy-MM-dd", date_buffer.data(),
                          text::text_length(date_buffer));
    win32::GetTimeFormatA(0, 0, &time, "HH:mm:ss", time_buffer.data(),
                          text::text_length(time_buffer));
    // to_text cuts each buffer at the terminator that the formatter wrote, dropping the trailing
    // blanks.
    text::Text date = text::to_text(date_buffer);
    text::Text time_of_day = text::to_text(time_buffer);
    if (midnight_rule && time_of_day == "00:00:00")
        time_of_day.clear();
    // A cleared time of day still leaves the blank that separates it from the date.
    return date + " " + time_of_day;
}

void store(text::Text* output, text::Text value) {
    if (output)
        *output = std::move(value);
}

} // namespace

int get_file_times(const text::Text& path, text::Text* creation_time, text::Text* last_write_time,
                   text::Text* last_access_time) {
    // The share mode allows only reading, so the open fails while another handle holds the file
    // for writing, and the function then returns 0.
    win32::HANDLE file =
        win32::CreateFileA(path.c_str(), win32::GENERIC_READ, win32::FILE_SHARE_READ, nullptr,
                           win32::OPEN_EXISTING, 0, nullptr);
    if (file == win32::INVALID_HANDLE_VALUE)
        return 0;
    win32::FILETIME created{}, accessed{}, written{};
    int result = win32::GetFileTime(file, &created, &accessed, &written);
    win32::FILETIME local_created{}, local_accessed{}, local_written{};
    win32::FileTimeToLocalFileTime(&created, &local_created);
    win32::FileTimeToLocalFileTime(&accessed, &local_accessed);
    win32::FileTimeToLocalFileTime(&written, &local_written);
    win32::SYSTEMTIME system_created{}, system_accessed{}, system_written{};
    win32::FileTimeToSystemTime(&local_created, &system_created);
    win32::FileTimeToSystemTime(&local_accessed, &system_accessed);
    win32::FileTimeToSystemTime(&local_written, &system_written);
    // Only the last-access time is formatted with the midnight rule.
    store(creation_time, format_time(system_created, false));
    store(last_access_time, format_time(system_accessed, true));
    store(last_write_time, format_time(system_written, false));
    win32::CloseHandle(file);
    return result;
}

} // namespace catalog
