// The curve window as the tests find it: by its title (which is also its
// class name), and its menu 101 by the positions of titles and items, as a
// user opens and chooses them.
#pragma once

#include "resources/resource_ids.h"

constexpr char kTitle[] = "Ondrel Project 1 (640x480) - Vantrigg -";

// Menu bar titles, left to right.
constexpr int kFileMenu = 0;
constexpr int kAlgorithmMenu = 1;
constexpr int kShellsMenu = 2;

// Items by their row in the drop-down, from the top.
constexpr int kExitItem = 1;    // File: Clear Control Points, Exit
constexpr int kBBFormItem = 1;  // Algorithm: NLI, BB-Form, Midpoint Subdivision

// The Algorithm menu's commands, in CurveAlgorithm order.
constexpr unsigned kAlgorithmCommands[] = {ID_ALGORITHM_NLI, ID_ALGORITHM_BBFORM, ID_ALGORITHM_MIDPOINT};
