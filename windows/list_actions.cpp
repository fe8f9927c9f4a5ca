/*
 * Turns the video list's item events into shell actions. Each handler reads the clicked item's
 * hidden video path back from the list, then asks the shell to open either that video or the
 * folder that holds it. Nothing is kept between events.
 */
#include "windows/list_actions.h"

#include "platform/kit/iconbox_ex_operations.h"
#include "platform/runtime/shell.h"
#include "platform/text/text.h"
#include "windows/video_list.h"

namespace windows {
namespace {

text::Text video_path_of(int item) {
    return kit::exui_quwenben_IconboxEx(video_list, item,
                                        static_cast<int>(ItemElement::video_path));
}

void open_video(int item) {
    text::Text path = video_path_of(item);
    runtime::shell_execute(runtime::ShellOperation::open, path);
}

// The folder is the path's text before its last "/"; backslashes play no part in the cut.
void open_folder(int item) {
    text::Text path = video_path_of(item);
    int last_slash = text::find_text_reverse(path, "/");
    text::Text folder = text::left_text(path, last_slash - 1);
    runtime::shell_execute(runtime::ShellOperation::open, folder);
}

} // namespace

void on_item_activated(int item, int) {
    open_video(item);
}

void on_item_element_clicked(int item, int element) {
    // The element arrives as a plain int. Numbers matching neither button, such as the preview or
    // the title, fall to the default and do nothing.
    switch (static_cast<ItemElement>(element)) {
    case ItemElement::open_button:
        open_video(item);
        break;
    case ItemElement::folder_button:
        open_folder(item);
        break;
    default:
        break;
    }
}

// Left empty so that the event still has a handler to bind to.
void on_list_event8(int, int) {}

} // namespace windows
