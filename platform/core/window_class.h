#pragma once

#include "core/layer_state.h"

namespace winlayer {

// The class registered under this name (any case) or atom; null when none is.
WindowClass* LookUpClass(LPCSTR nameOrAtom);

}  // namespace winlayer
