// compare, advise and sweep where the build has no MPFR: the subcommands are there,
// with their names and help, and say what they lack.
#include <stdexcept>

#include "lab/subcommand.h"

namespace lab {
namespace {

class Missing : public Subcommand {
public:
    explicit Missing(std::string name) : name_(std::move(name)) {}
    void Run() override { throw std::runtime_error(name_ + " needs MPFR, which this build lacks"); }

private:
    std::string name_;
};

AddedSubcommand AddMissing(CLI::App& app, const std::string& name, const std::string& description) {
    CLI::App* command = app.add_subcommand(name, description + " (left out of this build: no MPFR)");
    command->allow_extras();
    return {command, std::make_unique<Missing>(name)};
}

}  // namespace

AddedSubcommand AddCompare(CLI::App& app) {
    return AddMissing(app, "compare", "a table per algorithm and detail level against the true curve");
}

AddedSubcommand AddAdvise(CLI::App& app) {
    return AddMissing(app, "advise", "the least detail level within a tolerance for each algorithm");
}

AddedSubcommand AddSweep(CLI::App& app) {
    return AddMissing(app, "sweep", "error and time against detail level 1 to 9 for the three algorithms");
}

std::string ReferenceNote() {
    return "This build has no MPFR (the high-precision reference): compare, advise and sweep are left out.\n";
}

}  // namespace lab
