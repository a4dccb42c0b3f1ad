// The WebGL context of the page's canvas, for the backend; the OpenGL 1.1
// calls the program makes are defined in web_gl.cpp over the current one.
#pragma once

namespace winlayer::web {

// A context on the canvas; 0 when the browser gives none.
int CreateGlContext();
// Makes it current; the program draws into a frame of the client size.
bool MakeGlCurrent(int context, int clientWidth, int clientHeight);
void ReleaseGlContext();
// Before a frame: the objects rebuilt if the browser restored a lost context.
void RefreshGlContext();
void DestroyGlContext(int context);
// Draws what the current context holds back into its frame (web_gl.cpp
// gathers a frame's commands); before another context is made current.
void FlushGl();
// The buffer swap: the frame drawn and shown over the whole backing store,
// each pixel a block of its pixels; not drawn again when it is the frame
// that the canvas shows.
void PresentGl();

}  // namespace winlayer::web
