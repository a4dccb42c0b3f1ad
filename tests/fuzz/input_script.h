// Turns fuzzer bytes into native input for the headless backend: pointer
// motion, buttons and the wheel anywhere, keys pressed, repeated and released
// with and without Alt, the menu bar's titles and items (grayed and unknown
// ones too), Escape, focus lost to another window (and with it a mouse
// capture), the close box and a lost display, split into passes. The script
// always ends with a pass that presses the close box.
#pragma once

#include "fuzz_bytes.h"

struct ScriptPlan {
    // Index of the first pass that holds input that may close the window
    // (the close box, Alt+F4, "Exit", a lost display).
    int firstClosingPass = 0;
    // Index of the last pass: the one that presses the close box.
    int lastPass = 0;
};

ScriptPlan QueueInputScript(FuzzBytes& bytes);
