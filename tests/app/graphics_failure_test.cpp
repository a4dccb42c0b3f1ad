// When a platform call of the start-up, the OpenGL set-up or its release
// fails, the run prints the same lines, serves its requests and exits with 0;
// the engine then holds no context that it failed to set up, and gives back
// nothing after a failed release.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/frame_loop.h"
#include "render/graphics_engine.h"
#include "tests/support/program_run.h"
#include "window/ondrel_window.h"

namespace {

struct FailureCase {
    const char* name;
    headless::Failure failure;
    bool contextMade;  // whether frames are presented at all
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class GraphicsFailure : public ProgramTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(GraphicsFailure, RunGoesOnWithTheSameLines) {
    headless::InjectFailure(GetParam().failure);
    std::string requested;
    // The script's passes after the first wait for presented frames, so a
    // run without a context can only be closed in its first pass.
    if (GetParam().contextMade) {
        Click(100, 200);
        headless::Key('P');
        headless::EndPass();
        requested = "P0: (100,200)\n";
    }
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    // The first pass's own listing was asked for before any input came.
    EXPECT_EQ(run.output, StartupOutput() + kFirstPassLine + requested + ShutdownOutput());
    EXPECT_EQ(run.presentedFrames > 0, GetParam().contextMade);
}

INSTANTIATE_TEST_SUITE_P(Failures, GraphicsFailure,
                         testing::Values(FailureCase{"NoDeviceContext", headless::Failure::GetDC, false},
                                         FailureCase{"ChoosePixelFormat", headless::Failure::ChoosePixelFormat, false},
                                         FailureCase{"SetPixelFormat", headless::Failure::SetPixelFormat, false},
                                         FailureCase{"CreateContext", headless::Failure::CreateContext, false},
                                         FailureCase{"MakeCurrent", headless::Failure::MakeCurrent, false},
                                         FailureCase{"ReleaseAtShutdown", headless::Failure::ReleaseCurrent, true}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

struct FailedSwapCase {
    const char* name;
    headless::Failure failure;
    int injections;
    bool closeInFirstPass;  // a run that presents no frame cannot wait for one
    int waits;              // passes that slept out the rest of their frame
};

void PrintTo(const FailedSwapCase& c, std::ostream* out) { *out << c.name; }

class FailedSwap : public ProgramTest, public testing::WithParamInterface<FailedSwapCase> {};

// A swap that fails returns at once; the loop then sleeps out the rest of its
// 60 Hz frame (16 ms) instead of taking a whole core. The clock stands still
// but while the program sleeps, so the time slept counts the waits. The pass
// in which the window is closed presents nothing either: its window is gone.
TEST_P(FailedSwap, WaitsForTheRestOfTheFrame) {
    headless::UseFakeClock();
    for (int i = 0; i < GetParam().injections; ++i) {
        headless::InjectFailure(GetParam().failure);
    }
    if (!GetParam().closeInFirstPass) {
        headless::EndPass();
    }
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, StartupOutput() + kFirstPassLine + ShutdownOutput());
    EXPECT_EQ(headless::FakeClockMilliseconds(), static_cast<DWORD>(GetParam().waits * 16));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedSwap,
    testing::Values(FailedSwapCase{"EveryFramePresented", headless::Failure::SwapBuffers, 0, false, 1},
                    FailedSwapCase{"ThreeSwapsFail", headless::Failure::SwapBuffers, 3, false, 4},
                    FailedSwapCase{"NoDeviceContext", headless::Failure::GetDC, 1, true, 1}),
    [](const testing::TestParamInfo<FailedSwapCase>& info) { return std::string(info.param.name); });

LRESULT CALLBACK RefuseCreation(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_NCCREATE ? FALSE : DefWindowProcA(hwnd, message, wParam, lParam);
}

// A class of the window's name, registered before start-up, whose windows
// refuse to be created: the program's own registration fails and its window
// is never made, so no pass runs and shutdown follows at once.
TEST_F(ProgramTest, WindowThatCannotBeCreatedEndsTheRunAtOnce) {
    WNDCLASSEXA taken = {};
    taken.cbSize = sizeof(taken);
    taken.lpfnWndProc = RefuseCreation;
    taken.hInstance = GetModuleHandleA(nullptr);
    taken.lpszClassName = kTitle;
    ASSERT_NE(RegisterClassExA(&taken), 0);
    // Ends the run should a window be made after all.
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, StartupOutput() + ShutdownOutput());
    EXPECT_EQ(run.presentedFrames, 0);
    UnregisterClassA(taken.lpszClassName, taken.hInstance);
}

// The engine on its own, on a curve window of the layer, holding the window
// and its device context as AttachToWindow leaves them before Initialize.
class GraphicsEngineTest : public testing::Test {
protected:
    void SetUp() override {
        headless::Activate();
        Quietly([&] {
            window = std::make_unique<OndrelWindow>(kCurveWindowSize, std::string("Graphics engine test"));
            window->Setup();
            engine = std::make_unique<GraphicsEngine>();
            engine->windowHandle = window->windowHandle;
            engine->deviceContext = GetDC(window->windowHandle);
        });
        ASSERT_NE(engine->deviceContext, nullptr);
    }

