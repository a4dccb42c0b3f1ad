// A frame's picture drawn offscreen and read back: the same GL path as the
// curve window's frames (its pixel format, DrawScene) on a window of the
// client area's size that is never shown, nothing printed. Through our layer
// the backend must be one that draws offscreen (the headless backend).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "curves/point.h"
#include "render/draw.h"

struct ScenePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top to bottom
};

// The picture DrawScene draws for these arguments; no pixels (width 0) when
// no OpenGL context could be had for it.
ScenePixels DrawScenePixels(const PointList& controlPoints, const std::vector<PointList>& shells,
                            const CurveLine* curves, std::size_t curveCount);
