// When a platform call of the OpenGL set-up or release fails, the run prints
// the same lines, serves its requests and exits with 0.
#include <ostream>
#include <string>

#include "program_run.h"

namespace {

struct FailureCase {
    const char* name;
    headless::Failure failure;
    bool contextMade;   // whether frames are presented at all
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
    EXPECT_EQ(run.output, StartupOutput() + requested + kFirstPassLine + ShutdownOutput());
    EXPECT_EQ(run.presentedFrames > 0, GetParam().contextMade);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, GraphicsFailure,
    testing::Values(FailureCase{"NoDeviceContext", headless::Failure::GetDC, false},
                    FailureCase{"ChoosePixelFormat", headless::Failure::ChoosePixelFormat, false},
                    FailureCase{"SetPixelFormat", headless::Failure::SetPixelFormat, false},
                    FailureCase{"CreateContext", headless::Failure::CreateContext, false},
                    FailureCase{"MakeCurrent", headless::Failure::MakeCurrent, false},
                    FailureCase{"ReleaseAtShutdown", headless::Failure::ReleaseCurrent, true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
