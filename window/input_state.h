// What the curve window's message handling records and the frame loop serves.
// The window only adds requests; the frame loop serves every one of them, in
// the order they came, and empties the list in each pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "curves/point.h"

// Each kind is named after the request flag it stands for; a request raised
// twice is served twice.
enum class InputRequestKind : std::uint8_t {
    addPointRequest,            // left button: a control point where it was pressed
    detailUpRequest,            // key Q
    detailDownRequest,          // key A
    recomputeRequest,           // a click, the wheel, an algorithm or the shells setting chosen
    printControlPointsRequest,  // key P
    printDisplayPointsRequest,  // key D
    clearRequest,               // key C, "Clear Control Points"
    dragToRequest,              // a drag ended where no pass followed it yet: the point goes there
};

// One request with what the window knew as it came: the cursor (where the
// click or the drag's end was) and the algorithm then chosen.
struct InputRequest {
    InputRequestKind kind;
    Point2 position;
    CurveAlgorithm algorithm;
};

struct InputState {
    // Room for many more requests than a pass gets, so recording one does not allocate.
    static constexpr std::size_t kReservedRequests = 256;

    // The first pass prints the display points unasked.
    InputState() {
        requests.reserve(kReservedRequests);
        requests.push_back(InputRequest{InputRequestKind::printDisplayPointsRequest, Point2{0.0f, 0.0f}, algorithm});
    }

    float cursorX = 0.0f;  // client pixels, from a mouse message's lParam
    float cursorY = 0.0f;
    std::vector<InputRequest> requests;  // not yet served, in the order they came
    bool dragging = false;               // right button held
    bool trackCursor = false;            // right button held: mouse messages move the cursor
    bool dragUnfollowed = false;         // the drag's cursor is not yet where the frame loop last took the point
    bool displayShells = true;           // "Display Shells"
    CurveAlgorithm algorithm = CurveAlgorithm::NLI;
    float t = 0.5f;       // kept in [0, 1]
    float tStep = 0.02f;  // one wheel message
};
