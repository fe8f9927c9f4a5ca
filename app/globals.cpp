#include "app/globals.h"

namespace app {

kit::GroupphotoEx** g_preview_images = nullptr;

} // namespace app
