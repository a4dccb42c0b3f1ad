// Named control polygons for the cases that matter when comparing the
// algorithms, and a seeded random one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "curves/point.h"

namespace lab {

struct Preset {
    const char* name;
    const char* description;
};

// In the order --help lists them.
const std::vector<Preset>& Presets();

// The points of the preset `name` ("random" uses `seed`); throws
// std::invalid_argument for an unknown name.
PointList PresetPoints(const std::string& name, std::uint32_t seed);

}  // namespace lab
