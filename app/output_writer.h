// The program's standard output, written by a thread of its own, so that a
// reader that stops taking lines (a pager, a terminal held with Ctrl+S, a
// slow pipe) never stops the window. What the program prints goes in order
// and whole to the output, as fast as the reader takes it; only what a reader
// that takes nothing leaves waiting beyond tens of MiB is dropped, whole lines
// of it, and their number said on the standard error at the end.
#pragma once

#include <windows.h>

// What the writer's threads share (output_writer.cpp).
struct OutputQueue;

class OutputWriter {
public:
    // At the end, the lines not yet written are written while the reader
    // takes them; once it has taken nothing for this long, they are given up.
    static constexpr DWORD kReaderPatienceMilliseconds = 10000;

    // Takes over the standard output before anything is printed. Where it
    // cannot (no standard output, no pipes in a browser), lines are written
    // straight to it, as before.
    OutputWriter();
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

private:
    void Finish();

    OutputQueue* queue_ = nullptr;
    HANDLE pump_ = nullptr;
    HANDLE writer_ = nullptr;
    int standardOutput_ = -1;
    bool redirected_ = false;
};
