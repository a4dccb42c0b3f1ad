// Runs the whole program in-process through the headless backend: the real
// WinMain with scripted native input, standard output captured, the last
// presented frame read back.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "curves/math_manager.h"
#include "platform/headless/headless.h"

namespace headless = winlayer::headless;

struct ProgramRun {
    int exitCode = -1;
    std::string output;       // the whole standard output
    std::string loopOutput;   // what the frame loop printed: between start-up and shutdown lines
    int presentedFrames = 0;
    headless::Frame lastFrame;
};

// The lines that start-up prints before the first pass, and shutdown after the last.
std::string StartupOutput();
std::string ShutdownOutput();

// The first pass prints the (empty) display points without being asked.
inline const char* const kFirstPassLine = "Number of display points: 0\n";

// Menu bar positions.
constexpr int kFileMenu = 0;
constexpr int kAlgorithmMenu = 1;
constexpr int kShellsMenu = 2;

// Script helpers: each queues native input for the pass being scripted;
// EndPass() closes that pass.
void Click(int x, int y);
void ChooseMenuItem(int barIndex, UINT commandId);
void Keys(std::initializer_list<UINT> virtualKeys);
// One pass per point, each with a left click at the point.
void ClickEach(const PointList& points);
// A pass that presses the close box.
void CloseInNextPass();

class ProgramTest : public testing::Test {
protected:
    void SetUp() override;

    // Runs WinMain with what was scripted; the script must close the window.
    ProgramRun RunProgram();
};

// What the curve library prints for `points` under `algorithm` at `detail`,
// with shells on: the control-point line and the display-point listing.
std::string ControlPointListing(const PointList& points);
std::string DisplayPointListing(const PointList& points, CurveAlgorithm algorithm, int detail);
// A model of the curve library after Recompute with shells on, for drawing expectations.
std::unique_ptr<Math_Manager> ReferenceModel(const PointList& points, CurveAlgorithm algorithm, int detail,
                                             float t = 0.5f);
