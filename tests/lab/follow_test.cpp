// --follow: each P listing of the program's output answered as it arrives,
// and the lines a stream should not hold handled as the reader handles them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "lab_run.h"

namespace {

const char* const kStartup =
    "Setting Up Window...\nShowing Window...\nMath Manager Started...\nGE: Engine Intialized\n";
// The listings differ in their point count, so an answer's "points" tells which of them it belongs
// to.
const char* const kThree = "P0: (100,380), P1: (250,90), P2: (400,380)\n";
const char* const kFour = "P0: (100,400), P1: (200,100), P2: (450,100), P3: (540,400)\n";

// Point i is (10·i, i): Listing(2) gives "P0: (0,0), P1: (10,1)". The refusal cases use counts
// just outside the accepted 3 to 20.
std::string Listing(int count) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += (i ? ", P" : "P") + std::to_string(i) + ": (" + std::to_string(10 * i) + "," + std::to_string(i) + ")";
    }
    return line + "\n";
}

// The lab as a child whose standard input is written a part at a time, and
// whose standard output is read while that input is still open; its
// standard error goes to `errPath` when one is given.
class FollowingLab {
public:
    explicit FollowingLab(const std::vector<const char*>& arguments, const std::string& errPath = "") {
        int in[2];
        int out[2];
        // On this return, as on a failed fork, child_ stays or becomes -1 and started() is false;
        // a test checks that before it writes.
        if (pipe(in) != 0 || pipe(out) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            if (!errPath.empty()) {
                const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (err >= 0) dup2(err, 2);
            }
            // The child gives up the parent's ends of both pipes. Holding in[1] it would never see
            // the end of its own input, and holding out[0] it would itself count as a reader, so
            // CloseOutput could not bring it a SIGPIPE.
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv{const_cast<char*>("ondrel-lab")};
            for (const char* a : arguments) argv.push_back(const_cast<char*>(a));
            argv.push_back(nullptr);
            execv(ONDREL_LAB_EXE, argv.data());
            // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied
            // from the test process, which would otherwise run or be flushed twice.
            _exit(127);
        }
        // The parent drops the child's ends in turn: while it held out[1], read would not report
        // the end of the output after the child had ended.
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }

