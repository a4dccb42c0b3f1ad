// What the curve window's message handling records and the frame loop serves.
// The window only sets request flags; the frame loop only clears them (and
// raises recomputeRequest itself when it serves a detail change).
#pragma once

#include "curves/point.h"

struct InputState {
    float cursorX = 0.0f;  // client pixels, from a mouse message's lParam
    float cursorY = 0.0f;
    bool addPointRequest = false;            // left button
    bool printControlPointsRequest = false;  // key P
    bool printDisplayPointsRequest = true;   // key D; set at start, so the first pass prints
    bool clearRequest = false;               // key C, "Clear Control Points"
    bool dragging = false;                   // right button held
    bool trackCursor = false;                // right button held: mouse messages move the cursor
    bool recomputeRequest = false;
    bool detailDownRequest = false;  // key A
    bool detailUpRequest = false;    // key Q
    bool displayShells = true;       // "Display Shells"
    CurveAlgorithm algorithm = CurveAlgorithm::NLI;
    float t = 0.5f;       // kept in [0, 1]
    float tStep = 0.02f;  // one wheel message
};
