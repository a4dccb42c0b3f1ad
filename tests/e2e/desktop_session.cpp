/*
 * Runs a program on an X server of its own and works its window from outside, judging what it
 * shows by captured pixels and window geometry. The constructor brings up the server and the
 * driver, Start launches the program and fills window_, client_ and bar_, and the later steps turn
 * client or bar positions into screen positions with these, so Start has to succeed first. Waiting
 * is done by polling in WaitFor. Steps that report a failure do so through Fail, and once error_
 * is set Start refuses to run.
 */
#include "desktop_session.h"

#include "tests/pin_llvmpipe.h"

#include <thread>

namespace e2e {

using namespace std::chrono_literals;

bool IsYellow(std::uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) < 80; }
// All three channels must be low, so a saturated colour such as pure red does not count as dark.
bool IsDark(std::uint32_t p) { return Red(p) < 128 && Green(p) < 128 && Blue(p) < 128; }

// Searches a square of side 2 * radius + 1, not a circle. Positions outside the image are skipped,
// so a point at the very edge can be asked about.
bool AnyNear(const Image& image, int x, int y, int radius, bool (*test)(std::uint32_t)) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width && py < image.height && test(image.Pixel(px, py))) return true;
        }
    return false;
}

// With gap 8 and dark columns 3, 4, 10 and 19 the runs are {3, 10} and {19, 19}: 10 follows 4 by 6
// and extends the run, 19 follows 10 by 9, leaving 8 clear columns, and opens a new one.
std::vector<std::pair<int, int>> DarkRuns(const Image& image, bool columns, int gap) {
    const int length = columns ? image.width : image.height;
    const int across = columns ? image.height : image.width;
    std::vector<std::pair<int, int>> runs;
    // Far enough back that a dark line at index 0 is already more than gap away. The first dark
    // line therefore opens a run, and runs.back() below has one to extend.
    int lastDark = -gap - 1;
    for (int i = 0; i < length; ++i) {
        bool dark = false;
        for (int j = 0; j < across && !dark; ++j) dark = IsDark(columns ? image.Pixel(i, j) : image.Pixel(j, i));
        if (!dark) continue;
        if (i - lastDark > gap) runs.push_back({i, i});
        runs.back().second = i;
        lastDark = i;
    }
    return runs;
}

// When the server fails, driver_ stays null; Start checks error_ before it touches the driver.
// Members are destroyed in reverse order of declaration: the program first, then the driver, the
// server last.
DesktopSession::DesktopSession(int depth, BarLayout layout, const std::string& screenSize)
    : layout_(layout), server_(depth, screenSize) {
    if (server_.display().empty()) {
        Fail(server_.failure());
        return;
    }
    driver_ = std::make_unique<XDriver>(server_.display());
    if (!driver_->Connected()) Fail("cannot connect to Xvfb");
}

// Keeps the first error, since later ones tend to follow from it. The constant false lets callers
// write return Fail(...).
bool DesktopSession::Fail(const std::string& error) {
    if (error_.empty()) error_ = error;
    return false;
}

// The condition is not interrupted, so a slow one can run past the deadline. Conditions may have
// side effects: several callers refresh client_ and bar_ in theirs.
bool DesktopSession::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

