// The Windows GUI entry point: start-up, the frame loop, shutdown.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/frame_loop.h"
#include "app/output_writer.h"
#include "app/start_points.h"
#include "curves/math_manager.h"
#include "render/graphics_engine.h"
#include "window/ondrel_window.h"

namespace {

constexpr const char* kWindowTitle = "Ondrel Project 1 (640x480) - Vantrigg -";

// The entry that the start-up line shows: row 7, position 5 of the binomial table.
constexpr int kCheckRow = 7;
constexpr int kCheckPosition = 5;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    // A file that cannot give the points is refused before any window opens.
    const StartPoints start = ReadStartPoints(commandLine);
    if (!start.refusal.empty()) {
        ReportStartRefusal(start.refusal);
        return 2;
    }

    // First made, last gone: every line printed goes through it.
    const OutputWriter output;
    OndrelWindow window(kCurveWindowSize, std::string(kWindowTitle));
    window.Setup();
    PostStartClicks(window.windowHandle, start.clicks);

    auto mathManager = std::make_unique<Math_Manager>();
    mathManager->GeneratePascalsTriangle();
    mathManager->PrintPascalsTriangle();
    std::printf("Display (%d choose %i): %d\n", kCheckRow, kCheckPosition,
                mathManager->pascalTriangle[kCheckRow][kCheckPosition]);

    auto engine = std::make_unique<GraphicsEngine>();
    engine->AttachToWindow(window.windowHandle);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    RunFrameLoop(window, *mathManager, engine->deviceContext);

    // Math_Manager first, then the engine; the window goes last, at scope exit.
    mathManager.reset();
    engine.reset();
    return 0;
}
