// Files the lab writes appear whole or not at all: a write that fails (the
// file-size limit stands in for a full disk) leaves the old file as it was
// and no temporary file behind; renders racing to one file leave one of
// them, complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lab_run.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder of this test's own.
std::string Folder(const std::string& name) {
    const std::string folder = TempPath(name);
    // The path is the same at each call within one process, so leftovers go first: the loop over
    // the cases reuses "full", and one case's file would show up in the next case's listing.
    // Removing a folder that does not exist is no error.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Bare names, subfolders included, in a set because a directory is read in no fixed order. A
// temporary file left behind adds a name and fails the comparison.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

TEST(FileOutput, AFailedWriteLeavesTheOldFile) {
    const struct {
        const char* file;
        std::vector<std::string> arguments;  // the file's path follows
    } cases[] = {
        {"curve.svg", {"render", "--preset", "spread", "--shells", "0.5", "-o"}},
        {"curve.png", {"render", "--preset", "spread", "-o"}},
        {"sweep.csv", {"sweep", "--preset", "line", "--runs", "1", "--csv"}},
        {"sweep.svg", {"sweep", "--preset", "line", "--runs", "1", "--svg"}},
    };
    for (const auto& c : cases) {
        const std::string folder = Folder("full");
        const std::string path = folder + "/" + c.file;
        // TempFile puts the same prefix before "full/curve.svg" as Folder put before "full", so
        // this writes to `path` itself.
        TempFile("full/" + std::string(c.file), "the old file\n");
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(path);
        // Writes past 2 KiB fail with EFBIG, as a full disk fails them.
        const LabRun run = RunLabAfter("trap '' XFSZ; ulimit -f 4", arguments);
        // The lab inherits the ignored XFSZ signal from the shell, so the write returns an error
        // that it can report; otherwise the signal would end the process.
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_EQ(run.err, "ondrel-lab: " + path + ": cannot be written: File too large\n") << c.file;
        EXPECT_EQ(ReadWhole(path), "the old file\n") << c.file;
        EXPECT_EQ(Names(folder), std::set<std::string>{c.file}) << c.file;

        // The same arguments succeed without the limit, so it was the limit that made the first
        // run fail.
        ASSERT_EQ(RunLab(arguments).exitCode, 0) << c.file;
        EXPECT_NE(ReadWhole(path), "the old file\n") << c.file;
        EXPECT_EQ(Names(folder), std::set<std::string>{c.file}) << c.file;
    }
}

TEST(FileOutput, RacingRendersLeaveOneWholeFile) {
    constexpr int kRenders = 20;
    const std::string folder = Folder("race");
    std::set<std::string> wholeFiles;
    std::string race;
    for (int seed = 1; seed <= kRenders; ++seed) {
        const std::vector<std::string> render{"render", "--preset", "random", "--seed", std::to_string(seed),
                                              "--shells", "0.5", "-o"};
        std::vector<std::string> alone = render;
        alone.push_back(TempPath("alone.svg"));
        ASSERT_EQ(RunLab(alone).exitCode, 0);
        // Read before the next seed's render replaces alone.svg.
        wholeFiles.insert(ReadWhole(TempPath("alone.svg")));
        std::vector<std::string> racing = render;
        racing.push_back(folder + "/curve.svg");
        race += LabCommand(racing) + " & ";
    }
    // If two seeds gave the same bytes, a match below would not tell which render won.
    ASSERT_EQ(wholeFiles.size(), static_cast<std::size_t>(kRenders));
    // `wait` holds the shell until the background renders have ended, so the file is read after
    // the last of them; the exit code is that of --version.
    ASSERT_EQ(RunLabAfter(race + "wait", {"--version"}).exitCode, 0);
    EXPECT_EQ(wholeFiles.count(ReadWhole(folder + "/curve.svg")), 1u);
    EXPECT_EQ(Names(folder), std::set<std::string>{"curve.svg"});
}

TEST(FileOutput, AnOutputThatCannotBeMadeIsNamed) {
    const std::string folder = Folder("unwritable");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder + "/no/such/folder.svg", "No such file or directory"},
        {folder + "/a-folder.svg", "Is a directory"},
    };
    fs::create_directories(folder + "/a-folder.svg");
    for (const auto& c : cases) {
        const LabRun run = RunLab({"render", "--preset", "loop", "-o", c.path});
        EXPECT_EQ(run.exitCode, 1) << c.path;
        EXPECT_EQ(run.err, "ondrel-lab: " + c.path + ": cannot be written: " + c.reason + "\n");
    }
    // Neither the missing folders nor a temporary file may have been made on the way to the
    // refusal.
    EXPECT_EQ(Names(folder), std::set<std::string>{"a-folder.svg"});
}

}  // namespace
