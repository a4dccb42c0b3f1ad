#pragma once

#include <windows.h>

constexpr int kMenuId = 101;
constexpr int kIconId = 103;
constexpr UINT kCommandNew = 1001;
constexpr UINT kCommandQuit = 1002;
constexpr UINT kCommandGrid = 2001;    // checked in the resource
constexpr UINT kCommandLocked = 2002;  // grayed in the resource
