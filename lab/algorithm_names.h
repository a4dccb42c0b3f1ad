// The algorithms' names on the lab's command line and in its outputs.
#pragma once

#include <string>

#include "curves/point.h"

namespace lab {

// "nli", "bb", "midpoint".
const char* AlgorithmName(CurveAlgorithm algorithm);

// The menu's names: "NLI", "BB-Form", "Midpoint Subdivision".
const char* AlgorithmTitle(CurveAlgorithm algorithm);

// Throws std::invalid_argument for a name that is none of the three.
CurveAlgorithm ParseAlgorithm(const std::string& name);

}  // namespace lab
