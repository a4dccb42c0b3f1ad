// The headless backend: no display, native windows in memory, offscreen GL
// (egl_context.h), input from a script (headless_script.h), frames kept for reading.
//
// Implemented:
//  - windows with their client size and menu bar; showing; destroying
//  - four double-buffered RGBA pixel formats (see egl_context.cpp), offered
//    to the core, which chooses among them; contexts made current on a
//    framebuffer object of the window's client size, with the viewport set at
//    the first make-current
//  - SwapBuffers reads the frame back (rows top to bottom) and counts it
//  - scripted input, in passes: buttons, motion, wheel, keys (also pressed,
//    repeated and released one by one), drop-downs, the keyboard taken by
//    another window, the close box, a lost display; every pointer event
//    reported with the buttons held, wherever it is; menu clicks and keys
//    tracked by the core's rules, as on the desktop; the window hidden
//  - the mouse capture, as a flag that tests read
//  - failures injected into the next GetDC, pixel format, context or swap call
// Missing:
//  - resizing, several screens; keys give no Alt press of their own
#pragma once

#include "core/backend.h"
#include "core/menu_tracking.h"
#include "core/native_objects.h"
#include "headless/egl_context.h"
#include "headless/headless_script.h"

#include <deque>
#include <set>
#include <vector>

namespace winlayer::headless {

class HeadlessWindow : public NativeWindow {
public:
    explicit HeadlessWindow(const NativeWindowParams& params) : params(params) {}
    NativeWindowParams params;
};

struct ScriptEvent {
    enum class Kind {
        LeftDown,
        LeftUp,
        RightDown,
        RightUp,
        Motion,
        Wheel,
        Key,
        KeyDown,
        KeyUp,
        OpenMenu,
        ChooseItem,
        MenuPress,
        MenuRelease,
        MenuMotion,
        FocusAway,
        Hide,
        Show,
        CloseBox,
        DestroyedElsewhere,
        LoseDisplay
    };
    Kind kind = Kind::Motion;
    int x = 0;
    int y = 0;
    int notches = 0;
    UINT key = 0;
    bool alt = false;
    int barIndex = 0;
    UINT commandId = 0;
    MenuHit hit;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    bool OpenDisplay() override { return true; }
    std::string DisplayFailure() const override { return "cannot open display \"headless\""; }

    NativeWindow* CreateNativeWindow(const NativeWindowParams& params) override;
    void ShowNativeWindow(NativeWindow* window) override;
    void DestroyNativeWindow(NativeWindow* window) override;
    void MenuChanged(NativeWindow* window) override;
    void CapturePointer(NativeWindow* window, bool captured) override;
    void PumpNativeEvents() override;
    // A pass that waits instead of presenting has ended: the next pass's input comes.
    void WaitForNativeEvents(std::chrono::milliseconds longest) override;
    bool HasDrawable(NativeWindow* window) override;
    std::vector<PIXELFORMATDESCRIPTOR> PixelFormats(NativeWindow* window) override;
    bool SetPixelFormat(NativeWindow* window, int format) override;
    NativeContext* CreateContext(NativeWindow* window, int pixelFormat) override;
    bool MakeCurrent(NativeWindow* window, NativeContext* context, int pixelFormat) override;
    bool ReleaseCurrent() override;
    bool DeleteContext(NativeContext* context) override;
    bool SwapBuffers(NativeWindow* window, NativeContext* current) override;

    // The script (headless_script.h).
    void Queue(const ScriptEvent& event) { passes_.back().push_back(event); }
    void EndPass() { passes_.emplace_back(); }
    void Inject(Failure failure) { failures_.insert(failure); }
    int PresentedFrames() const { return presentedFrames_; }
    bool PointerCaptured() const { return pointerCaptured_; }
    const Frame& LastFrame() const { return lastFrame_; }

    // The backend that headless_script.h talks to; null when none exists.
    static HeadlessBackend* Current();

private:
    bool Fails(Failure failure);  // once per injection
    void Deliver(const ScriptEvent& event);
    void MovePointerTo(HeadlessWindow& target, int x, int y);

    NativeObjects<HeadlessWindow> windows_;
    NativeObjects<EglContext> contexts_;
    EglDisplay& egl_ = EglDisplay::Shared();

    std::deque<std::vector<ScriptEvent>> passes_ = std::deque<std::vector<ScriptEvent>>(1);
    int deliveredPasses_ = 0;
    bool delivering_ = false;
    bool pointerKnown_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    WPARAM buttonsHeld_ = 0;  // MK_ flags, as a native system reports them
    // The drop-down that the user sees: the core's, and in the pass that
    // clicks a title, that title's, which the core opens as it takes the click.
    HMENU shownDropDown_ = nullptr;
    bool pointerCaptured_ = false;
    bool displayLost_ = false;
    std::multiset<Failure> failures_;

    int presentedFrames_ = 0;
    int waitedPasses_ = 0;  // passes that ended waiting for a message (WaitMessage)
    Frame lastFrame_;
};

}  // namespace winlayer::headless
