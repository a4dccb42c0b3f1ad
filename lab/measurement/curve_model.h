// The program's own curve model, made without its start-up chatter: the
// Math_Manager announces itself on standard output, where the lab writes
// its results.
#pragma once

#include <memory>

#include "curves/math_manager.h"

namespace lab {

// A Math_Manager with its binomial table built, holding `controlPoints`.
std::unique_ptr<Math_Manager> QuietModel(const PointList& controlPoints);

// Runs `body` with the process's standard output (the descriptor, so printf
// and child code alike) sent to the null device.
template <class Body>
void WithStdoutSilenced(Body&& body);

void SilenceStdout();
void RestoreStdout();

template <class Body>
void WithStdoutSilenced(Body&& body) {
    SilenceStdout();
    try {
        body();
    } catch (...) {
        RestoreStdout();
        throw;
    }
    RestoreStdout();
}

}  // namespace lab
