/*
 * Derives border widths from a window's style and menu, then grows a client rectangle in place by
 * them to give the outer window rectangle.
 */
#include "core/frame_metrics.h"

namespace winlayer {

FrameInsets NonClientInsets(DWORD style, bool hasMenu) {
    FrameInsets insets;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; either alone
    // gives a frame without caption height.
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    if (caption || (style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) != 0) {
        insets.left = kFrameWidth;
        insets.top = kFrameWidth;
        insets.right = kFrameWidth + kShadowWidth;
        insets.bottom = kFrameWidth + kShadowWidth;
    }
    if (caption) insets.top += kCaptionHeight;
    if (hasMenu) insets.top += kNonClientMenuBarHeight;
    return insets;
}

}  // namespace winlayer

extern "C" {

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL hasMenu, DWORD exStyle) {
    (void)exStyle;
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const winlayer::FrameInsets insets = winlayer::NonClientInsets(style, hasMenu != FALSE);
    // With a caption and menu, 0, 0, 640, 480 becomes -2, -49, 643, 483.
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL hasMenu) {
    return AdjustWindowRectEx(rect, style, hasMenu, 0);
}

}  // extern "C"
