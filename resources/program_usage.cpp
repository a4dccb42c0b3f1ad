// The --help text: the window's mouse, keys and menu in a few lines, as the
// manual page describes them at length.
#include "resources/program_usage.h"

#include <string>
#include <vector>

#include "app/start_arguments.h"

#ifndef ONDREL_VERSION
#error "ONDREL_VERSION must be the project's version"
#endif

namespace {

// One literal joined from adjacent pieces. The numbers in it (20 points, x to 639, y to 479,
// detail 1 to 9) are plain text, not taken from constants, so a change to those limits has to be
// repeated here by hand.
constexpr char kUsage[] =
    "Usage: ondrel [--help | --version | [--points] FILE]\n"
    "Draws Bezier curves through control points placed with the mouse and\n"
    "compares three ways of computing them. Diagnostic lines go to the\n"
    "standard output.\n"
    "\n"
    "Saving and opening a curve:\n"
    "  ondrel > curve.txt   keeps the program's output; press P in the window\n"
    "                       for the line of control points\n"
    "  ondrel curve.txt     starts with the points of the last such line, as\n"
    "                       clicks before the first pass; also CSV or x y lines,\n"
    "                       or JSON ([[x, y], ...]); 1 to 20 whole pixels,\n"
    "                       x 0 to 639, y 0 to 479. A file that cannot give\n"
    "                       them: one line naming it and its line, exit 2\n"
    "\n"
    "Mouse:\n"
    "  left click         add a control point (up to 20)\n"
    "  right button held  the nearest control point follows the pointer\n"
    "  wheel              move t, the parameter of the shells\n"
    "Keys:\n"
    "  Q, A               raise, lower the detail level (1 to 9)\n"
    "  P, D               print the control points, the curve points\n"
    "  C                  clear the control points\n"
    "Menu:\n"
    "  File               Clear Control Points, Exit\n"
    "  Algorithm          NLI, BB-Form, Midpoint Subdivision\n"
    "  Shells Toggle      Display Shells (under NLI)\n"
    "\n"
    "Environment:\n"
    "  DISPLAY            the X display to open the window on\n"
    "  ONDREL_BACKEND     'headless' runs without a window, for the tests\n"
    "  ONDREL_SCALE       1 to 4: the window shown that many times larger\n"
    "                     (its picture and the program's 640 x 480 unchanged);\n"
    "                     unset or another value: GDK_SCALE (1 to 4), else the\n"
    "                     X resource Xft.dpi / 96 rounded down (1 to 4), else 1\n"
    "\n"
    "Options:\n"
    "  -h, --help         print this text and exit\n"
    "  --version          print the version and exit\n"
    "  --points FILE      start with the control points of FILE (- for the\n"
    "                     standard input)\n";

// Null means the arguments are accepted; otherwise the result points into the static string, which
// keeps the text alive after the return. The next call overwrites it, so a caller that needs the
// text longer must copy it, and two threads must not call this at once. The `count` entries must
// be non-null C strings, as a std::string is built from each; a count of 0 gives an empty list.
const char* ArgumentRefusal(int count, const char* const* arguments) {
    static std::string refusal;
    refusal = ReadStartArguments(std::vector<std::string>(arguments, arguments + count)).refusal;
    return refusal.empty() ? nullptr : refusal.c_str();
}

}  // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be private to this source and the resource table could not link to it. It is also how
// the usage text and ArgumentRefusal leave the unnamed namespace.
const winlayer::CommandLineResource kProgramCommandLine = {"ondrel", ONDREL_VERSION, kUsage, ArgumentRefusal};
