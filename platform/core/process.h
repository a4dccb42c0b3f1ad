// What the start-up code (platform/main.cpp) does for the process before
// WinMain runs, and what the message queue does for it later.
#pragma once

namespace winlayer {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file opened later takes its number: with descriptor 1 closed, the
// X connection would get it and the program's printf would write into it.
void OpenClosedStandardDescriptors();

// Standard output reaches a file or a pipe line by line, as a terminal gets
// it; a reader that went away, or a file that may grow no more, makes writes
// fail, and the program runs on.
void PrepareStandardOutput();

// SIGINT, SIGTERM and SIGHUP close the program's windows through the normal
// path, as a close does; a second SIGINT, or a second SIGTERM, ends the
// process at once. SIGHUP never does: a closing terminal sends it twice.
// Until the first window is made, each of them ends the process at once,
// as its default does: there is no window to close, and the start-up may
// be blocked reading a file that never comes.
void InstallCloseOnSignals();

// Called as the first window is made: from here on the signals close.
void CloseOnSignalsFromNowOn();

// Posts WM_CLOSE to every window, once, after one of those signals arrived.
// The message queue calls it whenever it looks for native input.
void CloseWindowsOnSignal();

}  // namespace winlayer
