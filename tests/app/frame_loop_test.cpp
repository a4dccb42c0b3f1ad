// The frame loop as the user meets it: clicks, keys and menu choices through
// the headless backend, checked against what the curve library prints for
// the same control points.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "resources/resource_ids.h"
#include "tests/support/curve_fixtures.h"
#include "tests/support/program_run.h"

namespace {

// The transcripts' start detail is the program's.
static_assert(kStartDetail == kMaxCurveDetail);

// Whole pixel values inside the 640 by 480 client area. ClickAll casts coordinates to int, so a
// fraction would be cut off and the expected listing would no longer match the run.
const PointList kWorked4 = {{100.0f, 400.0f}, {200.0f, 100.0f}, {400.0f, 100.0f}, {500.0f, 400.0f}};

// Puts the control points before the display points, which is the text expected of the keys P then
// D in that order. A case that presses them otherwise joins the two listings itself.
std::string Listing(CurveAlgorithm algorithm, int detail) {
    return ControlPointListing(kWorked4) + DisplayPointListing(kWorked4, algorithm, detail);
}

// `script` queues the input of the case; `algorithm` and `detail` say which curve the listing must
// show afterwards.
struct RequestCase {
    // Also becomes the suffix of the test's name, so it must be unique within the suite and free
    // of spaces and punctuation.
    const char* name;
    std::function<void()> script;  // after the points are placed, before P and D
    CurveAlgorithm algorithm;
    int detail;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failure would show the struct as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

// Gives each press a pass of its own, whereas Keys followed by a single EndPass puts several
// presses into one pass. The cases below use both ways.
void PassesOfKey(UINT key, int passes) {
    for (int i = 0; i < passes; ++i) {
        headless::Key(key);
        headless::EndPass();
    }
}

class FrameLoopRequests : public ProgramTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(FrameLoopRequests, PrintTheCurveOfTheChosenAlgorithmAndDetail) {
    ClickEach(kWorked4);
    // Runs before RunProgram, so it only queues input. The loop meets that input later, between
    // the clicks and the keys P and D.
    GetParam().script();
    Keys({'P', 'D'});
    headless::EndPass();
    // The close has to be queued before RunProgram, because that call does not return until the
    // loop has ended.
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    // The whole text of the loop is compared, so a listing too many or too few fails just as a
    // wrong point does. The first pass prints a listing of its own, hence the line in front.
    EXPECT_EQ(run.loopOutput, kFirstPassLine + Listing(GetParam().algorithm, GetParam().detail));
}

// The start detail, 9, is also the highest one, so a case that needs room for a raise has to press
// A first.
INSTANTIATE_TEST_SUITE_P(Requests, FrameLoopRequests,
                         testing::Values(RequestCase{"NliAtTheStartDetail", [] {}, NLI, 9},
                                         RequestCase{"DetailUpAtNine", [] { PassesOfKey('Q', 1); }, NLI, 9},
                                         RequestCase{"DetailUpStopsAtNine",
                                                     [] {
                                                         // Presses beyond the limit must not be saved up: the
                                                         // detail stays 9 through three raises, and one step
                                                         // down then gives 8 at once.
                                                         PassesOfKey('Q', 3);
                                                         PassesOfKey('A', 1);
                                                     },
                                                     NLI, 8},
                                         RequestCase{"DetailDownByOne", [] { PassesOfKey('A', 1); }, NLI, 8},
                                         RequestCase{"DetailDownStopsAtOne", [] { PassesOfKey('A', 10); }, NLI, 1},
                                         RequestCase{"DetailBackUpFromOne",
                                                     [] {
                                                         // Eight presses bring 9 down to 1 and the other two
                                                         // are lost, so two raises give 3. Without the lower
                                                         // limit the sum would be 9 - 10 + 2 = 1.
                                                         PassesOfKey('A', 10);
                                                         PassesOfKey('Q', 2);
                                                     },
                                                     NLI, 3},
                                         RequestCase{"EachPressInOnePassCounts",
                                                     [] {
                                                         // Three presses before one EndPass take 9 to 6. A
                                                         // loop that only noted that A was pressed during the
                                                         // pass would stop at 8.
                                                         Keys({'A', 'A', 'A'});
                                                         headless::EndPass();
                                                     },
                                                     NLI, 6},
                                         // In the order they came: the raise at nine is lost, the lower is not.
                                         RequestCase{"UpAtNineThenDownInOnePass",
                                                     [] {
                                                         // Adding up the steps of the pass before applying
                                                         // the limit would give 9 + 1 - 1 = 9 instead of the
                                                         // expected 8.
                                                         Keys({'Q', 'A'});
                                                         headless::EndPass();
                                                     },
                                                     NLI, 8},
                                         RequestCase{"UpAndDownInOnePassCancel",
                                                     [] {
                                                         // Starting from 7 keeps both steps clear of the
                                                         // limits, so 7 goes to 8 and back to 7. This is the
                                                         // counterpart of the case above, where the limit
                                                         // swallows the raise.
                                                         PassesOfKey('A', 2);
                                                         Keys({'Q', 'A'});
                                                         headless::EndPass();
                                                     },
                                                     NLI, 7},
                                         RequestCase{"BBForm",
                                                     [] {
                                                         ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_BBFORM);
                                                         headless::EndPass();
                                                     },
                                                     BBForm, 9},
                                         RequestCase{"MidpointSubdivision",
                                                     [] {
                                                         ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_MIDPOINT);
                                                         headless::EndPass();
                                                     },
                                                     MidpointSubdivision, 9},
                                         RequestCase{"BBFormByTheKeyboard",
                                                     [] {
                                                         // F10 selects the first menu of the bar, Right moves
                                                         // to the second, the first Down opens it on its
                                                         // first item and the next Down goes to the second
                                                         // item, which Return chooses. The keys therefore
                                                         // depend on the order of the menus and their items.
                                                         Keys({VK_F10, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN});
                                                         headless::EndPass();
                                                     },
                                                     BBForm, 9},
                                         RequestCase{"MidpointSubdivisionByTheKeyboardAfterALoneAlt",
                                                     [] {
                                                         // Alt pressed alone selects the menu bar as F10
                                                         // does. Here Return opens the second menu on its
                                                         // first item and Up wraps round to the last one, so
                                                         // the case depends on Midpoint being the last item.
                                                         Keys({VK_MENU, VK_RIGHT, VK_RETURN, VK_UP, VK_RETURN});
                                                         headless::EndPass();
                                                     },
                                                     MidpointSubdivision, 9},
                                         RequestCase{"MidpointSubdivisionWithDetailAndMenuInOnePass",
                                                     [] {
                                                         // A key and a menu command in the same pass change
                                                         // different settings, and neither may push out the
                                                         // other: the detail drops to 8 and the algorithm
                                                         // changes too.
                                                         headless::Key('A');
                                                         ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_MIDPOINT);
                                                         headless::EndPass();
                                                     },
                                                     MidpointSubdivision, 8},
                                         RequestCase{"BackToNli",
                                                     [] {
                                                         // Leaves the start algorithm in one pass and returns
                                                         // to it in a later one, so choosing NLI is tested as
                                                         // a real change.
                                                         ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_BBFORM);
                                                         headless::EndPass();
                                                         ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_NLI);
                                                         headless::EndPass();
                                                     },
                                                     NLI, 9},
                                         RequestCase{"WheelStepLeavesTheCurve",
                                                     [] {
                                                         headless::Wheel(1);
                                                         headless::EndPass();
                                                     },
                                                     NLI, 9}),
                         [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, CloseOnlyRunPrintsTheStartupAndShutdownLines) {
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    // Here the full output is compared, start-up and shutdown lines included, whereas most tests
    // look only at what the loop printed.
    EXPECT_EQ(run.output, StartupOutput() + kFirstPassLine + ShutdownOutput());
}

