// The core's one pixel-format rule, applied to what a backend offers.
#include "core/pixel_format.h"

#include <gtest/gtest.h>

namespace {

using winlayer::ClosestPixelFormat;

// Zeroing the descriptor first leaves each field without a parameter at 0, so two formats built
// here differ only in what their calls name. The bit counts go in the order colour, alpha, depth,
// stencil.
PIXELFORMATDESCRIPTOR Format(DWORD flags, BYTE colour, BYTE alpha, BYTE depth, BYTE stencil) {
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = flags;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = colour;
    format.cAlphaBits = alpha;
    format.cDepthBits = depth;
    format.cStencilBits = stencil;
    return format;
}

// Without PFD_DOUBLEBUFFER this means single-buffered, both as an offer and as a request. A
// request that accepts either must add PFD_DOUBLEBUFFER_DONTCARE.
constexpr DWORD kWindowGl = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
constexpr DWORD kDouble = kWindowGl | PFD_DOUBLEBUFFER;

TEST(ClosestPixelFormat, TakesTheNearestFormatThatHasWhatTheRequestNeeds) {
    // The expected answers are positions in this list counted from 1, because 0 means that nothing
    // fits. A format put in the middle shifts the answers after it.
    const std::vector<PIXELFORMATDESCRIPTOR> offered = {
        Format(kDouble, 32, 8, 24, 8),                       // 1
        Format(kDouble, 24, 0, 24, 8),                       // 2
        Format(kDouble, 24, 0, 16, 0),                       // 3
        Format(kWindowGl, 24, 0, 24, 0),                     // 4: single-buffered
        Format(kDouble | PFD_GENERIC_FORMAT, 24, 0, 16, 0),  // 5: as 3, unaccelerated
        Format(PFD_DOUBLEBUFFER, 24, 0, 32, 0),              // 6: neither window nor GL
    };
    struct Case {
        const char* what;
        PIXELFORMATDESCRIPTOR request;
        int expected;
    };
    PIXELFORMATDESCRIPTOR colourIndex = Format(kDouble, 8, 0, 0, 0);
    colourIndex.iPixelType = PFD_TYPE_COLORINDEX;
    // In the first case only format 6 has the 32 depth bits, but it can draw neither to a window
    // nor with OpenGL. Of the double-buffered rest, format 2 matches the 24 colour bits exactly
    // and its 24-bit depth is nearer than the 16 of format 3.
    const Case cases[] = {
        {"the program's request: 24-bit colour, 32-bit depth", Format(kDouble, 24, 0, 32, 0), 2},
        {"alpha asked for", Format(kDouble, 32, 8, 24, 0), 1},
        {"no depth: the least depth, accelerated first", Format(kDouble, 24, 0, 0, 0), 3},
        {"depth does not matter", Format(kDouble | PFD_DEPTH_DONTCARE, 24, 0, 0, 8), 2},
        {"single buffer asked for", Format(kWindowGl, 24, 0, 24, 0), 4},
        {"either buffering", Format(kWindowGl | PFD_DOUBLEBUFFER_DONTCARE, 24, 0, 24, 8), 2},
        {"a window and GL are required", Format(kWindowGl | PFD_DOUBLEBUFFER, 24, 0, 32, 0), 2},
        {"colour-index is not offered", colourIndex, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ClosestPixelFormat(offered, c.request), c.expected) << c.what;
    EXPECT_EQ(ClosestPixelFormat({}, Format(kDouble, 24, 0, 24, 0)), 0) << "nothing offered";
}

TEST(ListsExtension, MatchesWholeNamesOnly) {
    struct Case {
        const char* list;
        const char* name;
        bool listed;
    };
    // A name counts only between blanks or the ends of the list: neither the longer name ending in
    // _tear nor the one with a leading X may match. A null list and an empty name both give false.
    const Case cases[] = {
        {"GLX_EXT_swap_control GLX_MESA_swap_control", "GLX_MESA_swap_control", true},
        {"GLX_EXT_swap_control_tear GLX_EXT_swap_control", "GLX_EXT_swap_control", true},
        {"GLX_EXT_swap_control_tear", "GLX_EXT_swap_control", false},
        {"XGLX_EXT_swap_control", "GLX_EXT_swap_control", false},
        {"", "GLX_EXT_swap_control", false},
        {nullptr, "GLX_EXT_swap_control", false},
        {"GLX_EXT_swap_control", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winlayer::ListsExtension(c.list, c.name), c.listed)
            << (c.list ? c.list : "(null)") << " / " << c.name;
}

}  // namespace
