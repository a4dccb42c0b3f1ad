// Identifiers shared by ondrel.rc, the resource tables of our window layer and
// the curve window's message handling. Plain macros, so that the resource
// compiler reads them too.
#pragma once

#define IDR_MAIN_MENU 101
#define IDI_MAIN_ICON 103

#define ID_FILE_EXIT 40001
#define ID_ALGORITHM_NLI 40002
#define ID_ALGORITHM_BBFORM 40003
#define ID_ALGORITHM_MIDPOINT 40004
#define ID_FILE_CLEAR 40005
#define ID_SHELLS_DISPLAY 40009
