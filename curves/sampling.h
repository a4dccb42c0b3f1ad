#pragma once

// Calls visit(s) for s = 0, then s + step, … accumulated in float (each sum
// formed in double and rounded to float), while s < 1. A step too small to
// move the float accumulator, or not positive, ends the run instead of
// repeating a sample forever.
template <class Visit>
void ForEachSampleBelowOne(float step, Visit&& visit) {
    float s = 0.0f;
    for (;;) {
        visit(s);
        const float next = static_cast<float>(static_cast<double>(s) + static_cast<double>(step));
        if (!(next < 1.0f) || !(next > s)) {
            return;
        }
        s = next;
    }
}
