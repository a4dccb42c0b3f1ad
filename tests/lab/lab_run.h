// Runs the built ondrel-lab with arguments and standard input, and collects
// its exit code and both output streams.
#pragma once

#include <string>
#include <vector>

struct LabRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

LabRun RunLab(const std::vector<std::string>& arguments, const std::string& input = "");

// The same, with `shell` run first in the lab's shell ("ulimit -f 2").
LabRun RunLabAfter(const std::string& shell, const std::vector<std::string>& arguments);

// `arguments` quoted for the shell, the lab's path first.
std::string LabCommand(const std::vector<std::string>& arguments);

// A path under the test's temporary folder, of this process alone.
std::string TempPath(const std::string& name);

// A file at TempPath(name) holding `text`; returns its path.
std::string TempFile(const std::string& name, const std::string& text);

std::string ReadWhole(const std::string& path);
