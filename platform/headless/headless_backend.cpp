/*
 * Plays the part of a window system without a screen: input comes from a script, and OpenGL draws
 * offscreen through EGL. The script is a queue of passes; PumpNativeEvents takes each one when it
 * is due, and Deliver turns its events into the core's notifications. SwapBuffers reads the drawn
 * frame into memory and counts it, and that count, together with the waits counted in
 * WaitForNativeEvents, makes the next pass due. Native windows and contexts are owned by the
 * backend's own lists, and the pointers the core passes in are looked up there before use. Chosen
 * calls can be made to fail once through Fails.
 */
#include "headless/headless_backend.h"

#include "core/menu_model.h"
#include "core/menu_tracking.h"
#include "core/notify.h"
#include "core/pc_keys.h"

#include <algorithm>

namespace winlayer {

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<headless::HeadlessBackend>(); }

namespace headless {
namespace {

// The backend constructed last, not owned here.
HeadlessBackend* current = nullptr;

// Meant for the four button events only; anything that is not a left button counts as the right
// one.
WPARAM ButtonFlag(ScriptEvent::Kind kind) {
    using Kind = ScriptEvent::Kind;
    return kind == Kind::LeftDown || kind == Kind::LeftUp ? MK_LBUTTON : MK_RBUTTON;
}

}  // namespace

HeadlessBackend::HeadlessBackend() { current = this; }

HeadlessBackend::~HeadlessBackend() {
    // The current context is released before any context is destroyed.
    egl_.MakeCurrent(nullptr, 0, 0, nullptr);
    for (auto& context : contexts_) egl_.Destroy(*context);
    // A newer backend may have taken the place meanwhile, and its pointer must stay.
    if (current == this) current = nullptr;
}

HeadlessBackend* HeadlessBackend::Current() { return current; }

// A requested failure is used up by the call that reports it, so the next attempt goes through.
// Callers test it after their lookups, so that a call which fails anyway does not consume it.
bool HeadlessBackend::Fails(Failure failure) {
    const auto found = failures_.find(failure);
    if (found == failures_.end()) return false;
    failures_.erase(found);
    return true;
}

NativeWindow* HeadlessBackend::CreateNativeWindow(const NativeWindowParams& params) {
    // The core reports the null as ERROR_NOT_ENOUGH_MEMORY and gives the window up.
    if (displayLost_) return nullptr;
    return windows_.Add(std::make_unique<HeadlessWindow>(params));
}

// There is no screen to put it on, and Deliver sends input to a window whether it was shown or
// not.
void HeadlessBackend::ShowNativeWindow(NativeWindow*) {}

void HeadlessBackend::DestroyNativeWindow(NativeWindow* window) { windows_.Take(window); }

// Follows the core's menu state, so that a later ChooseItem searches the drop-down that is open
// now.
void HeadlessBackend::MenuChanged(NativeWindow* window) {
    if (const HeadlessWindow* found = windows_.Find(window))
        shownDropDown_ = MenuTrackingOf(found->params.hwnd).dropDown;
}

bool HeadlessBackend::HasDrawable(NativeWindow* window) {
    return !displayLost_ && windows_.Find(window) != nullptr && !Fails(Failure::GetDC);
}

std::vector<PIXELFORMATDESCRIPTOR> HeadlessBackend::PixelFormats(NativeWindow* window) {
    if (windows_.Find(window) == nullptr || Fails(Failure::ChoosePixelFormat) || !egl_.Usable()) return {};
    return OfferedPixelFormats();
}

bool HeadlessBackend::SetPixelFormat(NativeWindow* window, int) {
    return windows_.Find(window) != nullptr && !Fails(Failure::SetPixelFormat) && egl_.Usable();
}

// The pixel format plays no part yet; MakeCurrent applies it when it sets up the framebuffer.
NativeContext* HeadlessBackend::CreateContext(NativeWindow* window, int) {
    if (windows_.Find(window) == nullptr || Fails(Failure::CreateContext)) return nullptr;
    std::unique_ptr<EglContext> context = egl_.CreateContext();
    return context ? contexts_.Add(std::move(context)) : nullptr;
}

bool HeadlessBackend::MakeCurrent(NativeWindow* window, NativeContext* context, int pixelFormat) {
    const HeadlessWindow* target = windows_.Find(window);
    EglContext* owned = contexts_.Find(context);
    if (target == nullptr || owned == nullptr || Fails(Failure::MakeCurrent)) return false;
    // Format numbers start at 1, so format 1 is element 0. The number must be one of those
    // offered: it is not checked here, and 0 would index far outside the list.
    const PIXELFORMATDESCRIPTOR& format = OfferedPixelFormats()[static_cast<size_t>(pixelFormat - 1)];
    return egl_.MakeCurrent(owned, target->params.clientWidth, target->params.clientHeight, &format);
}

bool HeadlessBackend::ReleaseCurrent() {
    // A requested failure stops before EGL is asked, so the context stays current then.
    return !Fails(Failure::ReleaseCurrent) && egl_.MakeCurrent(nullptr, 0, 0, nullptr);
}

bool HeadlessBackend::DeleteContext(NativeContext* context) {
    // Taking the context out of the list first means that a second deletion finds nothing and
    // returns false.
    const std::unique_ptr<EglContext> owned = contexts_.Take(context);
    if (!owned) return false;
    egl_.Destroy(*owned);
    return true;
}

bool HeadlessBackend::SwapBuffers(NativeWindow* window, NativeContext* current) {
    const EglContext* context = contexts_.Find(current);
    if (windows_.Find(window) == nullptr || context == nullptr || Fails(Failure::SwapBuffers)) return false;
    // Fails when the context is not the current one or its framebuffer is empty; such a swap does
    // not count as a frame and brings no new input.
    if (!context->ReadFramebuffer(lastFrame_.width, lastFrame_.height, lastFrame_.rgba)) return false;
    ++presentedFrames_;
    return true;
}

void HeadlessBackend::PumpNativeEvents() {
    // Delivering an event can run code that pumps again. The nested call returns at once, so the
    // events of a pass keep their order.
    if (delivering_) return;
    delivering_ = true;
    // Pass k waits for the k-th presented frame; pass 0 goes with the first pump.
    while (!passes_.empty() && (deliveredPasses_ == 0 || presentedFrames_ + waitedPasses_ >= deliveredPasses_)) {
        // Moved out of the queue before delivery, so the loop below does not depend on what
        // happens to the queue meanwhile.
        const std::vector<ScriptEvent> pass = std::move(passes_.front());
        passes_.pop_front();
        // At least one pass stays queued after a delivery; a single empty one is how
        // WaitForNativeEvents recognises the end of the script.
        if (passes_.empty()) passes_.emplace_back();
        // The first pump delivers pass 0 and makes this 1, so pass 1 needs one frame or one wait,
        // and pass 2 needs two in total. If several frames went by since the last pump, the loop
        // catches up on all the passes due. It ends because this count overtakes theirs.
        ++deliveredPasses_;
        for (const ScriptEvent& event : pass) Deliver(event);
    }
    delivering_ = false;
}

void HeadlessBackend::WaitForNativeEvents(std::chrono::milliseconds) {
    // A script that has no more input never sends a message: the program waits as for a user.
    if (passes_.size() == 1 && passes_.front().empty()) {
        // A short sleep keeps a program that waits in a loop from spinning; the time asked for is
        // not used.
        WaitFor(std::chrono::milliseconds(1));
        return;
    }
    // A program that waits without drawing presents no frames, so the wait counts as one and the
    // next pump can deliver the next pass.
    ++waitedPasses_;
}

void HeadlessBackend::MovePointerTo(HeadlessWindow& target, int x, int y) {
    // A repeated position is no motion. When the position is unknown, even the old coordinates are
    // reported.
    if (pointerKnown_ && pointerX_ == x && pointerY_ == y) return;
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
    NotifyPointerMotion(target.params.hwnd, x, y, buttonsHeld_);
}

void HeadlessBackend::CapturePointer(NativeWindow* window, bool captured) {
    if (windows_.Find(window) != nullptr) pointerCaptured_ = captured;
}

void HeadlessBackend::Deliver(const ScriptEvent& event) {
    using Kind = ScriptEvent::Kind;
    // The events are dropped, not kept for later: their pass has already left the queue.
    if (displayLost_ || windows_.empty()) return;
    // Input goes to the newest window, the program's one.
    HeadlessWindow& target = windows_.newest();
    const HWND hwnd = target.params.hwnd;
    switch (event.kind) {
    case Kind::LeftDown:
    case Kind::LeftUp:
    case Kind::RightDown:
    case Kind::RightUp:
    case Kind::Motion: {
        // Every pointer event goes to the core, wherever the pointer is; the
        // pointer first moves to where the button changes.
        MovePointerTo(target, event.x, event.y);
        if (event.kind == Kind::Motion) return;
        const bool left = event.kind == Kind::LeftDown || event.kind == Kind::LeftUp;
        const bool pressed = event.kind == Kind::LeftDown || event.kind == Kind::RightDown;
        // The core gets the buttons held before the change. If the right button goes down while
        // the left is held, it is told MK_LBUTTON, and buttonsHeld_ becomes MK_LBUTTON |
        // MK_RBUTTON.
        const WPARAM before = buttonsHeld_;
        buttonsHeld_ = pressed ? before | ButtonFlag(event.kind) : before & ~ButtonFlag(event.kind);
        NotifyButton(hwnd, left ? MouseButton::Left : MouseButton::Right, pressed, event.x, event.y, before);
        return;
    }
    case Kind::Wheel:
        // Without a known position the wheel turns at 0, 0.
        NotifyWheel(hwnd, event.notches, pointerKnown_ ? pointerX_ : 0, pointerKnown_ ? pointerY_ : 0);
        return;
    case Kind::Key:
        NotifyKey(hwnd, event.key, ScanCodeOfVirtualKey(event.key), true, event.alt);
        NotifyKey(hwnd, event.key, ScanCodeOfVirtualKey(event.key), false, event.alt);
        return;
    case Kind::KeyDown: NotifyKey(hwnd, event.key, ScanCodeOfVirtualKey(event.key), true, event.alt); return;
    case Kind::KeyUp: NotifyKey(hwnd, event.key, ScanCodeOfVirtualKey(event.key), false, event.alt); return;
    case Kind::OpenMenu: {
        const MenuHit title{MenuHit::Kind::Title, event.barIndex};
        // Set before the click is reported, so a ChooseItem later in the same pass has a drop-down
        // to search.
        shownDropDown_ = GetSubMenu(target.params.menuBar, event.barIndex);
        NotifyMenuPointer(hwnd, MenuPointer::Press, MouseButton::Left, title);
        NotifyMenuPointer(hwnd, MenuPointer::Release, MouseButton::Left, title);
        return;
    }
    case Kind::ChooseItem: {
        // A click on the item of the drop-down shown that has this command.
        const std::vector<MenuItemView> items = MenuItems(shownDropDown_);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Separators and items that open a submenu cannot be chosen by command. The first
            // match is clicked; if there is none, the event does nothing.
            if (items[i].separator || items[i].popup != nullptr || items[i].commandId != event.commandId) continue;
            const MenuHit item{MenuHit::Kind::Item, static_cast<int>(i)};
            NotifyMenuPointer(hwnd, MenuPointer::Motion, MouseButton::Left, item);
            NotifyMenuPointer(hwnd, MenuPointer::Press, MouseButton::Left, item);
            NotifyMenuPointer(hwnd, MenuPointer::Release, MouseButton::Left, item);
            return;
        }
        return;
    }
    case Kind::MenuPress:
    case Kind::MenuRelease:
    case Kind::MenuMotion: {
        const MenuPointer what = event.kind == Kind::MenuPress     ? MenuPointer::Press
                                 : event.kind == Kind::MenuRelease ? MenuPointer::Release
                                                                   : MenuPointer::Motion;
        // Menu events always use the left button, and it is tracked here so that later motion in
        // the client area reports it correctly.
        if (what == MenuPointer::Press) buttonsHeld_ |= MK_LBUTTON;
        if (what == MenuPointer::Release) buttonsHeld_ &= ~static_cast<WPARAM>(MK_LBUTTON);
        if (what == MenuPointer::Press && event.hit.kind == MenuHit::Kind::Title)
            shownDropDown_ = GetSubMenu(target.params.menuBar, event.hit.index);
        // The pointer has left the client area for the menu.
        pointerKnown_ = false;
        NotifyMenuPointer(hwnd, what, MouseButton::Left, event.hit);
        return;
    }
    case Kind::FocusAway: NotifyFocusLost(hwnd); return;
    case Kind::Hide: NotifyHidden(hwnd); return;
    case Kind::Show: NotifyShown(hwnd); return;
    case Kind::CloseBox: NotifyCloseRequested(hwnd); return;
    case Kind::DestroyedElsewhere: NotifyDestroyed(hwnd); return;
    case Kind::LoseDisplay:
        // Set before the core is told, so that anything it asks for in response already finds the
        // display gone.
        displayLost_ = true;
        NotifyDisplayLost();
        return;
    }
}

}  // namespace headless
}  // namespace winlayer
