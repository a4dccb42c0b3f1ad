// Watches the real program from outside while it runs: the link step wraps
// RunFrameLoop (to learn the window and the curve model), PeekMessageA (to
// see every message the window is given), Math_Manager::Recompute and
// SwapBuffers (one call ends each pass), so the program's own code is
// unchanged. After every recompute and every pass the invariants of the
// program's state are checked; a broken one is a finding (fuzz_finding.h).
#pragma once

#include "input_script.h"
#include "output_grammar.h"

// Called before WinMain runs the script that `plan` describes.
void ObserveRun(const ScriptPlan& plan);

// The listings that the keys given to the window asked for, once WinMain is done.
AskedListings ListingsAsked();
