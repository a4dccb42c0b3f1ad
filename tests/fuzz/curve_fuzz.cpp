// The curve functions under arbitrary floats (NaN, infinities, subnormals,
// the largest floats), 0 to 25 points and any detail or level: Recompute with
// each algorithm and with shells, ComputeShells alone, Subdivide, MidpointPolygon
// and FindNearestControlPoint. None may crash, hang or allocate without
// bound; each result has the size its contract gives; finite inputs give
// finite results where no float can overflow (see kLargestSummable): points
// of any finite coordinates for NLI, the shells (at t in [0, 1]) and
// subdivision, points within half the largest float for BB-Form.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>

#include "curves/math_manager.h"
#include "curves/midpoint.h"
#include "curves/polygon_ops.h"
#include "fuzz_bytes.h"
#include "fuzz_finding.h"

namespace {

// Past the model's limit, to see that it computes nothing there.
constexpr std::size_t kMaxPoints = kMaxCurvePoints + 5;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// BB-Form sums its weighted points in float: the weights add up to 1 only
// within a few float roundings per point, so points near the largest float
// may sum past it. Below half of it no sum can overflow.
constexpr float kLargestSummable = FLT_MAX / 2;

constexpr float kSpecialFloats[] = {kNaN,    -kNaN,    kInfinity,    -kInfinity,    FLT_MAX, -FLT_MAX, kLargestSummable,
                                    FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN, 0.0f,    -0.0f,    0.5f,
                                    1.0f,    640.0f};
constexpr int kSpecialDetails[] = {INT_MIN, -1, 0, 1, 2, 9, 10, 16, 20, 31, 32, 33, 63, 64, 1000, INT_MAX};

float DecodeFloat(FuzzBytes& bytes) {
    switch (bytes.Byte() % 4) {
    case 0: return bytes.Pick(kSpecialFloats);
    case 1: return bytes.FloatBits();
    default: return static_cast<float>(bytes.U16() % 64100) / 100.0f;  // the window's range
    }
}

int DecodeDetail(FuzzBytes& bytes) {
    if (bytes.Byte() % 2 == 0) return bytes.Pick(kSpecialDetails);
    return static_cast<signed char>(bytes.Byte());
}

bool AllFinite(const PointList& points, float limit) {
    for (const Point2& point : points)
        if (!(std::fabs(point.x) <= limit && std::fabs(point.y) <= limit)) return false;
    return true;
}

void ExpectFinite(const PointList& points, const char* what) {
    for (const Point2& point : points)
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            Finding("%s holds (%g, %g) from finite input", what, static_cast<double>(point.x),
                    static_cast<double>(point.y));
}

void ExpectSize(std::size_t actual, std::size_t expected, const char* what) {
    if (actual != expected) Finding("%s holds %zu points, not %zu", what, actual, expected);
}

Math_Manager& Model() {
    static Math_Manager* model = [] {
        auto* made = new Math_Manager();
        made->GeneratePascalsTriangle();
        return made;
    }();
    return *model;
}

void FuzzRecompute(const PointList& points, CurveAlgorithm algorithm, int detail, float t, bool showShells) {
    Math_Manager& model = Model();
    model.controlPoints = points;
    model.t = t;
    model.showShells = showShells;
    model.Recompute(algorithm, detail);

    const std::size_t n = points.size();
    const bool computes =
        n >= 3 && n <= kMaxCurvePoints && (algorithm == NLI || algorithm == BBForm || algorithm == MidpointSubdivision);
    if (!computes) ExpectSize(model.displayPoints.size(), 0, "the curve of an unservable recompute");
    const bool withShells = computes && algorithm == NLI && showShells;
    ExpectSize(model.shells.size(), withShells ? n - 1 : 0, "the shells");

    const float limit = algorithm == BBForm ? kLargestSummable : FLT_MAX;
    if (AllFinite(points, limit)) ExpectFinite(model.displayPoints, "the curve");
    if (AllFinite(points, FLT_MAX) && t >= 0.0f && t <= 1.0f)
        for (const PointList& shell : model.shells) ExpectFinite(shell, "a shell");
}

void FuzzPolygonSteps(const PointList& points, int level, float t, const Point2& position) {
    const std::size_t n = points.size();
    const bool finite = AllFinite(points, FLT_MAX);

    // The shells alone, of any number of points.
    Math_Manager& model = Model();
    model.controlPoints = points;
    model.shells.clear();
    model.ComputeShells(t);
    ExpectSize(model.shells.size(), n < 2 ? 0 : n - 1, "the shells");
    for (std::size_t i = 0; i < model.shells.size(); ++i) {
        ExpectSize(model.shells[i].size(), n - 1 - i, "a shell");
        if (finite && t >= 0.0f && t <= 1.0f) ExpectFinite(model.shells[i], "a shell");
    }

    const PointList midpoints = MidpointPolygon(points);
    ExpectSize(midpoints.size(), n < 2 ? 0 : n - 1, "the midpoint polygon");
    if (finite) ExpectFinite(midpoints, "the midpoint polygon");

    const PointList pieces = Subdivide(points, level);
    const int levels = std::clamp(level, 1, kMaxCurveDetail);
    ExpectSize(pieces.size(), n < 2 ? n : (std::size_t{1} << levels) * (n - 1) + 1, "the subdivision");
    if (finite) ExpectFinite(pieces, "the subdivision");

    const std::uint32_t nearest = model.FindNearestControlPoint(position);
    if (n == 0 ? nearest != 0 : nearest >= n) Finding("nearest point %u of %zu", nearest, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes bytes(data, size);
    PointList points(bytes.Byte() % (kMaxPoints + 1));
    for (Point2& point : points) point = {DecodeFloat(bytes), DecodeFloat(bytes)};
    const auto algorithm = static_cast<CurveAlgorithm>(bytes.Byte() % 5);
    const int detail = DecodeDetail(bytes);
    const float t = DecodeFloat(bytes);
    const bool showShells = (bytes.Byte() & 1) != 0;
    const Point2 position = {DecodeFloat(bytes), DecodeFloat(bytes)};

    FuzzRecompute(points, algorithm, detail, t, showShells);
    FuzzPolygonSteps(points, detail, t, position);
    return 0;
}
