#pragma once

// The program's global state besides the catalogue (catalog::g_video_entries): created by
// init_globals() before any window exists and released by free_globals() at the program's end.

#include "platform/kit/groupphoto_ex.h"

#include <mutex>

namespace app {

// The address of the cell that holds the image group of the list's preview pictures; the kit's
// image-group commands take the cell (*g_preview_images).
extern kit::GroupphotoEx** g_preview_images;

// Held by the loader's thread while it fills the list from the catalogue and the image group, and
// by free_globals() while it releases them: the program can end while the list is filling.
extern std::mutex g_globals_mutex;

} // namespace app
