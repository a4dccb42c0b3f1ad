/*
 * Builds the CLI11 parser with its five subcommands, parses the arguments, then runs the
 * subcommand that was parsed. Parsing ends before any work starts, and each phase has its own
 * handlers, which turn an exception into one message on standard error and an exit code. Results
 * go to standard output, whose state is tested last.
 */
#include "lab/command_line.h"

#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "lab/input/presets.h"
#include "lab/subcommand.h"
#include "pointfile/point_file.h"

namespace lab {
namespace {

// Written by hand, not taken from the registered commands: a subcommand added in RunCommandLine
// needs its name here too, as ParseMessage quotes this list.
const char* const kSubcommands = "compare, advise, samples, render or sweep";

std::string Description() {
    return "ondrel-lab: the three curve algorithms of ondrel (nested linear interpolation,\n"
           "the Bernstein-Bezier form, midpoint subdivision) compared in numbers and pictures,\n"
           "with the program's own curve code, bit for bit.\n"
           "\n"
           "Control points come from INPUT (a file, or - for standard input) or --preset:\n"
           "the program's listing (the line P prints, 'P0: (100,380), P1: (250,90), ...';\n"
           "the last one counts), CSV or whitespace-separated x y lines, or JSON\n"
           "([[x, y], ...] or {\"points\": [[x, y], ...]}). 3 to 20 points; a leading UTF-8\n"
           "byte-order mark is read past. Input is read as it comes and refused at once\n"
           "when it cannot be valid: at a 21st point, or past its limits,\n" +
           pointfile::DescribeLimits() +
           ".\n"
           "Bad input: one line naming the source, the line and what was expected; exit 2.\n"
           "Files are written whole or not at all: an old file is replaced only by a\n"
           "complete one.\n"
           "\n"
           "The true curve is de Casteljau's construction in 128-bit binary floating point\n"
           "at the same float parameters: its error is far below a double's rounding.\n"
           "\n"
           "  ondrel | ondrel-lab compare -            (press P in the window, then close it)\n"
           "  ondrel | ondrel-lab compare --follow -   (a table each time P is pressed)\n";
}

std::string PresetHelp() {
    std::string text = "Presets:\n";
    for (const Preset& preset : Presets()) {
        // Pads names to a column of 12, so "abcd" gets 8 spaces. A name must not be longer than 12
        // characters: the subtraction is unsigned and would wrap to a huge count, on which the
        // string constructor throws.
        text += "  " + std::string(preset.name) + std::string(12 - std::string(preset.name).size(), ' ') +
                preset.description + "\n";
    }
    return text;
}

int Refuse(const std::string& message, int exitCode) {
    std::cerr << "ondrel-lab: " << message << "\n";
    return exitCode;
}

// CLI11's messages, as one line; a missing or unknown subcommand named as such.
std::string ParseMessage(const CLI::ParseError& error, CLI::App& app, int argc, char** argv) {
    bool known = false;
    // The filter that accepts everything makes CLI11 list all registered subcommands; without a
    // filter it would list just those already parsed.
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        known = known || (argc > 1 && command->get_name() == argv[1]);
    }
    // A first argument that begins with '-' is an option, so CLI11's own message about it is kept.
    if (argc > 1 && argv[1][0] != '-' && !known) {
        return "unknown subcommand '" + pointfile::Quoted(argv[1]) + "': expected " + kSubcommands;
    }
    if (argc <= 1 && dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        return std::string("expected a subcommand: ") + kSubcommands + " (ondrel-lab --help tells more)";
    }
    return pointfile::Quoted(error.what(), 300);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app(Description(), "ondrel-lab");
    app.footer(PresetHelp() + PngNote());
    app.set_version_flag("--version", std::string("ondrel-lab ") + ONDREL_LAB_VERSION);
    app.require_subcommand(1);
    // Must come before app.parse, which fills variables inside the work objects (Compare binds its
    // members), and must live until Run has read them.
    AddedSubcommand subcommands[] = {AddCompare(app), AddAdvise(app), AddSamples(app), AddRender(app), AddSweep(app)};

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests derive from CLI::ParseError, so they are caught before it;
        // otherwise --help would be refused with exit code 2.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Refuse(ParseMessage(e, app, argc, argv), kExitBadInput);
    }

    try {
        for (const AddedSubcommand& subcommand : subcommands) {
            if (subcommand.command->parsed()) subcommand.work->Run();
        }
    } catch (const pointfile::PointFileError& e) {
        return Refuse(e.what(), kExitBadInput);
    } catch (const CLI::ParseError& e) {
        // CLI::ParseError is also a std::exception, so this handler has to precede the general one
        // for an option value refused during Run to give exit code 2, not 1.
        return Refuse(pointfile::Quoted(e.what(), 300), kExitBadInput);
    } catch (const std::exception& e) {
        return Refuse(pointfile::Quoted(e.what(), 300), kExitFailure);
    }
    // A stream's error state stays set after a failed write, so one test here covers everything
    // the subcommand wrote and flushed.
    if (!std::cout) return Refuse("writing to standard output failed", kExitFailure);
    return 0;
}

}  // namespace lab
