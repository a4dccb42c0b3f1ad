// Which offered pixel format fits a request: the one rule of ChoosePixelFormat,
// applied by the core to the list each backend offers.
#pragma once

#include <windows.h>

#include <vector>

namespace winlayer {

// 1-based index of the offered format closest to the request; 0 when none fits.
int ClosestPixelFormat(const std::vector<PIXELFORMATDESCRIPTOR>& offered, const PIXELFORMATDESCRIPTOR& request);

// Whether a space-separated extension list (GLX, EGL) names exactly this extension.
bool ListsExtension(const char* list, const char* name);

}  // namespace winlayer
