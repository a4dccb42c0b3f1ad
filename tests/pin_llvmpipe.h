// Mesa's llvmpipe, pinned for every test that draws: its rasterisation is the
// same offscreen and on Xvfb (softpipe's differs).
#pragma once

struct EnvironmentSetting {
    const char* name;
    const char* value;
};

inline constexpr EnvironmentSetting kLlvmpipePin[] = {{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"GALLIUM_DRIVER", "llvmpipe"}};
