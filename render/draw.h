// Immediate-mode drawing of one frame's point lists, given in window pixels
// (origin top-left, y downward) and mapped to clip space here.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "curves/point.h"

struct Colour {
    float r;
    float g;
    float b;
};

constexpr Colour kShellColour{0.2f, 0.2f, 0.8f};
constexpr Colour kControlPolygonColour{0.3f, 0.3f, 0.3f};
constexpr Colour kCurveColour{0.7f, 0.1f, 0.1f};
constexpr Colour kMarkerColour{1.0f, 1.0f, 0.0f};

// Half the side of a control-point marker, in pixels.
constexpr double kMarkerHalfSide = 2.5;

// The drawing area is taken to be 640 x 480 pixels; computed in double and
// rounded to the float that glVertex2f receives.
float PixelToClipX(float x);
float PixelToClipY(float y);

// The corners of the marker around (x, y) in clip space, in drawing order:
// top-left, top-right, bottom-right, bottom-left on the screen. Each corner is
// formed as a float in pixels first, then mapped.
std::array<Point2, 4> MarkerCornersInClipSpace(float x, float y);

// A line strip through the points in one colour; an empty list still issues
// glBegin, glColor3f and glEnd.
void DrawPolyline(const PointList& points, float r, float g, float b);

// The yellow outline of a 5-pixel square centred on (x, y).
void DrawPointMarker(float x, float y);

// One marker per point; an empty list issues no call.
void DrawPointMarkers(const PointList& points);

// The colour buffer cleared to black.
void ClearFrame();

// A curve of a scene: its points and the colour it is drawn in.
struct CurveLine {
    const PointList* points;
    Colour colour;
};

// A frame's picture, its layers (render/scene.h) in their order: from two
// control points on, the shells, the control polygon and, from three on, the
// curves; then a marker on every control point.
void DrawScene(const PointList& controlPoints, const std::vector<PointList>& shells, const CurveLine* curves,
               std::size_t curveCount);
