// The control points a user asks the program to start with: `--points FILE`
// (`-` for standard input) or a bare FILE on the command line, in any form
// that pointfile/ reads. They arrive as the clicks the user would have made.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct StartPoints {
    std::vector<POINT> clicks;  // in client coordinates; none: start as usual
    std::string refusal;        // one line, "ondrel: ..."; the program then exits with 2
};

// What lpCmdLine asks for. Only what clicks can make is taken: 1 to 20
// points, each a whole pixel of the client area.
StartPoints ReadStartPoints(LPCSTR commandLine);

// The same for a file's text, named `source` in the refusal (the page's Open).
StartPoints ReadStartPointsText(const std::string& text, const std::string& source);

// Says the refusal on the standard error; on Windows, where a program started
// from the desktop has none, in a message box.
void ReportStartRefusal(const std::string& refusal);

// Posts a left click at each point, WM_LBUTTONDOWN then WM_LBUTTONUP at its
// client coordinates, for the window to take in its first pass.
void PostStartClicks(HWND window, const std::vector<POINT>& clicks);
