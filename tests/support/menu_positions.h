// Where menu 101 puts its titles and items, for the tests that open and
// choose them by position as a user does.
#pragma once

#include "resources/resource_ids.h"

// Menu bar titles, left to right.
constexpr int kFileMenu = 0;
constexpr int kAlgorithmMenu = 1;
constexpr int kShellsMenu = 2;

// Items by their row in the drop-down, from the top.
constexpr int kExitItem = 1;     // File: Clear Control Points, Exit
constexpr int kBBFormItem = 1;   // Algorithm: NLI, BB-Form, Midpoint Subdivision

// The Algorithm menu's commands, in CurveAlgorithm order.
constexpr unsigned kAlgorithmCommands[] = {ID_ALGORITHM_NLI, ID_ALGORITHM_BBFORM, ID_ALGORITHM_MIDPOINT};
