// The lab's subcommands: each adds its options to the command line and,
// when it is the one given, does its work.
#pragma once

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

namespace lab {

class Subcommand {
public:
    virtual ~Subcommand() = default;
    // Throws pointfile::PointFileError or CLI::ValidationError for bad input,
    // std::runtime_error when the work fails.
    virtual void Run() = 0;
};

struct AddedSubcommand {
    CLI::App* command;
    std::unique_ptr<Subcommand> work;
};

AddedSubcommand AddCompare(CLI::App& app);
AddedSubcommand AddAdvise(CLI::App& app);
AddedSubcommand AddRender(CLI::App& app);
AddedSubcommand AddSweep(CLI::App& app);
AddedSubcommand AddSamples(CLI::App& app);

// What this build leaves out: a sentence on PNG output, or nothing.
std::string PngNote();

}  // namespace lab
