#include "input_script.h"

#include <windows.h>

#include <climits>
#include <cstdint>

#include "headless/headless_script.h"
#include "resources/resource_ids.h"
#include "window/window_geometry.h"

namespace headless = winlayer::headless;

namespace {

constexpr int kClientWidth = kClientAreaSize.width;
constexpr int kClientHeight = kClientAreaSize.height;
constexpr int kMenuBarTitles = 3;

// Coordinates where conversions to 16-bit halves, signed or not, go wrong.
constexpr int kExtremeCoordinates[] = {INT_MIN, INT_MIN + 1, -70000, -65536, -32769, -32768, -1,
                                       0,       32767,       32768,  65535,  65536,  70000,  INT_MAX};
constexpr int kEdgeX[] = {
    -1, 0, 1, kClientWidth / 2 - 1, kClientWidth - 2, kClientWidth - 1, kClientWidth, kClientWidth + 1};
constexpr int kEdgeY[] = {
    -1, 0, 1, kClientHeight / 2 - 1, kClientHeight - 2, kClientHeight - 1, kClientHeight, kClientHeight + 1};

// The program's keys, the menu bar's keys, keys that the layer treats on its
// own, and a few others.
constexpr UINT kKeys[] = {'A',       'C',       'D',      'P',     'Q',   'Z',    '0',     'a',      'q',
                          VK_ESCAPE, VK_RETURN, VK_SPACE, VK_MENU, VK_F4, VK_F10, VK_LEFT, VK_RIGHT, VK_UP,
                          VK_DOWN,   VK_BACK,   VK_TAB,   0,       0xFF,  0x100,  0xFFFF};

constexpr UINT kCommands[] = {ID_FILE_EXIT,
                              ID_FILE_CLEAR,
                              ID_ALGORITHM_NLI,
                              ID_ALGORITHM_BBFORM,
                              ID_ALGORITHM_MIDPOINT,
                              ID_SHELLS_DISPLAY,
                              0,
                              40006,
                              40010,
                              0xFFFF};

struct Position {
    int x;
    int y;
};

Position DecodePosition(FuzzBytes& bytes) {
    switch (bytes.Byte() % 8) {
    case 4: return {bytes.Pick(kEdgeX), bytes.Pick(kEdgeY)};
    case 5: return {bytes.U16() % 700 - 30, -1 - bytes.Byte() % 40};  // the menu bar and the frame
    case 6: return {bytes.Pick(kExtremeCoordinates), bytes.Pick(kExtremeCoordinates)};
    case 7: return {static_cast<int>(bytes.U32()), static_cast<int>(bytes.U32())};
    default: return {bytes.U16() % kClientWidth, bytes.U16() % kClientHeight};
    }
}

class ScriptWriter {
public:
    void EndPass() {
        headless::EndPass();
        ++pass_;
    }

    void Closing() {
        if (!closing_) plan_.firstClosingPass = pass_;
        closing_ = true;
    }

    void MenuBarKeys() { menuBarKeys_ = true; }
    bool MenuBarKeysSeen() const { return menuBarKeys_; }

    ScriptPlan Finish() {
        // Whatever came before, the last pass closes the window.
        EndPass();
        headless::CloseBox();
        Closing();
        plan_.lastPass = pass_;
        headless::EndPass();
        return plan_;
    }

private:
    int pass_ = 0;
    bool closing_ = false;
    bool menuBarKeys_ = false;
    ScriptPlan plan_;
};

void DecodeOne(FuzzBytes& bytes, ScriptWriter& script) {
    switch (bytes.Byte() % 16) {
    case 0:
    case 1:
    case 2: script.EndPass(); return;
    case 3: {
        const Position p = DecodePosition(bytes);
        headless::LeftDown(p.x, p.y);
        return;
    }
    case 4: {
        const Position p = DecodePosition(bytes);
        headless::LeftUp(p.x, p.y);
        return;
    }
    case 5: {
        const Position p = DecodePosition(bytes);
        headless::LeftDown(p.x, p.y);
        headless::LeftUp(p.x, p.y);
        script.EndPass();
        return;
    }
    case 6: {
        const Position p = DecodePosition(bytes);
        headless::RightDown(p.x, p.y);
        return;
    }
    case 7: {
        const Position p = DecodePosition(bytes);
        headless::RightUp(p.x, p.y);
        return;
    }
    case 8:
    case 9: {
        const Position p = DecodePosition(bytes);
        headless::PointerMotion(p.x, p.y);
        return;
    }
    case 10: headless::Wheel(static_cast<signed char>(bytes.Byte())); return;
    case 11: {
        const UINT key = bytes.Pick(kKeys);
        const std::uint8_t how = bytes.Byte();
        const bool alt = (how & 4) != 0;
        const bool released = (how & 3) == 3;
        // The arrows move in a drop-down that a click opened, as in one that F10 or Alt opened.
        if (key == VK_MENU || key == VK_F10 || (key >= VK_LEFT && key <= VK_DOWN)) script.MenuBarKeys();
        // Alt+F4 closes; once the menu bar may take the keys, Return may choose "Exit".
        if (!released && ((key == VK_F4 && alt) || (key == VK_RETURN && script.MenuBarKeysSeen()))) script.Closing();
        switch (how & 3) {
        case 0: headless::Key(key, alt); return;
        // A press, or a held key's repeat: the core tells them apart.
        case 1:
        case 2: headless::KeyDown(key, alt); return;
        default: headless::KeyUp(key, alt); return;
        }
    }
    case 12: headless::OpenMenu(bytes.Byte() % (kMenuBarTitles + 2) - 1); return;
    case 13: {
        const UINT command = bytes.Pick(kCommands);
        // Keys taken with the click in one pass may have moved to the File drop-down, where the
        // click's place holds "Exit".
        if (command == ID_FILE_EXIT || script.MenuBarKeysSeen()) script.Closing();
        headless::ChooseMenuItem(command);
        return;
    }
    case 14: headless::Key(VK_ESCAPE); return;
    case 15:
        // The window's end is rare, so that most runs go deep before it.
        switch (bytes.Byte()) {
        case 0:
            script.Closing();
            headless::CloseBox();
            return;
        case 1:
            script.Closing();
            headless::LoseDisplay();
            return;
        // Another window takes the keyboard; a capture the window holds is lost with it.
        default: headless::FocusAway(); return;
        }
    }
}

}  // namespace

ScriptPlan QueueInputScript(FuzzBytes& bytes) {
    ScriptWriter script;
    while (!bytes.Empty()) DecodeOne(bytes, script);
    return script.Finish();
}
