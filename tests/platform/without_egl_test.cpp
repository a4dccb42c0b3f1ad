// Run where EGL has no driver to offer: the pixel format and context calls
// fail, as a program's failure paths expect, and everything else works on.
#include "layer_fixture.h"

namespace layer_test {
namespace {

using WithoutEgl = LayerTest;

TEST_F(WithoutEgl, PixelFormatAndContextCallsFailAndTheWindowWorksOn) {
    QuitOnDestroy();
    const HWND hwnd = CreateShown();
    const HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.cColorBits = 24;
    EXPECT_EQ(ChoosePixelFormat(dc, &request), 0);
    EXPECT_FALSE(SetPixelFormat(dc, 1, &request));
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_FALSE(SwapBuffers(dc));
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);

    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    log->PumpAll();
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_FALSE(log->seen().empty());
    EXPECT_EQ(log->seen().back().message, static_cast<UINT>(WM_QUIT));
}

}  // namespace
}  // namespace layer_test
