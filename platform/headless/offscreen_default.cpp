// Linked into a tool that only draws offscreen (ondrel-lab's PNG pictures):
// the headless backend is installed before main, so that the windows and GL
// contexts the tool makes (render/scene_pixels.cpp) never reach a display,
// whatever DISPLAY and ONDREL_BACKEND say.
#include "core/backend.h"

namespace {

struct InstallHeadless {
    InstallHeadless() { winlayer::InstallBackend(winlayer::CreateHeadlessBackend()); }
} installHeadless;

}  // namespace
