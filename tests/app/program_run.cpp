/*
 * Turns a scripted run of the windowed program into values that a test can compare. The script is
 * queued first; RunProgram then calls WinMain with standard output captured, checks the start-up
 * and shutdown text at both ends and keeps what lies between as the loop's output. The expected
 * listings come from a fresh Math_Manager driven directly, without a window. Only one capture of
 * standard output can be open at a time, so each listing builds its model, which captures too,
 * before it opens its own.
 */
#include "program_run.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kPascalRows = 20;

std::string PascalRows() {
    std::string rows;
    for (int k = 0; k < kPascalRows; ++k) {
        long long entry = 1;
        for (int i = 0; i <= k; ++i) {
            rows += std::to_string(entry) + " ";
            // Multiplying before dividing keeps the integer division exact. For k = 4 the entries
            // run 1, 1*4/1 = 4, 4*3/2 = 6, 6*2/3 = 4, 4*1/4 = 1; the last update gives 0, which is
            // never printed.
            entry = entry * (k - i) / (i + 1);
        }
        rows += "\n";
    }
    return rows;
}

// Runs `body` and returns what it printed.
template <typename Body>
std::string Printed(Body body) {
    // Capturing redirects the file descriptor, so text still in the stdio buffer would otherwise
    // end up in the capture.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Whatever building the model and its triangle prints is captured and dropped, so it cannot mix
// with a listing.
std::unique_ptr<Math_Manager> QuietModel() {
    std::unique_ptr<Math_Manager> model;
    Printed([&] {
        model = std::make_unique<Math_Manager>();
        model->GeneratePascalsTriangle();
    });
    return model;
}

}  // namespace

std::string StartupOutput() {
    return "Setting Up Window...\n"
           "Showing Window...\n\n"
           "Math Manager Started...\n"
           "Math_Manager: Generating Pascal's Triangle with 20 rows...\n" +
           PascalRows() +
           "Display (7 choose 5): 21\n"
           "GE: Constructor called\n"
           "GE: Engine Intialized\n";
}

std::string ShutdownOutput() {
    return "GE: Deconstructor Called\n"
           "GE: Released\n";
}

void Click(int x, int y) {
    headless::LeftDown(x, y);
    headless::LeftUp(x, y);
}

void ChooseMenuItem(int barIndex, UINT commandId) {
    headless::OpenMenu(barIndex);
    headless::ChooseMenuItem(commandId);
}

void Keys(std::initializer_list<UINT> virtualKeys) {
    for (UINT key : virtualKeys) {
        headless::Key(key);
    }
}

void ClickEach(const PointList& points) {
    for (const Point2& point : points) {
        Click(static_cast<int>(point.x), static_cast<int>(point.y));
        headless::EndPass();
    }
}

void CloseInNextPass() {
    headless::CloseBox();
    headless::EndPass();
}

void ProgramTest::SetUp() {
    headless::Activate();
}

ProgramRun ProgramTest::RunProgram() {
    ProgramRun run;
    run.output = Printed([&] { run.exitCode = WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT); });
    run.presentedFrames = headless::PresentedFrameCount();
    if (run.presentedFrames > 0) {
        run.lastFrame = headless::LastPresentedFrame();
    }

    const std::string startup = StartupOutput();
    const std::string shutdown = ShutdownOutput();
    // The size check comes first: it keeps the two ends from overlapping and the unsigned
    // subtractions from wrapping.
    const bool framed = run.output.size() >= startup.size() + shutdown.size() &&
                        run.output.compare(0, startup.size(), startup) == 0 &&
                        run.output.compare(run.output.size() - shutdown.size(), shutdown.size(), shutdown) == 0;
    EXPECT_TRUE(framed) << "start-up or shutdown lines differ; the whole output:\n" << run.output;
    // On a mismatch loopOutput stays empty, but the run is still returned with its whole output.
    if (framed) {
        run.loopOutput = run.output.substr(startup.size(), run.output.size() - startup.size() - shutdown.size());
    }
    return run;
}

std::string ControlPointListing(const PointList& points) {
    auto model = QuietModel();
    model->controlPoints = points;
    return Printed([&] { model->PrintControlPoints(); });
}

std::string DisplayPointListing(const PointList& points, CurveAlgorithm algorithm, int detail) {
    auto model = ReferenceModel(points, algorithm, detail);
    return Printed([&] { model->PrintDisplayPoints(); });
}

std::unique_ptr<Math_Manager> ReferenceModel(const PointList& points, CurveAlgorithm algorithm, int detail,
                                             float t) {
    auto model = QuietModel();
    model->controlPoints = points;
    model->showShells = true;
    model->t = t;
    // Recompute comes last, so that it works with the points, shells flag and t set above.
    model->Recompute(algorithm, detail);
    return model;
}
