// The algorithms' names on the lab's command line and in its outputs.
#pragma once

#include <string>

#include "curves/point.h"

namespace lab {

// The lab's own evaluators, not the program's (lab_evaluators.h): values
// beyond the program's three, never given to its Math_Manager.
constexpr CurveAlgorithm kCompensated = static_cast<CurveAlgorithm>(100);
constexpr CurveAlgorithm kVolkSchumaker = static_cast<CurveAlgorithm>(101);

// Whether `algorithm` is one of the lab's own.
constexpr bool IsLabAlgorithm(CurveAlgorithm algorithm) {
    return algorithm == kCompensated || algorithm == kVolkSchumaker;
}

// "nli", "bb", "midpoint"; the lab's own "compensated" and "vs".
const char* AlgorithmName(CurveAlgorithm algorithm);

// The menu's names: "NLI", "BB-Form", "Midpoint Subdivision"; the lab's own
// say that they are not the program's.
const char* AlgorithmTitle(CurveAlgorithm algorithm);

// Throws std::invalid_argument for a name that is none of the five.
CurveAlgorithm ParseAlgorithm(const std::string& name);

}  // namespace lab
