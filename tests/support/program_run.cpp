/*
 * Runs WinMain under the output capture, then peels the expected start-up and shutdown text off
 * both ends to leave what the loop printed.
 */
#include "tests/support/program_run.h"

void ProgramTest::SetUp() { headless::Activate(); }

ProgramRun ProgramTest::RunProgram(const char* commandLine) {
    ProgramRun run;
    run.output = Printed([&] { run.exitCode = WinMain(nullptr, nullptr, const_cast<LPSTR>(commandLine), SW_SHOWDEFAULT); });
    run.presentedFrames = headless::PresentedFrameCount();
    if (run.presentedFrames > 0) {
        run.lastFrame = headless::LastPresentedFrame();
    }

    const std::string startup = StartupOutput();
    const std::string shutdown = ShutdownOutput();
    // The length test comes first so the subtractions cannot wrap and the two matches cannot
    // overlap; on a mismatch loopOutput stays empty and the test goes on.
    const bool framed = run.output.size() >= startup.size() + shutdown.size() &&
                        run.output.compare(0, startup.size(), startup) == 0 &&
                        run.output.compare(run.output.size() - shutdown.size(), shutdown.size(), shutdown) == 0;
    EXPECT_TRUE(framed) << "start-up or shutdown lines differ; the whole output:\n" << run.output;
    if (framed) {
        run.loopOutput = run.output.substr(startup.size(), run.output.size() - startup.size() - shutdown.size());
    }
    return run;
}
