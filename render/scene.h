// One description of a frame's picture, for every drawing of it: the window's
// frames and the offscreen pixels (draw.h, scene_pixels.h) and the lab's SVG.
// The picture covers the curve window's client area, kClientAreaSize.
#pragma once

#include <cstddef>

#include "window/window_geometry.h"

// The layers in drawing order, later ones covering earlier ones.
enum class SceneLayer { Shells, ControlPolygon, Curves, Markers };

constexpr SceneLayer kSceneLayers[] = {SceneLayer::Shells, SceneLayer::ControlPolygon, SceneLayer::Curves,
                                       SceneLayer::Markers};

// Whether a picture of `controlPointCount` points shows the layer: the shells
// and the control polygon from two points on, the curves from three, the
// markers always.
constexpr bool ShowsLayer(SceneLayer layer, std::size_t controlPointCount) {
    switch (layer) {
    case SceneLayer::Shells:
    case SceneLayer::ControlPolygon: return controlPointCount >= 2;
    case SceneLayer::Curves: return controlPointCount >= 3;
    case SceneLayer::Markers: return true;
    }
    return false;
}
