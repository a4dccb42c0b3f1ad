// Device contexts, pixel formats and GL contexts through the headless
// backend, and frames read back after SwapBuffers.
#include "layer_fixture.h"

#include <GL/gl.h>

namespace layer_test {
namespace {

namespace headless = winlayer::headless;

// The request of a program that wants a double-buffered 24-bit RGBA window with a depth buffer.
PIXELFORMATDESCRIPTOR ProgramRequest() {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof request;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    // More than the 24 bits the deepest format offers, so the choice has to settle for the closest
    // one.
    request.cDepthBits = 32;
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

// Gives a test a shown window and its device context, but no pixel format yet: the tests of
// formats and of wglCreateContext's failure depend on starting without one.
class GlTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        hwnd = CreateShown();
        dc = GetDC(hwnd);
        // A fatal failure here keeps the test body from running with a null device context.
        ASSERT_NE(dc, nullptr);
    }
    // Pixel format, context, current: what a program does before drawing.
    HGLRC MakeCurrentContext() {
        // The order matters: wglCreateContext fails on a device context whose pixel format is not
        // set. The first step that fails ends the sequence with nullptr; on success the caller has
        // the context to delete.
        const PIXELFORMATDESCRIPTOR request = ProgramRequest();
        const int format = ChoosePixelFormat(dc, &request);
        if (format == 0 || !SetPixelFormat(dc, format, &request)) return nullptr;
        const HGLRC context = wglCreateContext(dc);
        if (context == nullptr || !wglMakeCurrent(dc, context)) return nullptr;
        return context;
    }
    HWND hwnd = nullptr;
    HDC dc = nullptr;
};

// A window pixel as clip coordinates, the mapping of a 640 x 480 client area.
void Vertex(double x, double y) {
    // x runs from -1 at 0 to 1 at 640; y is negated because window rows count downwards and clip
    // coordinates upwards. Vertex(50.5, 100.5) becomes about (-0.842, 0.581). This holds while the
    // GL matrices are still the identity they start as.
    glVertex2f(static_cast<float>(x / 320.0 - 1.0), static_cast<float>(y / -240.0 + 1.0));
}

// Colours in the layout Frame::Pixel returns: red in the highest byte, alpha in the lowest.
constexpr std::uint32_t kBlack = 0x000000FF;  // the chosen format has no alpha: it reads as opaque
constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0x00FF00FF;

TEST_F(GlTest, AFrameDrawnAndSwappedIsReadBackWithItsPixels) {
    ASSERT_NE(MakeCurrentContext(), nullptr);
    // No test calls glViewport: the drawing relies on the viewport GL sets to the window's size
    // when a context is first made current.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);

    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Vertices on pixel centres, so that no line runs along a pixel boundary.
    glBegin(GL_LINE_STRIP);
    glColor3f(1, 0, 0);
    Vertex(50.5, 100.5);
    Vertex(200.5, 100.5);
    Vertex(200.5, 300.5);
    glEnd();
    // The loop draws its own last edge, from (400.5, 200.5) back to (400.5, 100.5); the probe at
    // (400, 150) looks for it.
    glBegin(GL_LINE_LOOP);
    glColor3f(0, 1, 0);
    Vertex(400.5, 100.5);
    Vertex(500.5, 100.5);
    Vertex(500.5, 200.5);
    Vertex(400.5, 200.5);
    glEnd();
    ASSERT_TRUE(SwapBuffers(dc));

    EXPECT_EQ(headless::PresentedFrameCount(), 1);
    const headless::Frame frame = headless::LastPresentedFrame();
    // Fatal, because the probes below read pixels as far out as column 500 and row 475.
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    struct Probe {
        int x, y;
        std::uint32_t colour;
        const char* where;
    };
    // The black probes on rows 99 and 101 hold the line to one pixel in height. The rows also show
    // that the frame is stored top row first: upside down, row 100 would be found at 479 - 100 =
    // 379.
    const Probe probes[] = {
        {120, 100, kRed, "strip, first segment"},
        {200, 250, kRed, "strip, second segment"},
        {120, 101, kBlack, "below the first segment"},
        {120, 99, kBlack, "above it"},
        {450, 100, kGreen, "loop, top"},
        {500, 150, kGreen, "loop, right"},
        {450, 200, kGreen, "loop, bottom"},
        {400, 150, kGreen, "loop, closing edge"},
        {450, 150, kBlack, "inside the loop"},
        {5, 475, kBlack, "a corner"},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(frame.Pixel(probe.x, probe.y), probe.colour) << probe.where << " at " << probe.x << ", " << probe.y;
}

TEST_F(GlTest, PixelFormatsAreChosenByClosenessAndDescribed) {
    const PIXELFORMATDESCRIPTOR request = ProgramRequest();
    const int format = ChoosePixelFormat(dc, &request);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR chosen = {};
    const int count = DescribePixelFormat(dc, format, sizeof chosen, &chosen);
    // Formats are numbered from 1, and a successful call returns the highest number, so the count
    // can't be below the chosen format.
    EXPECT_GE(count, format);
    // With no descriptor to fill, the call just reports the count, even for format 0.
    EXPECT_EQ(DescribePixelFormat(dc, 0, 0, nullptr), count);
    EXPECT_EQ(chosen.dwFlags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER),
              PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    EXPECT_EQ(chosen.cColorBits, 24);
    EXPECT_EQ(chosen.cDepthBits, 24);  // the deepest offered
    EXPECT_EQ(DescribePixelFormat(dc, count + 1, sizeof chosen, &chosen), 0);

    // Asking for alpha must lead to a format that has it, where the plain 24-bit request gets one
    // without.
    PIXELFORMATDESCRIPTOR withAlpha = request;
    withAlpha.cColorBits = 32;
    withAlpha.cAlphaBits = 8;
    PIXELFORMATDESCRIPTOR described = {};
    DescribePixelFormat(dc, ChoosePixelFormat(dc, &withAlpha), sizeof described, &described);
    EXPECT_EQ(described.cAlphaBits, 8);

    // Closeness has a limit: a colour-index request gets 0, not the nearest RGBA format.
    PIXELFORMATDESCRIPTOR colourIndex = request;
    colourIndex.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(ChoosePixelFormat(dc, &colourIndex), 0);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &request), 0);
    EXPECT_EQ(ChoosePixelFormat(dc, nullptr), 0);

