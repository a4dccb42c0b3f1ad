/*
 * Turns point lists in window pixels into immediate-mode OpenGL calls. DrawScene walks the layers
 * of render/scene.h and passes those shown to DrawPolyline or DrawPointMarkers, which map their
 * vertices to clip space on the way out. No matrix is set here, so the mapped values count as clip
 * coordinates while the GL matrices are the identity. A rendering context must be current, and the
 * caller clears the frame first, since DrawScene does not.
 */
#include <windows.h>

#include <GL/gl.h>

#include "render/draw.h"
#include "render/scene.h"

#include "window/window_geometry.h"

// Pixel 0 gives -1, 320 gives 0 and 640 gives 1, so the last column, 639, lands at 0.996875, just
// inside the right edge.
float PixelToClipX(float x) { return static_cast<float>(static_cast<double>(x) / kClientHalfWidth - 1.0); }

// The negative divisor turns the axis over: y 0 gives 1, 240 gives 0 and 480 gives -1.
float PixelToClipY(float y) { return static_cast<float>(static_cast<double>(y) / -kClientHalfHeight + 1.0); }

void DrawPolyline(const PointList& points, float r, float g, float b) {
    glBegin(GL_LINE_STRIP);
    glColor3f(r, g, b);
    for (const Point2& point : points) {
        glVertex2f(PixelToClipX(point.x), PixelToClipY(point.y));
    }
    glEnd();
}

std::array<Point2, 4> MarkerCornersInClipSpace(float x, float y) {
    // A marker at (100, 50) spans 97.5 to 102.5 across and 47.5 to 52.5 down.
    const float left = static_cast<float>(static_cast<double>(x) - kMarkerHalfSide);
    const float right = static_cast<float>(static_cast<double>(x) + kMarkerHalfSide);
    const float top = static_cast<float>(static_cast<double>(y) - kMarkerHalfSide);
    const float bottom = static_cast<float>(static_cast<double>(y) + kMarkerHalfSide);
    return {{
        {PixelToClipX(left), PixelToClipY(top)},
        {PixelToClipX(right), PixelToClipY(top)},
        {PixelToClipX(right), PixelToClipY(bottom)},
        {PixelToClipX(left), PixelToClipY(bottom)},
    }};
}

void DrawPointMarker(float x, float y) {
    glBegin(GL_LINE_LOOP);
    glColor3f(kMarkerColour.r, kMarkerColour.g, kMarkerColour.b);
    for (const Point2& corner : MarkerCornersInClipSpace(x, y)) {
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
}

void DrawPointMarkers(const PointList& points) {
    for (const Point2& point : points) {
        DrawPointMarker(point.x, point.y);
    }
}

void ClearFrame() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void DrawScene(const PointList& controlPoints, const std::vector<PointList>& shells, const CurveLine* curves,
               std::size_t curveCount) {
    for (const SceneLayer layer : kSceneLayers) {
        if (!ShowsLayer(layer, controlPoints.size())) continue;
        switch (layer) {
        case SceneLayer::Shells:
            for (const PointList& shell : shells) DrawPolyline(shell, kShellColour.r, kShellColour.g, kShellColour.b);
            break;
        case SceneLayer::ControlPolygon:
            DrawPolyline(controlPoints, kControlPolygonColour.r, kControlPolygonColour.g, kControlPolygonColour.b);
            break;
        case SceneLayer::Curves:
            // The point lists are borrowed: curves must hold curveCount entries whose lists
            // outlive the call.
            for (std::size_t i = 0; i < curveCount; ++i) {
                DrawPolyline(*curves[i].points, curves[i].colour.r, curves[i].colour.g, curves[i].colour.b);
            }
            break;
        case SceneLayer::Markers: DrawPointMarkers(controlPoints); break;
        }
    }
}
