// Runs the whole program in-process through the headless backend: the real
// WinMain with scripted native input, standard output captured, the last
// presented frame read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_script.h"
#include "tests/support/transcript.h"

struct ProgramRun {
    int exitCode = -1;
    std::string output;      // the whole standard output
    std::string loopOutput;  // what the frame loop printed: between start-up and shutdown lines
    int presentedFrames = 0;
    headless::Frame lastFrame;
};

class ProgramTest : public testing::Test {
protected:
    void SetUp() override;

    // Runs WinMain with what was scripted, and `commandLine` as its lpCmdLine;
    // the script must close the window.
    ProgramRun RunProgram(const char* commandLine = nullptr);
};
