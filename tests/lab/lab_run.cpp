/*
 * Runs the lab through the system shell and gathers what it leaves behind. Standard input goes in
 * by way of a file, and both output streams are redirected to files that are read back after the
 * command has ended. The file names are fixed within a process, so runs must follow one another,
 * not overlap.
 */
#include "lab_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// CTest runs the cases side by side as processes of their own.
std::string TempPath(const std::string& name) {
    return testing::TempDir() + "ondrel-lab-" + std::to_string(getpid()) + "-" + name;
}

std::string TempFile(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as "".
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string LabCommand(const std::vector<std::string>& arguments) {
    std::string command = Quoted(ONDREL_LAB_EXE);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    return command;
}

namespace {

LabRun Run(const std::string& shell, const std::vector<std::string>& arguments, const std::string& input) {
    const std::string in = TempFile("stdin", input);
    const std::string out = TempPath("stdout");
    const std::string err = TempPath("stderr");
    const std::string command =
        shell + LabCommand(arguments) + " <" + Quoted(in) + " >" + Quoted(out) + " 2>" + Quoted(err);
    const int status = std::system(command.c_str());
    LabRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    return run;
}

}  // namespace

LabRun RunLab(const std::vector<std::string>& arguments, const std::string& input) { return Run("", arguments, input); }

LabRun RunLabAfter(const std::string& shell, const std::vector<std::string>& arguments) {
    return Run(shell + "; ", arguments, "");
}
