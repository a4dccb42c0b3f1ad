// The WebGL context of the page's canvas, for the backend; the OpenGL 1.1
// calls the program makes are defined in web_gl.cpp over the current one.
#pragma once

namespace winlayer::web {

// A context on the canvas; 0 when the browser gives none.
int CreateGlContext();
// Makes it current and sets the viewport to the whole backing store.
bool MakeGlCurrent(int context);
void ReleaseGlContext();
// Before a frame: the objects rebuilt if the browser restored a lost context,
// the viewport fitted again if the backing store changed size.
void RefreshGlContext();
void DestroyGlContext(int context);
// Draws what the current context holds back (web_gl.cpp gathers a frame's
// lines into one draw call); before the frame is presented.
void FlushGl();

}  // namespace winlayer::web
