#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "curves/curve_limits.h"
#include "curves/point.h"

// The curve model: control points placed by the user, the computed curve
// (display points), the shells of nested linear interpolation at t and the
// binomial table. The frame loop edits the fields directly.
class Math_Manager {
public:
    bool showShells;
    std::vector<std::vector<std::int32_t>> pascalTriangle;
    std::int32_t pascalRowCount;
    PointList controlPoints;
    PointList displayPoints;
    std::vector<PointList> shells;
    float t;

    Math_Manager();
    ~Math_Manager();

    // Empties displayPoints and shells and refills them from controlPoints
    // with `algorithm` at ClampedCurveDetail(detail) (curve_limits.h).
    // Fewer than kMinCurvePoints or more than kMaxCurvePoints control points, or an
    // unknown algorithm, leave both lists empty.
    void Recompute(CurveAlgorithm algorithm, int detail);

    // Index of the control point nearest to `position`; the lowest index wins
    // a tie, and an empty list gives 0.
    std::uint32_t FindNearestControlPoint(const Point2& position) const;

    void PrintControlPoints() const;
    void PrintDisplayPoints() const;

    // The 20 rows of Pascal's triangle, printed and tabled (binomial.cpp).
    void GeneratePascalsTriangle();
    void GeneratePascalRows(std::int32_t rowIndex, std::vector<std::int32_t> previousRow);
    void PrintPascalsTriangle() const;

    // Nested linear interpolation (nli.cpp).
    void ComputeNLI(int detail);
    Point2 NLIPoint(std::uint32_t first, std::uint32_t last, float t) const;
    void ComputeShells(float t);

    // Bernstein–Bézier form (bbform.cpp).
    void ComputeBBForm(int detail);
    Point2 BBFormPoint(float t) const;

    // Midpoint subdivision (midpoint.cpp).
    void ComputeMidpointSubdivision(int levels);
};
