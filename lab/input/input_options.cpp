/*
 * Declares the options that say where control points come from, and loads the points once they are
 * parsed. AddInputOptions binds each option to a field of InputOptions, so that object must
 * outlive the parsing. LoadInputs then insists on one source and returns a single entry for INPUT,
 * or the presets in the order given.
 */
#include "lab/input/input_options.h"

#include "lab/input/input.h"
#include "lab/option_values.h"
#include "lab/input/presets.h"

namespace lab {

void AddInputOptions(CLI::App& command, InputOptions& options, bool manyPresets) {
    command.add_option("INPUT", options.path, "control points: a file, or - for standard input");
    command.add_option("--input-format", options.format, "listing, csv, json or auto (the default)")
        ->check(OneOf({"auto", "listing", "csv", "json"}));
    auto* preset = command.add_option(
        "--preset", options.presets,
        manyPresets ? "a named control polygon (repeatable, or 'all')" : "a named control polygon instead of INPUT");
    std::vector<std::string> names;
    if (manyPresets) names.push_back("all");
    // The accepted names come from Presets(), so a preset added there is taken here without a
    // change.
    for (const Preset& p : Presets()) names.push_back(p.name);
    preset->check(OneOf(names));
    // The option is bound to a vector, which could take several values; this holds it to one.
    if (!manyPresets) preset->expected(1);
    // The upper bound is 2^32 - 1, the largest value the 32-bit seed field can hold.
    command.add_option("--seed", options.seed, "seed of the random preset (default 1)")
        ->check(WholeNumber(0, 4294967295LL));
}

std::vector<NamedPoints> LoadInputs(const InputOptions& options) {
    if (!options.path.empty() && !options.presets.empty()) {
        throw CLI::ValidationError("INPUT", "give INPUT or --preset, not both");
    }
    if (options.path.empty() && options.presets.empty()) {
        throw CLI::ValidationError("INPUT", "no control points: give INPUT (a file or -) or --preset NAME");
    }
    std::vector<NamedPoints> inputs;
    if (!options.path.empty()) {
        inputs.push_back({pointfile::SourceName(options.path),
                          ReadPoints(options.path, pointfile::ParsePointFormat(options.format))});
        return inputs;
    }
    // Repeats are kept: "line" followed by "all" yields the line preset twice.
    for (const std::string& name : options.presets) {
        if (name == "all") {
            for (const Preset& p : Presets()) inputs.push_back({p.name, PresetPoints(p.name, options.seed)});
        } else {
            inputs.push_back({name, PresetPoints(name, options.seed)});
        }
    }
    return inputs;
}

}  // namespace lab
