// One run of a program on an Xvfb server of its own, with the window found
// and the steps a user takes: clicks, keys, menus, the close box.
#pragma once

#include "child_process.h"
#include "image.h"
#include "x_driver.h"
#include "xvfb_server.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Runs of columns (or rows) holding dark pixels, split where at least `gap`
// clear ones lie between: the titles of a menu bar, the items of a drop-down.
std::vector<std::pair<int, int>> DarkRuns(const Image& image, bool columns, int gap);

bool IsYellow(std::uint32_t pixel);
bool IsDark(std::uint32_t pixel);
bool AnyNear(const Image& image, int x, int y, int radius, bool (*test)(std::uint32_t));

// The whole text of a file; empty when it cannot be read.
std::string FileText(const std::string& path);

// What every program under test runs with: llvmpipe, the leak suppressions,
// and under the sanitizers Mesa's driver preloaded (see CMakeLists.txt).
void AddTestEnvironment(ChildProcess::Environment& environment);

// Where a program's window has its menu bar.
enum class BarLayout {
    ChildWindow,  // our layer: the bar and the client area are child windows of the frame
    InFrame,      // Wine without a window manager: the bar is drawn in the top-level window, above the GL child
};

class DesktopSession {
public:
    // Starts a server of this colour depth and screen size; check Error() after each step.
    explicit DesktopSession(int depth = 24, BarLayout layout = BarLayout::ChildWindow,
                            const std::string& screenSize = "1024x768");
    const std::string& Error() const { return error_; }

    // Starts the program and waits until its window with this title shows its first frame.
    bool Start(const std::string& executable, const std::string& title, ChildProcess::Environment environment = {},
               const OutputTarget& output = {});
    // The same for a command line, with a longer wait for the window (a program that starts slowly).
    bool Start(const std::vector<std::string>& argv, const std::string& title, ChildProcess::Environment environment,
               const OutputTarget& output, std::chrono::milliseconds windowTimeout);

    // Places the program's window with its top-left corner here, as a window
    // manager would, and waits until its menu bar and client area are there.
    bool MoveWindowTo(int x, int y);

    // Polls until the condition holds; false after the timeout.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    Image Client() { return driver_->Capture(client_); }
    // Clicks at a client position and waits until the program drew a marker there.
    bool PlaceControlPoint(int x, int y);
    // Waits until a control point's marker shows at the client position.
    bool AwaitMarker(int x, int y);
    // Left and right ends of the menu bar's titles, in bar pixels.
    std::vector<std::pair<int, int>> Titles();
    // Opens the drop-down of the bar's title at `index` with a click, or a
    // press that holds the button; its area on the screen, empty when none opened.
    Rect OpenMenu(std::size_t index, bool holdButton = false);
    std::vector<std::pair<int, int>> ItemRows(const Rect& dropDown);
    // Opens the drop-down of the title at `title`, clicks its item at `item`
    // and waits until the drop-down has closed.
    bool ChooseMenuItem(std::size_t title, std::size_t item);
    // Sends the close box's message and waits for the program to end.
    std::optional<int> CloseAndWait();

    XDriver& driver() { return *driver_; }
    ChildProcess& program() { return *program_; }
    XvfbServer& server() { return server_; }
    void DisconnectDriver() { driver_.reset(); }
    Window window() const { return window_; }
    const Rect& client() const { return client_; }
    const Rect& bar() const { return bar_; }

    // Finds the client window and the menu bar above it, wherever a window
    // manager put them; false while they are not both there.
    bool FindClientAndBar();

private:
    bool Fail(const std::string& error);
    // The open drop-down; 0 when none is shown.
    Window FindDropDown();

    BarLayout layout_;
    XvfbServer server_;
    std::unique_ptr<XDriver> driver_;
    std::unique_ptr<ChildProcess> program_;
    Window window_ = 0;
    Rect client_;
    Rect bar_;
    std::string error_;
};

}  // namespace e2e
