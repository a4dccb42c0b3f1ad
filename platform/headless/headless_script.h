// Test interface of the headless backend: scripted native input and read-back
// of presented frames. Used only by tests and tools.
//
// Input is queued in passes: everything queued before EndPass() is delivered
// together, by the first native pump after the frame that precedes it was
// presented (the first pass by the first pump of all). The core turns it into
// exactly the messages that the desktop backend makes for the same input.
#pragma once

#include <windows.h>

#include "core/menu_tracking.h"

#include <cstdint>
#include <vector>

namespace winlayer::headless {

// Installs a fresh headless backend as the active one; forgets earlier script,
// frames and injected failures.
void Activate();

// Native input for the pass being scripted. Positions are client pixels.
void LeftDown(int x, int y);
void LeftUp(int x, int y);
void RightDown(int x, int y);
void RightUp(int x, int y);
void PointerMotion(int x, int y);
void Wheel(int notches);                          // > 0 away from the user
void Key(UINT virtualKey, bool altHeld = false);  // press and release
void KeyDown(UINT virtualKey, bool altHeld);      // a press; of a key held down, its auto-repeat
void KeyUp(UINT virtualKey, bool altHeld);
void OpenMenu(int barIndex);          // a click on a title of the menu bar
void ChooseMenuItem(UINT commandId);  // a click on an item of the open drop-down
// The left button and the pointer over the menu bar and its drop-down, as
// a desktop backend reports them (a press, a release, a move over `hit`).
void MenuPress(const MenuHit& hit);
void MenuRelease(const MenuHit& hit);
void MenuMotion(const MenuHit& hit);
void FocusAway();  // another window takes the keyboard
void Hide();       // the window system minimises the window or shows another desktop
void Show();       // and shows it again
void CloseBox();
void DestroyedElsewhere();  // another program destroys the native window
void LoseDisplay();         // the connection to the window system breaks
void EndPass();

// Failures the next run meets, for the paths where a platform call fails.
enum class Failure {
    GetDC,
    ChoosePixelFormat,
    SetPixelFormat,
    CreateContext,
    MakeCurrent,
    ReleaseCurrent,
    SwapBuffers
};
void InjectFailure(Failure failure);  // once per injection: inject twice to fail two calls

// From now until the next Activate(), Sleep and GetTickCount keep a clock that
// stands still except while the program sleeps; it starts at 0.
void UseFakeClock();
DWORD FakeClockMilliseconds();  // the milliseconds slept since UseFakeClock()

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;           // rows top to bottom
    std::uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA
};

int PresentedFrameCount();
// Whether the window layer asked the backend to hold the pointer (SetCapture).
bool PointerCaptured();
Frame LastPresentedFrame();

}  // namespace winlayer::headless
