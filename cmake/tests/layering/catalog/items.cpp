#include "platform/gfx/bitmap.h"
#include "catalog/tests/folder.h"
#include <vector>