    void TearDown() override {
        Quietly([&] {
            engine.reset();
            DestroyWindow(window->windowHandle);
            PumpMessages();
            window.reset();
        });
    }

    // Runs `body` with what it prints kept out of the test's output.
    static void Quietly(const std::function<void()>& body) { Printed(body); }

    // Whether no device context of the window is given out any more: once it
    // is back, a second release of a freshly taken one fails.
    bool DeviceContextGivenBack() const {
        const HWND hwnd = window->windowHandle;
        const HDC dc = GetDC(hwnd);
        ReleaseDC(hwnd, dc);
        return ReleaseDC(hwnd, dc) == 0;
    }

    std::unique_ptr<OndrelWindow> window;
    std::unique_ptr<GraphicsEngine> engine;
};

class InitializeFailure : public GraphicsEngineTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(InitializeFailure, ReturnsFalseHoldingNoContext) {
    headless::InjectFailure(GetParam().failure);

    EXPECT_FALSE(engine->Initialize());

    EXPECT_EQ(engine->deviceContext, nullptr);
    EXPECT_EQ(engine->renderingContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(DeviceContextGivenBack());
}

INSTANTIATE_TEST_SUITE_P(Failures, InitializeFailure,
                         testing::Values(FailureCase{"ChoosePixelFormat", headless::Failure::ChoosePixelFormat, false},
                                         FailureCase{"SetPixelFormat", headless::Failure::SetPixelFormat, false},
                                         FailureCase{"CreateContext", headless::Failure::CreateContext, false},
                                         FailureCase{"MakeCurrent", headless::Failure::MakeCurrent, false}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsEngineTest, ReleaseGivesBackTheContextAndTheDeviceContext) {
    ASSERT_TRUE(engine->Initialize());
    const HGLRC context = engine->renderingContext;
    EXPECT_EQ(wglGetCurrentContext(), context);

    Quietly([&] { engine->Release(); });

    EXPECT_EQ(engine->renderingContext, nullptr);
    EXPECT_EQ(engine->deviceContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(wglDeleteContext(context)) << "the context was deleted";
    EXPECT_TRUE(DeviceContextGivenBack());
}

TEST_F(GraphicsEngineTest, ReleaseStopsWhenTheContextCannotBeMadeNotCurrent) {
    ASSERT_TRUE(engine->Initialize());
    const HGLRC context = engine->renderingContext;
    const HDC deviceContext = engine->deviceContext;
    headless::InjectFailure(headless::Failure::ReleaseCurrent);

    Quietly([&] { engine->Release(); });

    EXPECT_EQ(engine->renderingContext, context);
    EXPECT_EQ(engine->deviceContext, deviceContext);
    EXPECT_EQ(wglGetCurrentContext(), context) << "the context was not deleted";
}

}  // namespace
