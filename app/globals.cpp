/*
 * Defines the shared globals; no image-group cell exists until init_globals().
 */
#include "app/globals.h"

namespace app {

kit::GroupphotoEx** g_preview_images = nullptr;
std::mutex g_globals_mutex;

} // namespace app
