#pragma once

#include "core/layer_state.h"

namespace winlayer {

// The window's one device context, made on first use.
HDC WindowDC(Window& window);

}  // namespace winlayer