    // A window's format is set once.
    EXPECT_TRUE(SetPixelFormat(dc, format, &request));
    EXPECT_TRUE(SetPixelFormat(dc, format, &request));
    // Picks a number that differs from the format already set: 2 if that is 1, otherwise 1. The
    // refused call must leave the first format in place, as the next line checks.
    EXPECT_FALSE(SetPixelFormat(dc, format == 1 ? 2 : 1, &request));
    EXPECT_EQ(GetPixelFormat(dc), format);
}

TEST_F(GlTest, ContextsAreMadeReleasedAndDeletedAndBadArgumentsFailCleanly) {
    EXPECT_EQ(wglCreateContext(dc), nullptr);  // no pixel format yet
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    const HGLRC context = MakeCurrentContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglGetCurrentDC(), dc);
    EXPECT_FALSE(SwapBuffers(nullptr));
    // A context without a device context is an error, unlike the call with both null further down,
    // which is the regular release.
    EXPECT_FALSE(wglMakeCurrent(nullptr, context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);  // a failed call leaves none current
    ASSERT_TRUE(wglMakeCurrent(dc, context));

    // The release of a program at its end.
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(SwapBuffers(dc));  // nothing current to present
    EXPECT_TRUE(wglDeleteContext(context));
    // The handle is dead after the first delete, so a second one reports failure.
    EXPECT_FALSE(wglDeleteContext(context));
    EXPECT_FALSE(wglDeleteContext(nullptr));
    // ReleaseDC returns 1 when it takes the device context back and 0 when it does not.
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 0);  // given out once, given back once
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_EQ(ReleaseDC(hwnd, nullptr), 0);
}