    ~FollowingLab() {
        if (input_ >= 0) close(input_);
        if (output_ >= 0) close(output_);
        // A test that stops early at an ASSERT leaves the child running; it is killed and reaped
        // here. After a wait the pid may belong to another process, so it must not be signalled.
        if (child_ > 0 && !waited_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }

    bool started() const { return child_ > 0; }

    // A failed ASSERT here returns from Write, not from the calling test, which goes on with the
    // failure recorded.
    void Write(const std::string& text) { ASSERT_EQ(write(input_, text.data(), text.size()), ssize_t(text.size())); }

    void EndInput() {
        // This is the last write end of the pipe, so closing it gives the child its end of input.
        // The -1 keeps the destructor from closing the number again.
        close(input_);
        input_ = -1;
    }

    // The next line of standard output; "" when none came within a minute
    // (what an answer that waits for the end of the stream gives).
    std::string ReadLine() {
        for (;;) {
            // One read may bring part of a line or several lines. If "a\nb\n" arrives at once,
            // this call returns "a" and the next finds "b" in seen_ without touching the pipe.
            const std::size_t end = seen_.find('\n');
            if (end != std::string::npos) {
                const std::string line = seen_.substr(0, end);
                seen_.erase(0, end + 1);
                return line;
            }
            pollfd ready{output_, POLLIN, 0};
            // The minute starts anew with each wait, so it limits the silence between two parts,
            // not the whole line.
            if (poll(&ready, 1, 60000) != 1) return "";
            char buffer[4096];
            const ssize_t n = read(output_, buffer, sizeof buffer);
            // At the end of the output the result is also "", and an unfinished last line stays in
            // seen_. After EndInput the tests take this "" to mean that no further answer came.
            if (n <= 0) return "";
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int Wait() {
        const int status = WaitStatus();
        // A child ended by a signal gives -1; a test that needs to know which signal calls
        // WaitStatus instead.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int WaitStatus() {
        int status = 0;
        // To be called once, through Wait or directly: the child is reaped here, and a second
        // waitpid would find none and leave status at 0, which reads as a clean exit.
        waitpid(child_, &status, 0);
        waited_ = true;
        return status;
    }

    void Signal(int signal) { kill(child_, signal); }

    // The reader goes away, as `| head -1` does.
    void CloseOutput() {
        close(output_);
        output_ = -1;
    }

private:
    pid_t child_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string seen_;
    bool waited_ = false;
};

TEST(Follow, AnswersEachListingBeforeTheStreamEnds) {
    FollowingLab lab({"compare", "--follow", "-", "--format", "json", "--detail", "1-2", "--runs", "1"});
    ASSERT_TRUE(lab.started());
    lab.Write(std::string(kStartup) + kThree);
    // The input is still open here, so a lab that answered at the end of its input would leave
    // this empty after the minute's wait.
    const std::string first = lab.ReadLine();
    ASSERT_FALSE(first.empty()) << "no answer while the stream was open";
    const nlohmann::json one = nlohmann::json::parse(first);
    EXPECT_EQ(one["points"], nlohmann::json::parse("[[100,380],[250,90],[400,380]]"));
    EXPECT_EQ(one["results"].size(), 6u);

    // The lines around the listing are ordinary program output and must give no answer: one
    // document follows, then the end.
    lab.Write(std::string("Math_Manager: Algorithm changed\n") + kFour + "GE: Deconstructor Called\n");
    lab.EndInput();
    const nlohmann::json two = nlohmann::json::parse(lab.ReadLine());
    EXPECT_EQ(two["points"].size(), 4u);
    EXPECT_EQ(lab.ReadLine(), "");
    EXPECT_EQ(lab.Wait(), 0);

    // Each line is the document compare gives for those points alone.
    const LabRun alone = RunLab({"compare", "-", "--format", "json", "--detail", "1-2", "--runs", "1"}, kFour);
    nlohmann::json expected = nlohmann::json::parse(alone.out);
    nlohmann::json followed = two;
    for (nlohmann::json* document : {&expected, &followed}) {
        // The median time is measured anew in each run, so it is taken out of both documents
        // before they are compared.
        for (auto& result : (*document)["results"]) result.erase("time_us_median");
    }
    EXPECT_EQ(followed, expected);
}

// advise follows through the same piece: a JSON document a line, as each listing comes.
TEST(Follow, AdviseAnswersEachListingBeforeTheStreamEnds) {
    FollowingLab lab({"advise", "--follow", "-", "--format", "json", "--tolerance", "0.5", "--runs", "1"});
    ASSERT_TRUE(lab.started());
    lab.Write(std::string(kStartup) + kThree);
    const std::string first = lab.ReadLine();
    ASSERT_FALSE(first.empty()) << "no answer while the stream was open";
    EXPECT_EQ(nlohmann::json::parse(first)["advice"].size(), 3u);
    lab.Write(kFour);
    lab.EndInput();
    const nlohmann::json two = nlohmann::json::parse(lab.ReadLine());
    EXPECT_EQ(two["points"].size(), 4u);
    EXPECT_EQ(two["tolerance_px"], 0.5);
    EXPECT_EQ(lab.ReadLine(), "");
    EXPECT_EQ(lab.Wait(), 0);
}

TEST(Follow, TablesOneAfterAnother) {
    const LabRun run = RunLab({"compare", "--follow", "-", "--detail", "9", "--runs", "1", "--algorithm", "nli"},
                              std::string(kStartup) + kThree + kFour);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("3 control points:"), 0u) << run.out;
    EXPECT_NE(run.out.find("\n\n4 control points:"), std::string::npos) << run.out;
}

// A listing that draws no curve is refused where it stands, and the next is
// still answered; the stream's own faults end it, as they end a file, and
// every ending after a listing gives the summary.
TEST(Follow, RefusalsOfTheReader) {
    // The line numbers in the messages count every input line, listing or not. An overlong line
    // ends the stream and is no listing itself, so in LineTooLong kFour is never reached and the
    // summary says 0 of 1. In BeyondTheCurvesArithmetic 2e38 still fits a float (up to about
    // 3.4e38) but exceeds 2^127, about 1.7e38; the message shows the nearest float,
    // 1.99999994e+38.
    const struct {
        const char* name;
        std::string input;
        std::size_t answers;
        std::string err;
    } cases[] = {
        {"TwoPoints", std::string(kStartup) + Listing(2) + kThree, 1,
         "ondrel-lab: standard input:5: expected at least 3 points, got 2\n"
         "ondrel-lab: standard input: 1 of 2 listings refused\n"},
        {"TwentyOnePoints", Listing(21) + kThree, 1,
         "ondrel-lab: standard input:1: expected at most 20 points, got more\n"
         "ondrel-lab: standard input: 1 of 2 listings refused\n"},
        {"BeyondAFloat", "P0: (1,1), P1: (2,2), P2: (" + std::string(40, '9') + ",3)\n" + kThree, 1,
         "ondrel-lab: standard input:1: expected a coordinate within the range of a float (magnitude below "
         "3.4e38), got '9999999999999999999999999999999999999999'\n"
         "ondrel-lab: standard input: 1 of 2 listings refused\n"},
        {"LineTooLong", kThree + std::string(5000, 'x') + "\n" + kFour, 1,
         "ondrel-lab: standard input:2: expected a line of at most 4096 bytes, got a longer one\n"
         "ondrel-lab: standard input: 0 of 1 listings refused\n"},
        {"LineTooLongAfterARefusal", Listing(2) + kThree + std::string(5000, 'x') + "\n", 1,
         "ondrel-lab: standard input:1: expected at least 3 points, got 2\n"
         "ondrel-lab: standard input:3: expected a line of at most 4096 bytes, got a longer one\n"
         "ondrel-lab: standard input: 1 of 2 listings refused\n"},
        {"BeyondTheCurvesArithmetic", "P0: (1,1), P1: (2,2), P2: (2" + std::string(38, '0') + ",3)\n" + kThree, 1,
         "ondrel-lab: standard input:1: expected a coordinate of magnitude at most 2^127 (1.7e38), where the "
         "curve's arithmetic cannot overflow, got 1.99999994e+38\n"
         "ondrel-lab: standard input: 1 of 2 listings refused\n"},
        {"NoListing", kStartup, 0,
         "ondrel-lab: standard input: no control points found; press P in the window to print them (a line such as "
         "'P0: (100,380), P1: (250,90), P2: (400,380)')\n"},
    };
    for (const auto& c : cases) {
        const LabRun run =
            RunLab({"compare", "--follow", "-", "--format", "json", "--detail", "1", "--runs", "1"}, c.input);
        // One refusal is enough for exit code 2, even where the other listing was answered.
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        std::size_t answers = 0;
        // With JSON each answer is one line, so the newlines count the answers.
        for (char ch : run.out) answers += ch == '\n';
        EXPECT_EQ(answers, c.answers) << c.name << ":\n" << run.out;
    }
}

// A run that a signal ends (an interrupt, a terminate, a reader that went
// away) gives its summary too, and then ends as the signal ends it.
TEST(Follow, ASignalEndsWithTheSummary) {
    const std::string summary =
        "ondrel-lab: standard input:1: expected at least 3 points, got 2\n"
        "ondrel-lab: standard input: 1 of 2 listings refused\n";
    const std::vector<const char*> arguments{"compare", "--follow", "-", "--format", "json", "--detail", "1",
                                             "--runs", "1"};
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        const std::string err = TempPath("follow-signal.err");
        FollowingLab lab(arguments, err);
        ASSERT_TRUE(lab.started());
        lab.Write(Listing(2) + kThree);
        // Waiting for the answer to the second listing makes sure both are counted before the
        // signal; sent earlier, it could find the summary's numbers still short.
        ASSERT_FALSE(lab.ReadLine().empty()) << signal;
        if (signal == SIGPIPE) {
            // No signal is sent here: with the reader gone, the lab's own write of the next answer
            // raises SIGPIPE. That takes a third listing, written after the close, which is why
            // this summary says 1 of 3.
            lab.CloseOutput();
            lab.Write(kFour);
        } else {
            lab.Signal(signal);
        }
        const int status = lab.WaitStatus();
        // The lab must end by the signal itself, not by an exit code, so that whoever started it
        // can tell.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
        EXPECT_EQ(ReadWhole(err), signal == SIGPIPE ? "ondrel-lab: standard input:1: expected at least 3 points, got 2\n"
                                                      "ondrel-lab: standard input: 1 of 3 listings refused\n"
                                                    : summary)
            << signal;
    }
}

TEST(Follow, RefusesWhatCannotFollow) {
    const struct {
        std::vector<std::string> arguments;
        const char* err;
    } cases[] = {
        {{"compare", "--follow", "--preset", "cusp"}, "ondrel-lab: --follow: reads INPUT, not --preset\n"},
        {{"compare", "--follow"}, "ondrel-lab: --follow: needs INPUT (a file or -)\n"},
        {{"compare", "--follow", "-", "--input-format", "csv"},
         "ondrel-lab: --follow: reads the program's listings, not --input-format csv\n"},
    };
    for (const auto& c : cases) {
        // The input holds a good listing, so the refusal can come from the arguments alone, and
        // the empty output shows that nothing was answered first.
        const LabRun run = RunLab(c.arguments, kThree);
        EXPECT_EQ(run.exitCode, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