// Another program destroying the window ends the run as the close box does.
TEST_F(ProgramTest, AWindowDestroyedByAnotherProgramEndsTheRunThroughItsShutdown) {
    headless::EndPass();
    headless::DestroyedElsewhere();
    // Ends the pass that brings the destruction. No close is queued after it, since the window is
    // already gone and that alone has to end the loop.
    headless::EndPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, StartupOutput() + kFirstPassLine + ShutdownOutput());
}

// The ways to clear share one test body, so the key and the menu item are held to the same output.
struct ClearCase {
    const char* name;
    std::function<void()> clear;
};

void PrintTo(const ClearCase& c, std::ostream* out) { *out << c.name; }

class FrameLoopClear : public ProgramTest, public testing::WithParamInterface<ClearCase> {};

// A clear removes the control points and the curve; algorithm and detail stay.
TEST_P(FrameLoopClear, EmptiesTheLists) {
    ClickEach(kWorked4);
    GetParam().clear();
    // Closes the pass of the clear, so the listings below show what it left behind for later
    // passes.
    headless::EndPass();
    Keys({'P', 'D'});
    headless::EndPass();
    // Placing the same four points again shows that the lists start from empty: points left over
    // from before the clear would appear in the second listing too.
    ClickEach(kWorked4);
    Keys({'P', 'D'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    // With no points P prints an empty line and D prints a count of 0. The conversion to
    // std::string makes the first + join text, as its right-hand side is a plain literal.
    EXPECT_EQ(run.loopOutput, std::string(kFirstPassLine) + "\n" + "Number of display points: 0\n" + Listing(NLI, 9));
}

INSTANTIATE_TEST_SUITE_P(Clears, FrameLoopClear,
                         testing::Values(ClearCase{"KeyC", [] { headless::Key('C'); }},
                                         ClearCase{"MenuClearControlPoints",
                                                   [] { ChooseMenuItem(kFileMenu, ID_FILE_CLEAR); }}),
                         [](const testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, TwentyFirstClickIsDropped) {
    PointList twenty;
    for (int i = 0; i < 20; ++i) {
        // x runs from 30 to 30 + 29 * 19 = 581 while y alternates between 100 and 380. The points
        // are all distinct and inside the window, and none lies on the extra click at (600, 240).
        twenty.push_back({static_cast<float>(30 + 29 * i), static_cast<float>(i % 2 == 0 ? 100 : 380)});
    }
    ClickEach(twenty);
    Click(600, 240);
    headless::EndPass();
    Keys({'P', 'D'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    // Both listings are checked, so the extra click may neither be stored nor bend the curve of
    // the first twenty points.
    EXPECT_EQ(run.loopOutput, kFirstPassLine + ControlPointListing(twenty) + DisplayPointListing(twenty, NLI, 9));
}

// The dropped click leaves nothing behind: a still right click on P0 then
// moves P0 onto itself, not the point nearest the dropped click onto it.
TEST_F(ProgramTest, ADroppedClickMovesNoPointLater) {
    PointList twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back({static_cast<float>(30 + 29 * i), static_cast<float>(i % 2 == 0 ? 100 : 380)});
    }
    ClickEach(twenty);
    Click(345, 300);
    headless::EndPass();
    headless::RightDown(30, 100);
    headless::EndPass();
    headless::RightUp(30, 100);
    headless::EndPass();
    Keys({'P'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, kFirstPassLine + ControlPointListing(twenty));
}

struct OnePassCase {
    const char* name;
    std::function<void()> pass;  // one pass of input, after the first
    // A function rather than a string, so the curve library is called when the test compares its
    // output and not while the parameter table is being built.
    std::function<std::string()> printed;
};

void PrintTo(const OnePassCase& c, std::ostream* out) { *out << c.name; }

// Queues the clicks without ending a pass, so they all land in the pass the caller is filling. The
// casts cut off fractions, so the points should have whole coordinates.
void ClickAll(const PointList& points) {
    for (const Point2& point : points) Click(static_cast<int>(point.x), static_cast<int>(point.y));
}

// `n` must not exceed the number of points, or the end iterator would lie outside the list.
PointList FirstOf(const PointList& points, std::size_t n) { return PointList(points.begin(), points.begin() + n); }

class FrameLoopOnePass : public ProgramTest, public testing::WithParamInterface<OnePassCase> {};

// However many requests one pass brings, each is served, in the order it came.
TEST_P(FrameLoopOnePass, ServesEveryRequestInOrder) {
    // An empty first pass goes ahead, so the input of the case arrives in a pass that prints
    // nothing unless asked.
    headless::EndPass();
    GetParam().pass();
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, kFirstPassLine + GetParam().printed());
}

INSTANTIATE_TEST_SUITE_P(
    OnePass, FrameLoopOnePass,
    testing::Values(
        OnePassCase{"EachClickAddsItsPoint",
                    [] {
                        // Keeping only the last click of a pass would leave a single point here
                        // instead of four.
                        ClickAll(kWorked4);
                        Keys({'P', 'D'});
                    },
                    [] { return Listing(NLI, 9); }},
        OnePassCase{"PrintsBetweenClicksShowTheCurveSoFar",
                    [] {
                        // The first pair of listings must show three points although the fourth
                        // click is already queued in the same pass. Serving all clicks before all
                        // prints would list four points twice.
                        ClickAll(FirstOf(kWorked4, 3));
                        Keys({'P', 'D'});
                        Click(500, 400);
                        Keys({'P', 'D'});
                    },
                    [] {
                        const PointList three = FirstOf(kWorked4, 3);
                        return ControlPointListing(three) + DisplayPointListing(three, NLI, 9) + Listing(NLI, 9);
                    }},
        OnePassCase{"EachPrintPrints",
                    [] {
                        ClickAll(kWorked4);
                        // D comes before P and P comes twice, so neither a fixed printing order
                        // nor one flag for each key could produce the expected text.
                        Keys({'D', 'P', 'P'});
                    },
                    [] {
                        return DisplayPointListing(kWorked4, NLI, 9) + ControlPointListing(kWorked4) +
                               ControlPointListing(kWorked4);
                    }},
        OnePassCase{"ADetailStepBetweenListings",
                    [] {
                        ClickAll(kWorked4);
                        // The first listing has to be made at detail 9 and the second at 8.
                        // Putting the prints off until the end of the pass would give two listings
                        // at 8.
                        Keys({'D', 'A', 'D'});
                    },
                    [] { return DisplayPointListing(kWorked4, NLI, 9) + DisplayPointListing(kWorked4, NLI, 8); }},
        OnePassCase{"EachListingWithTheAlgorithmThenChosen",
                    [] {
                        // No D comes before the first menu choice, so no NLI listing is expected.
                        // The curve has to be recomputed between the two prints, or both would
                        // show the same algorithm.
                        ClickAll(kWorked4);
                        ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_BBFORM);
                        headless::Key('D');
                        ChooseMenuItem(kAlgorithmMenu, ID_ALGORITHM_MIDPOINT);
                        headless::Key('D');
                    },
                    [] {
                        return DisplayPointListing(kWorked4, BBForm, 9) +
                               DisplayPointListing(kWorked4, MidpointSubdivision, 9);
                    }},
        OnePassCase{"PrintThenClear",
                    [] {
                        ClickAll(kWorked4);
                        // The clear affects only what follows it: the first P and D show four
                        // points, the second pair prints the empty line and the count of 0.
                        Keys({'P', 'D', 'C', 'P', 'D'});
                    },
                    [] { return Listing(NLI, 9) + "\n" + "Number of display points: 0\n"; }},
        OnePassCase{"ClearThenClick",
                    [] {
                        // The clear takes away the four earlier points of its own pass but not the
                        // later click, so (300, 200) becomes the first and only control point.
                        ClickAll(kWorked4);
                        headless::Key('C');
                        Click(300, 200);
                        Keys({'P'});
                    },
                    [] { return ControlPointListing({{300, 200}}); }},
        OnePassCase{"TwentyFirstClickDropped",
                    [] {
                        // The limit of twenty has to hold within a pass as well, where the list
                        // grows with each click before the next one is served.
                        ClickAll(fixtures::Twenty());
                        Click(600, 240);
                        Keys({'P', 'D'});
                    },
                    [] {
                        return ControlPointListing(fixtures::Twenty()) +
                               DisplayPointListing(fixtures::Twenty(), NLI, 9);
                    }}),
    [](const testing::TestParamInfo<OnePassCase>& info) { return std::string(info.param.name); });

// Clicks queued before the program's first pass (as points given at start-up
// arrive) are all served in it, after the listing the first pass always prints.
TEST_F(ProgramTest, ClicksBeforeTheFirstPassAreAllServedInIt) {
    // Unlike in ServesEveryRequestInOrder, no empty pass goes ahead, so twenty clicks and a key
    // are waiting when the loop starts.
    ClickAll(fixtures::Twenty());
    Keys({'P'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, kFirstPassLine + ControlPointListing(fixtures::Twenty()));
}

TEST_F(ProgramTest, ClickAndClearInOnePassLeaveNothing) {
    Click(100, 100);
    // The order matters: the key comes after the click and so removes its point. The other way
    // round the point would stay, as in the case ClearThenClick.
    headless::Key('C');
    headless::EndPass();
    Keys({'P', 'D'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, std::string(kFirstPassLine) + "\n" + "Number of display points: 0\n");
}

// A detail change in the pass of a click takes effect in the same pass: the
// click's point is recomputed once more after the new detail is set.
TEST_F(ProgramTest, ClickAndDetailChangeInOnePassUseTheNewDetail) {
    PointList three(kWorked4.begin(), kWorked4.begin() + 3);
    ClickEach(three);
    // This click shares its pass with the key A below, so one pass has to both add a point and
    // lower the detail from 9 to 8.
    Click(static_cast<int>(kWorked4[3].x), static_cast<int>(kWorked4[3].y));
    headless::Key('A');
    headless::EndPass();
    Keys({'P', 'D'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, kFirstPassLine + Listing(NLI, 8));
}

struct DragCase {
    const char* name;
    PointList placed;
    // Must hold at least one position, because the test reads its front and back to place the
    // press and the release.
    std::vector<std::pair<int, int>> motion;  // one pass each, right button held
    PointList afterDrag;
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class FrameLoopDrag : public ProgramTest, public testing::WithParamInterface<DragCase> {};

// The point nearest the cursor follows it in every pass while the right button
// is held, and the curve is recomputed without any other request.
TEST_P(FrameLoopDrag, MovesTheNearestPointInEveryPass) {
    const DragCase& drag = GetParam();
    ClickEach(drag.placed);
    // The button goes down at the first position of the motion, which need not be on a point:
    // (310, 110) is about 14 pixels from the point at (300, 100) and still picks it up.
    headless::RightDown(drag.motion.front().first, drag.motion.front().second);
    headless::EndPass();
    for (const auto& [x, y] : drag.motion) {
        // One pass for each position, so the nearest point is looked up again from where the
        // previous pass left the points.
        headless::PointerMotion(x, y);
        headless::EndPass();
    }
    // The release is at the last position of the motion, so it adds no movement of its own to the
    // expected result.
    headless::RightUp(drag.motion.back().first, drag.motion.back().second);
    headless::EndPass();
    Keys({'P', 'D'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput,
              kFirstPassLine + ControlPointListing(drag.afterDrag) + DisplayPointListing(drag.afterDrag, NLI, 9));
}

// In the second case the cursor at 120 and then 140 takes the first point along. At 175 that point
// is 35 pixels away but the one at 200 only 25, so the second point moves to 175 and the first
// stays at 140.
INSTANTIATE_TEST_SUITE_P(Drags, FrameLoopDrag,
                         testing::Values(DragCase{"OnePointAcrossSeveralPasses",
                                                  {{100, 300}, {300, 100}, {500, 300}},
                                                  {{310, 110}, {320, 150}, {330, 200}},
                                                  {{100, 300}, {330, 200}, {500, 300}}},
                                         // A cursor that comes nearer to another point takes that one along instead.
                                         DragCase{"HandsOverToANearerPoint",
                                                  {{100, 300}, {200, 300}, {400, 100}},
                                                  {{120, 300}, {140, 300}, {175, 300}},
                                                  {{140, 300}, {175, 300}, {400, 100}}}),
                         [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

struct DragEndCase {
    const char* name;
    // Leaves its last pass open; the test body ends it.
    std::function<void()> drag;  // passes of a drag of the middle point, ending with the release
    PointList after;
};

void PrintTo(const DragEndCase& c, std::ostream* out) { *out << c.name; }

class FrameLoopDragEnd : public ProgramTest, public testing::WithParamInterface<DragEndCase> {};

// Wherever the passes fall, the dragged point ends where the drag ended.
TEST_P(FrameLoopDragEnd, LeavesThePointAtTheRelease) {
    // The scripts press the right button on or near the middle point, (300, 100). The outer two
    // lie far enough away never to be the nearest during these drags.
    ClickEach({{100, 300}, {300, 100}, {500, 300}});
    GetParam().drag();
    headless::EndPass();
    Keys({'P'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, kFirstPassLine + ControlPointListing(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(
    DragEnds, FrameLoopDragEnd,
    testing::Values(
        DragEndCase{"LastMoveAndReleaseInOnePass",
                    [] {
                        headless::RightDown(300, 100);
                        headless::EndPass();
                        headless::PointerMotion(310, 120);
                        headless::EndPass();
                        headless::PointerMotion(330, 160);
                        headless::RightUp(330, 160);
                    },
                    {{100, 300}, {330, 160}, {500, 300}}},
        DragEndCase{"AFlickWithinOnePass",
                    [] {
                        headless::RightDown(300, 100);
                        headless::PointerMotion(340, 180);
                        headless::RightUp(340, 180);
                    },
                    {{100, 300}, {340, 180}, {500, 300}}},
        // A move and a release elsewhere in one pass: the release is where the drag ended.
        DragEndCase{"ReleasedAwayFromTheLastMove",
                    [] {
                        headless::RightDown(300, 100);
                        headless::EndPass();
                        headless::PointerMotion(310, 120);
                        headless::RightUp(320, 150);
                    },
                    {{100, 300}, {320, 150}, {500, 300}}},
        DragEndCase{"ReleasedInTheNextPass",
                    [] {
                        headless::RightDown(300, 100);
                        headless::EndPass();
                        headless::PointerMotion(330, 160);
                        headless::EndPass();
                        headless::RightUp(330, 160);
                    },
                    {{100, 300}, {330, 160}, {500, 300}}},
        // A release with no move after the last pass, away from where that pass left the point.
        DragEndCase{"ReleasedElsewhereWithoutAMove",
                    [] {
                        headless::RightDown(300, 100);
                        headless::EndPass();
                        headless::PointerMotion(310, 120);
                        headless::EndPass();
                        headless::RightUp(330, 160);
                    },
                    {{100, 300}, {330, 160}, {500, 300}}},
        // A right click that does not move takes the nearest point to where it was pressed.
        DragEndCase{"AStillRightClick",
                    [] {
                        headless::RightDown(320, 130);
                        headless::EndPass();
                        headless::RightUp(320, 130);
                    },
                    {{100, 300}, {320, 130}, {500, 300}}},
        DragEndCase{"AStillRightClickWithinOnePass",
                    [] {
                        headless::RightDown(320, 130);
                        headless::RightUp(320, 130);
                    },
                    {{100, 300}, {320, 130}, {500, 300}}}),
    [](const testing::TestParamInfo<DragEndCase>& info) { return std::string(info.param.name); });

struct DragInputCase {
    const char* name;
    std::function<void()> script;  // during a drag that brought the middle point to (320, 140)
    PointList after;               // the nearest point follows, as ever
};

void PrintTo(const DragInputCase& c, std::ostream* out) { *out << c.name; }

class FrameLoopDragInput : public ProgramTest, public testing::WithParamInterface<DragInputCase> {};

// Only mouse messages move the dragged point, and never out of the client
// area: the capture brings positions outside it, which go to its edge, and
// a release wherever it happens ends the drag.
TEST_P(FrameLoopDragInput, LeavesTheDraggedPointWhereTheMouseWas) {
    const PointList placed = {{100, 300}, {300, 100}, {500, 300}};
    ClickEach(placed);
    headless::RightDown(300, 100);
    headless::EndPass();
    headless::PointerMotion(320, 140);
    headless::EndPass();
    // The drag is still going on at this point, with the button down and the middle point at (320,
    // 140).
    GetParam().script();
    headless::EndPass();
    Keys({'P'});  // while the button may still be held
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, kFirstPassLine + ControlPointListing(GetParam().after));
}

// Positions are first brought into 0 to 639 and 0 to 479, and the point nearest to the result
// moves. So (700, 600) becomes (639, 479), about 227 pixels from (500, 300) but 465 from (320,
// 140), and the third point goes to the corner. Likewise (-40, 200) becomes (0, 200) and takes the
// first point.
INSTANTIATE_TEST_SUITE_P(
    DragInput, FrameLoopDragInput,
    testing::Values(
        DragInputCase{"AKey", [] { headless::Key('Z'); }, {{100, 300}, {320, 140}, {500, 300}}},
        DragInputCase{"TheWheel", [] { headless::Wheel(1); }, {{100, 300}, {320, 140}, {500, 300}}},
        DragInputCase{"OverTheMenuBar", [] { headless::PointerMotion(330, -12); }, {{100, 300}, {330, 0}, {500, 300}}},
        DragInputCase{
            "BeyondTheRightAndBottom", [] { headless::PointerMotion(700, 600); }, {{100, 300}, {320, 140}, {639, 479}}},
        DragInputCase{"LeftOfTheWindow", [] { headless::PointerMotion(-40, 200); }, {{0, 200}, {320, 140}, {500, 300}}},
        DragInputCase{"ReleasedOutsideThenBackIn",
                      [] {
                          // Goes to the edge at (639, 200) and takes the third point there. The
                          // release outside has to end the drag, or the motion back to (200, 200)
                          // would pull the middle point along.
                          headless::PointerMotion(700, 200);
                          headless::EndPass();
                          headless::RightUp(700, 200);
                          headless::EndPass();
                          headless::PointerMotion(200, 200);
                      },
                      {{100, 300}, {320, 140}, {639, 200}}},
        DragInputCase{"KeyboardTakenByAnotherWindow",
                      [] {
                          // Losing the focus ends the drag although no release arrives. Were it
                          // still going on, (200, 200) would take the middle point, about 134
                          // pixels away, rather than the first at about 141.
                          headless::FocusAway();
                          headless::EndPass();
                          headless::PointerMotion(200, 200);
                      },
                      {{100, 300}, {320, 140}, {500, 300}}}),
    [](const testing::TestParamInfo<DragInputCase>& info) { return std::string(info.param.name); });

// A window that the window system does not show draws nothing: its passes
// wait for the next message, each of which still runs one (key P prints, the
// close box ends the run), and the pass that shows it again draws at once.
TEST_F(ProgramTest, AHiddenWindowServesItsMessagesWithoutDrawing) {
    const PointList placed = {{100, 300}, {300, 100}, {500, 300}};
    const auto run = [&](bool hidden) {
        headless::Activate();
        ClickEach(placed);
        if (hidden) headless::Hide();
        headless::EndPass();
        headless::EndPass();
        headless::EndPass();
        Keys({'P'});
        headless::EndPass();
        if (hidden) headless::Show();
        headless::EndPass();
        Keys({'P'});
        headless::EndPass();
        CloseInNextPass();
        return RunProgram();
    };
    const ProgramRun shown = run(false);
    const ProgramRun hidden = run(true);

    EXPECT_EQ(hidden.loopOutput, kFirstPassLine + ControlPointListing(placed) + ControlPointListing(placed));
    EXPECT_EQ(hidden.loopOutput, shown.loopOutput);
    // The pass that hid it, the two empty ones and the one of the first P.
    EXPECT_EQ(hidden.presentedFrames, shown.presentedFrames - 4);
    EXPECT_EQ(hidden.lastFrame.rgba, shown.lastFrame.rgba) << "shown again, the picture is all there";
}

TEST_F(ProgramTest, DragWithoutControlPointsDoesNothing) {
    // With an empty list there is no nearest point to find, so both the press and the motion have
    // to pass without touching the list or adding to it.
    headless::RightDown(200, 200);
    headless::EndPass();
    headless::PointerMotion(250, 250);
    headless::EndPass();
    Keys({'P', 'D'});
    headless::EndPass();
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.loopOutput, std::string(kFirstPassLine) + "\n" + "Number of display points: 0\n");
}

// "Exit" posts the close: the window goes during the pass that handles the
// command, which still runs to its end (it prints the display points that
// the first pass always prints); no later pass runs.
TEST_F(ProgramTest, ExitEndsTheLoopAfterThePassThatHandledIt) {
    ChooseMenuItem(kFileMenu, ID_FILE_EXIT);
    headless::EndPass();
    // Queued for a pass that must not run. If it did, P would print an empty line for the empty
    // list and the comparison below would fail.
    Keys({'P'});
    headless::EndPass();
    // Ends the run should the menu command fail to, so that the test fails instead of hanging.
    CloseInNextPass();

    const ProgramRun run = RunProgram();

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.loopOutput, kFirstPassLine);
}

}  // namespace
