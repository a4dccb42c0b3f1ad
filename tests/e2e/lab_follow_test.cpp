// `ondrel | ondrel-lab compare --follow -` on Xvfb: each press of P is
// answered while the window is still open.
// Before any X header: Xlib defines None, which GoogleTest uses as a name.
#include <gtest/gtest.h>

#include "desktop_session.h"
#include "program_under_test.h"

#include "tests/support/curve_window.h"

#include <X11/keysym.h>

#include <string>

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Counts newlines, not pieces of text, so an answer whose newline has not arrived yet does not
// count.
std::size_t Lines(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) count += c == '\n';
    return count;
}

TEST(LabFollowTest, AnswersEachPressOfPWhileTheWindowIsOpen) {
    DesktopSession session;
    // The shell takes the arguments after its script as $0 and $1, so both program paths reach it
    // quoted, whatever characters they hold. Its standard output is that of the pipeline's last
    // command.
    const std::vector<std::string> pipeline{
        "/bin/sh", "-c", "\"$0\" | \"$1\" compare --follow - --format json --detail 1-2 --runs 1", ProgramUnderTest(),
        ONDREL_LAB_EXE};
    ASSERT_TRUE(session.Start(pipeline, kTitle, {}, {OutputTarget::Kind::Pipe, "", 0}, 60s)) << session.Error();
    for (const auto& [x, y] : {std::pair{230, 400}, std::pair{330, 90}, std::pair{480, 140}}) {
        ASSERT_TRUE(session.PlaceControlPoint(x, y)) << session.Error();
    }
    session.driver().Key(XK_p);
    ASSERT_TRUE(session.WaitFor([&] { return Lines(session.program().StandardOutput()) == 1; }))
        << session.program().StandardOutput() << session.program().StandardError();
    // rfind with position 0 can match only at the start, which makes this a prefix test: the rest
    // of the answer is left open.
    EXPECT_EQ(session.program().StandardOutput().rfind(
                  "{\"points\":[[230.0,400.0],[330.0,90.0],[480.0,140.0]],\"results\":[{\"algorithm\":\"nli\"", 0),
              0u);

    ASSERT_TRUE(session.PlaceControlPoint(600, 420)) << session.Error();
    session.driver().Key(XK_p);
    ASSERT_TRUE(session.WaitFor([&] { return Lines(session.program().StandardOutput()) == 2; }))
        << session.program().StandardOutput();
    EXPECT_TRUE(session.program().Running());
    const std::string out = session.program().StandardOutput();
    // The search starts at the first newline, and the match must sit right behind it: the second
    // line has to begin with all four points.
    EXPECT_EQ(out.find("{\"points\":[[230.0,400.0],[330.0,90.0],[480.0,140.0],[600.0,420.0]]", out.find('\n')),
              out.find('\n') + 1);

    // A shell pipeline ends with the status of its last command, so this 0 is the lab's, reached
    // once its input has ended.
    EXPECT_EQ(session.CloseAndWait(), 0);
    // Still two lines: closing the window adds no further answer.
    EXPECT_EQ(Lines(session.program().StandardOutput()), 2u);
    EXPECT_EQ(session.program().StandardError(), "");
}

}  // namespace
}  // namespace e2e