// The window's drawable goes with it: its context is no longer current, and
// the context of the next window becomes current as the first one did.
TEST_F(GlTest, AWindowDestroyedUnderItsContextLeavesNoneCurrentAndTheNextWindowsContextCanBe) {
    const HGLRC first = MakeCurrentContext();
    ASSERT_NE(first, nullptr);
    DestroyWindow(hwnd);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_FALSE(SwapBuffers(dc));
    // The device context went with its window, so there is nothing left to give back.
    EXPECT_EQ(ReleaseDC(hwnd, dc), 0);

    // MakeCurrentContext works on the fixture's dc, so both members must move to the new window
    // first.
    hwnd = CreateShown();
    dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    const HGLRC second = MakeCurrentContext();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), second);
    EXPECT_EQ(wglGetCurrentDC(), dc);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(headless::LastPresentedFrame().Pixel(320, 240), kRed);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    // The first context outlived its window as an object: it was no longer current, but still has
    // to be deleted.
    EXPECT_TRUE(wglDeleteContext(first));
    EXPECT_TRUE(wglDeleteContext(second));
}

TEST_F(GlTest, AnInjectedFailureFailsTheNamedCallOnce) {
    using headless::Failure;
    ReleaseDC(hwnd, dc);
    const PIXELFORMATDESCRIPTOR request = ProgramRequest();
    HGLRC context = nullptr;
    struct Case {
        Failure failure;
        const char* call;
        // True when the call worked. The lambdas capture by reference, so the context one row
        // creates is the one a later row makes current.
        std::function<bool()> succeeds;
    };
    // The rows build on each other: the second, successful call of a row leaves the format,
    // context or current state that the next rows need. Reordering them would make calls fail for
    // other reasons than the injected one.
    const Case cases[] = {
        {Failure::GetDC, "GetDC", [&] { return GetDC(hwnd) != nullptr; }},
        {Failure::ChoosePixelFormat, "ChoosePixelFormat", [&] { return ChoosePixelFormat(dc, &request) != 0; }},
        {Failure::SetPixelFormat, "SetPixelFormat",
         [&] { return SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request) != FALSE; }},
        {Failure::CreateContext, "wglCreateContext", [&] { return (context = wglCreateContext(dc)) != nullptr; }},
        {Failure::MakeCurrent, "wglMakeCurrent", [&] { return wglMakeCurrent(dc, context) != FALSE; }},
        {Failure::ReleaseCurrent, "wglMakeCurrent(NULL, NULL)",
         [&] { return wglMakeCurrent(nullptr, nullptr) != FALSE; }},
    };
    for (const Case& c : cases) {
        // Armed once for two calls: the first uses the failure up, and the second shows that
        // nothing of it remains.
        headless::InjectFailure(c.failure);
        EXPECT_FALSE(c.succeeds()) << c.call << " should fail once";
        EXPECT_TRUE(c.succeeds()) << c.call << " should work again";
    }
    EXPECT_TRUE(wglDeleteContext(context));
}

// EndPass closes a group of scripted input. Pass 0 is due at once, while pass 1 is held back until
// one frame has been presented.
TEST_F(GlTest, ScriptedPassKWaitsForTheKthPresentedFrame) {
    ASSERT_NE(MakeCurrentContext(), nullptr);
    headless::LeftDown(10, 10);
    headless::EndPass();
    headless::Key('C');
    headless::EndPass();
    log->PumpAll();
    ExpectSequence(log->seen(), {{WM_MOUSEMOVE, kPosted}, {WM_LBUTTONDOWN, kPosted}}, "pass 0");
    log->Clear();
    // Pumping again without a swap must not bring the key forward.
    log->PumpAll();
    ExpectSequence(log->seen(), {}, "before the first frame");
    // The first presented frame, which lets pass 1 through on the next pump.
    ASSERT_TRUE(SwapBuffers(dc));
    log->PumpAll();
    ExpectSequence(log->seen(), {{WM_KEYDOWN, kPosted}, {WM_CHAR, kPosted}, {WM_KEYUP, kPosted}}, "pass 1");
}

}  // namespace
}  // namespace layer_test
