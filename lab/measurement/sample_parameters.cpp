/*
 * Turns an algorithm and a detail level into a list of curve parameters: it picks a step, rounds
 * it to float once, and collects the values ForEachSampleBelowOne passes to the callback.
 */
#include "lab/measurement/sample_parameters.h"

#include "curves/sampling.h"
#include "lab/algorithm_names.h"

namespace lab {
namespace {
constexpr int kNliSamplesPerDetail = 4;
constexpr int kBBFormSamplesPerDetail = 7;
}  // namespace

std::vector<float> SampleParameters(CurveAlgorithm algorithm, int detail) {
    std::vector<float> parameters;
    float step = 0.0f;
    if (algorithm == NLI || IsLabAlgorithm(algorithm)) {
        // At detail 5 this is 1/20; the other branch gives 1/35.
        step = static_cast<float>(1.0 / (static_cast<double>(kNliSamplesPerDetail) * static_cast<double>(detail)));
    } else if (algorithm == BBForm) {
        step = static_cast<float>(1.0 / static_cast<double>(kBBFormSamplesPerDetail * detail));
    } else {
        // An algorithm without sample parameters gets an empty list.
        return parameters;
    }
    ForEachSampleBelowOne(step, [&](float s) { parameters.push_back(s); });
    return parameters;
}

}  // namespace lab
