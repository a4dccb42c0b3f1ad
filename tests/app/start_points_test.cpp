// The program started with a file of control points (--points FILE, - for
// the standard input, or a bare FILE): the points arrive as clicks before the
// first pass, so the transcript is that of the same clicks; a file that
// cannot give them is refused with one line and exit 2 before any window.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/start_points.h"
#include "tests/support/program_run.h"

namespace {

// The process id in the name keeps test processes that run side by side from writing each other's
// files. Binary mode keeps "\r\n" and the byte order mark as given. The stream is a temporary, so
// it is flushed and closed before the path is returned.
std::string TempFile(const std::string& name, const std::string& text) {
    const std::string path = testing::TempDir() + "start-points-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Both helpers end with the same P, D and close box, so two transcripts can differ only through
// the way the points came in.
class StartPointsTest : public ProgramTest {
protected:
    // The program run with `commandLine`, then P, D and the close box.
    ProgramRun RunWith(const std::string& commandLine) {
        // The input is queued ahead of the run, because RunProgram returns only when the script
        // has closed the window.
        Keys({'P', 'D'});
        headless::EndPass();
        CloseInNextPass();
        return RunProgram(commandLine.c_str());
    }

    // The same points as the user clicks them, all before the first pass.
    std::string ClickedTranscript(const PointList& points) {
        // No EndPass between the clicks, unlike ClickEach: points and keys share the first pass.
        // The casts lose nothing for whole coordinates.
        for (const Point2& p : points) Click(static_cast<int>(p.x), static_cast<int>(p.y));
        Keys({'P', 'D'});
        headless::EndPass();
        CloseInNextPass();
        return RunProgram().output;
    }
};

// (639, 479) is the last pixel of the 640 by 480 window, so the upper bounds are covered as
// accepted values.
const PointList kPoints{{37, 402}, {210, 61}, {639, 479}};

TEST_F(StartPointsTest, EveryFormGivesTheTranscriptOfTheSameClicks) {
    const std::string clicked = ClickedTranscript(kPoints);
    // Without this check, runs that both took no points would compare equal and pass.
    ASSERT_NE(clicked.find(ControlPointListing(kPoints)), std::string::npos) << clicked;
    // A saved transcript with an older listing before the wanted one and a broken-off one after
    // it; neither may change the points taken.
    const std::string listing = TempFile("listing.txt", "Setting Up Window...\nP0: (1,1), P1: (2,2)\n" +
                                                            ControlPointListing(kPoints) + "P0: (37,402),\n");
    // A byte order mark, a header row and CRLF line ends. The escape \xBF stops at the x, which is
    // no hex digit; a header starting with a letter from a to f would be read into it.
    const std::string csv = TempFile("points.csv", "\xEF\xBB\xBFx,y\r\n37,402\r\n210,61\r\n639,479\r\n");
    // The space in the name is why the command line below puts this path in quotes.
    const std::string spaced = TempFile("my curve.json", "{\"points\": [[37, 402], [210, 61], [639, 479]]}");
    for (const std::string& commandLine : {"--points " + listing, csv, "\"" + spaced + "\""}) {
        headless::Activate();
        EXPECT_EQ(RunWith(commandLine).output, clicked) << commandLine;
    }
}

TEST_F(StartPointsTest, StandardInputGivesThePoints) {
    const std::string clicked = ClickedTranscript(kPoints);
    const std::string file = TempFile("stdin.txt", ControlPointListing(kPoints));
    // Redirects the descriptor itself and keeps a duplicate of the old one, to put back after the
    // run.
    const int saved = dup(STDIN_FILENO);
    const int in = open(file.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    dup2(in, STDIN_FILENO);
    close(in);
    // The end-of-file mark of stdin outlives a change of descriptor, so it is cleared here and
    // again after the restore.
    std::clearerr(stdin);
    headless::Activate();
    const ProgramRun run = RunWith("--points -");
    dup2(saved, STDIN_FILENO);
    close(saved);
    std::clearerr(stdin);
    EXPECT_EQ(run.output, clicked);
}

TEST_F(StartPointsTest, WhatClicksCannotMakeIsRefusedBeforeAnyWindow) {
    const std::string fraction = TempFile("fraction.txt", "1 2\n3.5 4\n");
    const std::string outside = TempFile("outside.txt", "P0: (1,2), P1: (640,3)\n");
    // Printed to six digits these read (639, 1), a valid pixel, so the expected message says "a
    // fraction near".
    const std::string nearlyWhole = TempFile("nearly-whole.txt", "1 2\n638.99999 1.00000001\n");
    const std::string above = TempFile("above.csv", "x,y\n1,2\n\n3,-1\n");
    const std::string many = TempFile("many.txt", [] {
        std::string text;
        for (int i = 0; i < 21; ++i) text += std::to_string(i) + " 5\n";
        return text;
    }());
    const std::string none = TempFile("none.txt", "Setting Up Window...\nMath Manager Started...\n");
    const std::string empty = TempFile("empty.txt", "");
    const struct {
        std::string commandLine;
        std::string error;
    } cases[] = {
        {"--points " + fraction,
         fraction + ":2: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got (3.5, 4)"},
        {outside, outside + ":1: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got (640, 3)"},
        {above, above + ":4: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got (3, -1)"},
        {"--points " + nearlyWhole,
         nearlyWhole +
             ":2: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got a fraction near (639, 1)"},
        {"--points \"\"", "--points needs a FILE, or - for the standard input, got an empty name"},
        {many, many + ":21: expected at most 20 points, got more"},
        {none, none + ": no control points found; press P in the window to print them (a line such as "
                      "'P0: (100,380), P1: (250,90), P2: (400,380)')"},
        {empty, empty + ":1: expected points x y, found no numbers"},
        {"/nonexistent/curve.txt", "/nonexistent/curve.txt: expected a readable file: No such file or directory"},
    };
    for (const auto& c : cases) {
        headless::Activate();
        testing::internal::CaptureStderr();
        int exitCode = -1;
        // WinMain is called directly with no input scripted: a refused start runs no pass, so it
        // needs no close box.
        const std::string output = Printed([&] { exitCode = WinMain(nullptr, nullptr, const_cast<LPSTR>(c.commandLine.c_str()), SW_SHOWDEFAULT); });
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ondrel: " + c.error + "\n") << c.commandLine;
        EXPECT_EQ(exitCode, 2) << c.commandLine;
        EXPECT_EQ(output, "") << c.commandLine;
        EXPECT_EQ(headless::PresentedFrameCount(), 0) << c.commandLine;
    }
}

// The page reads a file's text (ReadStartPointsText): what the file gives at
// start-up, the same clicks or the same line naming the same source.
TEST_F(StartPointsTest, AFilesTextIsReadAsTheFileIs) {
    const std::string listing = "Setting Up Window...\nP0: (1,1)\n" + ControlPointListing(kPoints) + "P0: (37,402),\n";
    const StartPoints taken = ReadStartPointsText(listing, "curve.txt");
    EXPECT_EQ(taken.refusal, "");
    // An assertion, not an expectation, so that the loop cannot index past the clicks.
    ASSERT_EQ(taken.clicks.size(), kPoints.size());
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
        EXPECT_EQ(taken.clicks[i].x, static_cast<LONG>(kPoints[i].x)) << i;
        EXPECT_EQ(taken.clicks[i].y, static_cast<LONG>(kPoints[i].y)) << i;
    }
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        {"1 2\n3.5 4\n",
         "ondrel: drop.txt:2: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got (3.5, 4)"},
        {"", "ondrel: drop.txt:1: expected points x y, found no numbers"},
        {"[[1, 2], [3]]", "ondrel: drop.txt:1: expected a point of two numbers [x, y], got 1"},
    };
    for (const auto& c : cases) {
        // The name is only a label for the message; no such file is written.
        const StartPoints refused = ReadStartPointsText(c.text, "drop.txt");
        EXPECT_EQ(refused.refusal, c.refusal) << c.text;
        // A refusal drops the good points too: (1, 2) precedes the bad one in the first case.
        EXPECT_TRUE(refused.clicks.empty()) << c.text;
    }
}

}  // namespace
