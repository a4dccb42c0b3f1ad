/*
 * Turns CurveAlgorithm values into the lab's command-line names and display titles, and reads the
 * short names back. The comparisons are exact and case-sensitive, so "NLI" is refused where "nli"
 * is read.
 */
#include "lab/algorithm_names.h"

#include <stdexcept>

namespace lab {

const char* AlgorithmName(CurveAlgorithm algorithm) {
    if (algorithm == NLI) return "nli";
    if (algorithm == BBForm) return "bb";
    if (algorithm == kCompensated) return "compensated";
    if (algorithm == kVolkSchumaker) return "vs";
    // The fall-through covers any unlisted value, not just MidpointSubdivision, so a new evaluator
    // without its own test here would be labelled midpoint.
    return "midpoint";
}

const char* AlgorithmTitle(CurveAlgorithm algorithm) {
    if (algorithm == NLI) return "NLI";
    if (algorithm == BBForm) return "BB-Form";
    if (algorithm == kCompensated) return "Compensated de Casteljau (lab only)";
    if (algorithm == kVolkSchumaker) return "Volk-Schumaker (lab only)";
    return "Midpoint Subdivision";
}

CurveAlgorithm ParseAlgorithm(const std::string& name) {
    if (name == "nli") return NLI;
    if (name == "bb") return BBForm;
    if (name == "midpoint") return MidpointSubdivision;
    if (name == "compensated") return kCompensated;
    if (name == "vs") return kVolkSchumaker;
    throw std::invalid_argument("unknown algorithm '" + name + "' (nli, bb, midpoint, compensated or vs)");
}

}  // namespace lab
