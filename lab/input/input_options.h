// Where a subcommand's control points come from: exactly one of INPUT (a
// file, or - for standard input) and --preset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "curves/point.h"

namespace lab {

struct InputOptions {
    std::string path;
    std::string format = "auto";
    std::vector<std::string> presets;
    std::uint32_t seed = 1;
};

// `manyPresets`: --preset may be repeated, and "all" names every preset.
void AddInputOptions(CLI::App& command, InputOptions& options, bool manyPresets);

struct NamedPoints {
    std::string name;
    PointList points;
};

// Throws CLI::ValidationError when INPUT and --preset are both given or both
// missing, pointfile::PointFileError for bad input.
std::vector<NamedPoints> LoadInputs(const InputOptions& options);

}  // namespace lab
