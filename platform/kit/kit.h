#pragma once

namespace kit {

// Registers the kit's control types ("WindowEx", "ButtonEx", "IconboxEx") with the runtime;
// the program calls it once before the application starts.
void register_kit_controls();

} // namespace kit