std::string FileText(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return "";
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Assigning by key replaces a caller's entry of the same name; the caller's other entries stay.
void AddTestEnvironment(ChildProcess::Environment& environment) {
    // Pixels are compared as llvmpipe draws them.
    for (const EnvironmentSetting& setting : kLlvmpipePin) environment[setting.name] = setting.value;
    // As scripts/settings.sh sets it: without the dynamic TLS, which the leak checker misreads.
    environment["LSAN_OPTIONS"] =
        std::string("suppressions=") + ONDREL_LSAN_SUPPRESSIONS + ":print_suppressions=0:intercept_tls_get_addr=0";
    const std::string preload = ONDREL_E2E_PRELOAD;
    if (preload.empty()) return;
    // A preloaded library comes ahead of the AddressSanitizer runtime, which would otherwise
    // refuse to start; verify_asan_link_order=0 turns that check off.
    environment["LD_PRELOAD"] = preload;
    environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=1:verify_asan_link_order=0";
}

bool DesktopSession::Start(const std::string& executable, const std::string& title,
                           ChildProcess::Environment environment, const OutputTarget& output) {
    return Start(std::vector<std::string>{executable}, title, std::move(environment), output, 30s);
}

// Each wait builds on the one before: window_ is needed to search its children, and client_ to
// capture its centre. The first frame is recognised by rgb[0] of the centre pixel becoming 0, so a
// program started here must draw its centre that way.
bool DesktopSession::Start(const std::vector<std::string>& argv, const std::string& title,
                           ChildProcess::Environment environment, const OutputTarget& output,
                           std::chrono::milliseconds windowTimeout) {
    if (!error_.empty()) return false;
    AddTestEnvironment(environment);
    environment["DISPLAY"] = server_.display();
    program_ = std::make_unique<ChildProcess>(argv, environment, output);
    window_ = driver_->WaitForWindow(title, windowTimeout);
    if (window_ == 0) return Fail("no window; stderr: " + program_->StandardError());
    // The frame holds the menu bar at its top and the client window under it.
    // The program replaces the client window when it sets its pixel format: a
    // child that is gone when asked about has no size and does not count.
    const bool placed = WaitFor([&] { return FindClientAndBar(); });
    if (!placed) return Fail("no client window under a menu bar");
    if (layout_ == BarLayout::ChildWindow) driver_->Focus(window_);
    // Until the first frame is presented the client area shows the frame's grey.
    if (!WaitFor([&] { return driver_->Capture({client_.CentreX(), client_.CentreY(), 1, 1}).rgb[0] == 0; }))
        return Fail("no frame presented");
    return true;
}

bool DesktopSession::FindClientAndBar() {
    std::vector<Rect> children;
    for (Window child : driver_->Children(window_)) {
        const Rect rect = driver_->Geometry(child);
        if (rect.width > 0 && rect.height > 0) children.push_back(rect);
    }
    // Cleared on every call, so a failed search leaves no rectangles from an earlier one.
    client_ = {};
    bar_ = {};
    // The client area is taken to be the child with the largest area.
    for (const Rect& rect : children)
        if (rect.width * rect.height > client_.width * client_.height) client_ = rect;
    if (layout_ == BarLayout::InFrame) {
        const Rect frame = driver_->Geometry(window_);
        // The bar is the strip between the frame's top and the client's: a frame at y 100 with its
        // client at y 120 gives a bar 20 high.
        bar_ = {frame.x, frame.y, frame.width, client_.y - frame.y};
        return client_.width > 0 && bar_.height > 0;
    }
    for (const Rect& rect : children)
        if (rect.y < client_.y) bar_ = rect;
    return client_.width > 0 && bar_.width > 0;
}

Window DesktopSession::FindDropDown() {
    if (layout_ == BarLayout::ChildWindow) return driver_->FindDropDown();
    // Wine's drop-down is a window of its own, transient for the program's.
    for (Window window : driver_->Children(driver_->Root())) {
        const std::vector<long> owner = driver_->Property(window, "WM_TRANSIENT_FOR");
        if (owner.size() == 1 && static_cast<Window>(owner[0]) == window_ && driver_->Viewable(window)) return window;
    }
    return 0;
}

bool DesktopSession::MoveWindowTo(int x, int y) {
    driver_->MoveWindow(window_, x, y);
    // The bar starts at the window's top-left corner, so its position tells where the window is.
    // Each try also refreshes client_ and bar_ for the steps that follow.
    if (WaitFor([&] { return FindClientAndBar() && bar_.x == x && bar_.y == y; })) return true;
    return Fail("the window did not move to " + std::to_string(x) + "," + std::to_string(y));
}

bool DesktopSession::PlaceControlPoint(int x, int y) {
    driver_->Click(client_.x + x, client_.y + y);
    return AwaitMarker(x, y);
}

// The 9 x 9 capture is centred on the point: for x = 200 it covers client columns 196 to 204, and
// radius 4 around its middle searches all of it.
bool DesktopSession::AwaitMarker(int x, int y) {
    if (WaitFor([&] {
            return AnyNear(driver_->Capture({client_.x + x - 4, client_.y + y - 4, 9, 9}), 4, 4, 4, IsYellow);
        }))
        return true;
    return Fail("no marker at " + std::to_string(x) + "," + std::to_string(y));
}

// Clear stretches narrower than 8 columns, such as those between letters, stay inside one title.
std::vector<std::pair<int, int>> DesktopSession::Titles() { return DarkRuns(driver_->Capture(bar_), true, 8); }

Rect DesktopSession::OpenMenu(std::size_t index, bool holdButton) {
    const auto titles = Titles();
    if (index >= titles.size()) {
        Fail("the menu bar shows " + std::to_string(titles.size()) + " titles");
        return {};
    }
    // Title ends are relative to the bar: one spanning 10 to 50 is pressed at bar_.x + 30.
    driver_->MoveTo(bar_.x + (titles[index].first + titles[index].second) / 2, bar_.CentreY());
    driver_->Button(1, true);
    if (!holdButton) driver_->Button(1, false);
    Window dropDown = 0;
    if (!WaitFor([&] { return (dropDown = FindDropDown()) != 0; })) {
        Fail("no drop-down opened");
        return {};
    }
    // Mapped, sized and drawn: its text rows show and hold still between two looks.
    Rect area;
    std::vector<std::pair<int, int>> rows;
    // rows starts empty and an empty look never counts as settled, so this takes at least two
    // looks. If it times out, the area last seen is returned.
    WaitFor([&] {
        const Rect now = driver_->Geometry(dropDown);
        auto nowRows = DarkRuns(driver_->Capture(now), false, 4);
        const bool settled = !nowRows.empty() && nowRows == rows && now.x == area.x && now.y == area.y &&
                             now.width == area.width && now.height == area.height;
        area = now;
        rows = std::move(nowRows);
        return settled;
    });
    return area;
}

std::vector<std::pair<int, int>> DesktopSession::ItemRows(const Rect& dropDown) {
    return DarkRuns(driver_->Capture(dropDown), false, 4);
}

bool DesktopSession::ChooseMenuItem(std::size_t title, std::size_t item) {
    const Rect area = OpenMenu(title);
    // OpenMenu has already recorded the reason.
    if (area.width == 0) return false;
    const auto rows = ItemRows(area);
    if (item >= rows.size()) return Fail("the drop-down shows " + std::to_string(rows.size()) + " items");
    // Rows are relative to the drop-down: one spanning 30 to 40 is clicked at area.y + 35.
    driver_->Click(area.CentreX(), area.y + (rows[item].first + rows[item].second) / 2);
    if (!WaitFor([&] { return FindDropDown() == 0; })) return Fail("the drop-down stayed open");
    return true;
}

// The program is asked to close rather than killed, so the result reflects its own shutdown.
// error_ is left as it was.
std::optional<int> DesktopSession::CloseAndWait() {
    driver_->SendDeleteWindow(window_);
    return program_->Wait(30s);
}

}  // namespace e2e
