// Two ways of evaluating the curve that the program does not have, for
// comparison in the lab only: compensated de Casteljau (de Casteljau's
// triangle in float with error-free transformations of every product and
// sum, and the triangle of their errors beside it, added at the end: Jiang,
// Li, Cheng and Su 2010, after Graillat, Langlois and Louvet's compensated
// Horner scheme) and the Volk–Schumaker scheme (Horner's rule in
// s = t/(1 − t) or (1 − t)/t on the binomially scaled coefficients, then
// times (1 − t)^n or t^n: Schumaker and Volk 1986). Both in float arithmetic,
// the program's store precision, sampled at NLI's parameters (4 per detail
// level) and ending, as the program's curves do, with the last control point.
// docs/lab/lab_evaluators.md derives their bounds.
#pragma once

#include "curves/point.h"
#include "curves/work_count.h"

namespace lab {

Point2 CompensatedDeCasteljauPoint(const PointList& controlPoints, float t);
Point2 VolkSchumakerPoint(const PointList& controlPoints, float t);

// CompensatedDeCasteljauPoint or VolkSchumakerPoint for a lab algorithm.
Point2 LabPoint(CurveAlgorithm algorithm, const PointList& controlPoints, float t);

// The curve of a lab algorithm at `detail`: its point at each of NLI's
// sample parameters, then the last control point.
PointList LabCurve(CurveAlgorithm algorithm, const PointList& controlPoints, int detail);

// What LabCurve computes: the float multiplications (those inside the
// error-free transformations included) of its samples.
CurveWork LabWork(CurveAlgorithm algorithm, std::size_t controlPoints, std::size_t curvePoints);

}  // namespace lab
