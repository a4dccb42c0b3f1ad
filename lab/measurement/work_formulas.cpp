/*
 * Counts the work by one closed formula per algorithm, without evaluating a curve.
 */
#include "lab/measurement/work_formulas.h"

namespace lab {

CurveWork PredictedWork(CurveAlgorithm algorithm, std::size_t controlPoints, std::size_t curvePoints, int detail) {
    CurveWork work;
    const std::uint64_t n = controlPoints;
    // Both evaluating algorithms append the last control point after their samples.
    const std::uint64_t samples = curvePoints > 0 ? curvePoints - 1 : 0;
    switch (algorithm) {
    case NLI:
        // With n = 4 each sample takes 2^3 − 1 = 7 blends, so 10 samples give 70 blends and 280
        // multiplications.
        work.blends = samples * ((std::uint64_t{1} << (n - 1)) - 1);
        work.multiplications = 4 * work.blends;
        break;
    case BBForm:
        work.powCalls = samples * 2 * n;
        work.multiplications = samples * 4 * n;
        break;
    case MidpointSubdivision:
        if (detail >= 2) {
            // Detail 3 gives 7 splits; with n = 4 each takes 6 midpoints, 42 blends.
            work.splits = (std::uint64_t{1} << detail) - 1;
            work.blends = work.splits * (n * (n - 1) / 2);
            work.multiplications = 4 * work.blends;
        }
        break;
    }
    return work;
}

}  // namespace lab
