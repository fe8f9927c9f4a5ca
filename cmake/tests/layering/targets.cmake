# What cmake/Layering.cmake would write for this small tree.
set(owner_platform/text/text.cpp text)
set(owner_platform/gfx/bitmap.h gfx)
set(owner_catalog/items.cpp catalog)
set(owner_catalog/tests/folder.h catalog_test)
set(uses_text text)
set(uses_gfx gfx text)
set(uses_catalog catalog text)
set(checked_files platform/text/text.cpp catalog/items.cpp)
