/*
 * Translates between CurveAlgorithm values and their texts. ParseAlgorithm accepts exactly what
 * AlgorithmName returns, so a changed name must change in both. The two switches give any value
 * besides NLI and BBForm the midpoint text, while parsing throws on unknown names.
 */
#include "lab/algorithm_names.h"

#include <stdexcept>

namespace lab {

const char* AlgorithmName(CurveAlgorithm algorithm) {
    switch (algorithm) {
    case NLI: return "nli";
    case BBForm: return "bb";
    default: return "midpoint";
    }
}

const char* AlgorithmTitle(CurveAlgorithm algorithm) {
    switch (algorithm) {
    case NLI: return "NLI";
    case BBForm: return "BB-Form";
    default: return "Midpoint Subdivision";
    }
}

CurveAlgorithm ParseAlgorithm(const std::string& name) {
    if (name == "nli") return NLI;
    if (name == "bb") return BBForm;
    if (name == "midpoint") return MidpointSubdivision;
    throw std::invalid_argument("unknown algorithm '" + name + "' (nli, bb or midpoint)");
}

}  // namespace lab
