#include "platform/gfx/bitmap.h"
