// The program's only loop: drains the message queue, serves the requests that
// the curve window recorded, in a fixed order, and draws and presents a frame.
#pragma once

#include <windows.h>

#include <cstddef>

#include "curves/math_manager.h"
#include "window/ondrel_window.h"

constexpr std::size_t MAX_CONTROL_POINTS = kMaxCurvePoints;

// Dispatches every waiting message without waiting for more.
void PumpMessages();

// Runs passes while the window exists; presents each frame on deviceContext,
// and waits out the rest of a 60 Hz frame when that fails.
void RunFrameLoop(OndrelWindow& window, Math_Manager& mathManager, HDC deviceContext);
