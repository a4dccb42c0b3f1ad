#include "headless/headless_backend.h"

#include "core/menu_model.h"
#include "core/menu_tracking.h"
#include "core/notify.h"

#include <algorithm>

namespace winlayer {

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<headless::HeadlessBackend>(); }

namespace headless {
namespace {

HeadlessBackend* current = nullptr;

// PC scan codes (set 1) of the keys a script presses; the desktop backend
// reports the same codes (X key code - 8).
UINT ScanCode(UINT virtualKey) {
    static const UINT letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (virtualKey >= 'A' && virtualKey <= 'Z') return letters[virtualKey - 'A'];
    if (virtualKey >= '1' && virtualKey <= '9') return 0x02 + (virtualKey - '1');
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10) return 0x3B + (virtualKey - VK_F1);
    switch (virtualKey) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_SPACE: return 0x39;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    default: return 0;
    }
}

WPARAM ButtonFlag(ScriptEvent::Kind kind) {
    using Kind = ScriptEvent::Kind;
    return kind == Kind::LeftDown || kind == Kind::LeftUp ? MK_LBUTTON : MK_RBUTTON;
}

}  // namespace

HeadlessBackend::HeadlessBackend() { current = this; }

HeadlessBackend::~HeadlessBackend() {
    egl_.MakeCurrent(nullptr, 0, 0, nullptr);
    for (auto& context : contexts_) egl_.Destroy(*context);
    if (current == this) current = nullptr;
}

HeadlessBackend* HeadlessBackend::Current() { return current; }

HeadlessWindow* HeadlessBackend::Find(NativeWindow* window) const {
    for (const auto& owned : windows_)
        if (owned.get() == window) return owned.get();
    return nullptr;
}

bool HeadlessBackend::Fails(Failure failure) {
    const auto found = failures_.find(failure);
    if (found == failures_.end()) return false;
    failures_.erase(found);
    return true;
}

NativeWindow* HeadlessBackend::CreateNativeWindow(const NativeWindowParams& params) {
    if (displayLost_) return nullptr;
    windows_.push_back(std::make_unique<HeadlessWindow>(params));
    return windows_.back().get();
}

void HeadlessBackend::ShowNativeWindow(NativeWindow*) {}

void HeadlessBackend::DestroyNativeWindow(NativeWindow* window) {
    if (currentWindow_ == window) currentWindow_ = nullptr;
    windows_.erase(
        std::remove_if(windows_.begin(), windows_.end(), [window](const auto& owned) { return owned.get() == window; }),
        windows_.end());
}

void HeadlessBackend::MenuChanged(NativeWindow* window) {
    if (const HeadlessWindow* found = Find(window)) shownDropDown_ = MenuTrackingOf(found->params.hwnd).dropDown;
}

bool HeadlessBackend::HasDrawable(NativeWindow* window) {
    return !displayLost_ && Find(window) != nullptr && !Fails(Failure::GetDC);
}

std::vector<PIXELFORMATDESCRIPTOR> HeadlessBackend::PixelFormats(NativeWindow* window) {
    if (Find(window) == nullptr || Fails(Failure::ChoosePixelFormat) || !egl_.Usable()) return {};
    return OfferedPixelFormats();
}

bool HeadlessBackend::SetPixelFormat(NativeWindow* window, int format) {
    HeadlessWindow* found = Find(window);
    if (found == nullptr || Fails(Failure::SetPixelFormat) || !egl_.Usable()) return false;
    found->pixelFormat = format;
    return true;
}

NativeContext* HeadlessBackend::CreateContext(NativeWindow* window) {
    const HeadlessWindow* found = Find(window);
    if (found == nullptr || found->pixelFormat == 0 || Fails(Failure::CreateContext)) return nullptr;
    std::unique_ptr<EglContext> context = egl_.CreateContext();
    if (!context) return nullptr;
    contexts_.push_back(std::move(context));
    return contexts_.back().get();
}

bool HeadlessBackend::MakeCurrent(NativeWindow* window, NativeContext* context) {
    if (context == nullptr) {
        if (Fails(Failure::ReleaseCurrent) || !egl_.MakeCurrent(nullptr, 0, 0, nullptr)) return false;
        current_ = nullptr;
        currentWindow_ = nullptr;
        return true;
    }
    HeadlessWindow* target = Find(window);
    const auto owned = std::find_if(contexts_.begin(), contexts_.end(),
                                    [context](const auto& candidate) { return candidate.get() == context; });
    if (target == nullptr || target->pixelFormat == 0 || owned == contexts_.end() || Fails(Failure::MakeCurrent))
        return false;
    const PIXELFORMATDESCRIPTOR& format = OfferedPixelFormats()[static_cast<size_t>(target->pixelFormat - 1)];
    if (!egl_.MakeCurrent(owned->get(), target->params.clientWidth, target->params.clientHeight, &format)) {
        egl_.MakeCurrent(nullptr, 0, 0, nullptr);
        current_ = nullptr;
        currentWindow_ = nullptr;
        return false;
    }
    current_ = owned->get();
    currentWindow_ = target;
    return true;
}

bool HeadlessBackend::DeleteContext(NativeContext* context) {
    const auto owned = std::find_if(contexts_.begin(), contexts_.end(),
                                    [context](const auto& candidate) { return candidate.get() == context; });
    if (owned == contexts_.end()) return false;
    if (current_ == owned->get()) MakeCurrent(nullptr, nullptr);
    egl_.Destroy(**owned);
    contexts_.erase(owned);
    return true;
}

bool HeadlessBackend::SwapBuffers(NativeWindow* window) {
    if (current_ == nullptr || currentWindow_ == nullptr || currentWindow_ != window || Fails(Failure::SwapBuffers))
        return false;
    if (!current_->ReadFramebuffer(lastFrame_.width, lastFrame_.height, lastFrame_.rgba)) return false;
    ++presentedFrames_;
    return true;
}

void HeadlessBackend::PumpNativeEvents() {
    if (delivering_) return;
    delivering_ = true;
    // Pass k waits for the k-th presented frame; pass 0 goes with the first pump.
    while (!passes_.empty() && (deliveredPasses_ == 0 || presentedFrames_ >= deliveredPasses_)) {
        const std::vector<ScriptEvent> pass = std::move(passes_.front());
        passes_.pop_front();
        if (passes_.empty()) passes_.emplace_back();
        ++deliveredPasses_;
        for (const ScriptEvent& event : pass) Deliver(event);
    }
    delivering_ = false;
}

void HeadlessBackend::MovePointerTo(HeadlessWindow& target, int x, int y) {
    if (pointerKnown_ && pointerX_ == x && pointerY_ == y) return;
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
    NotifyPointerMotion(target.params.hwnd, x, y, buttonsHeld_);
}

void HeadlessBackend::CapturePointer(NativeWindow* window, bool captured) {
    if (Find(window) != nullptr) pointerCaptured_ = captured;
}

void HeadlessBackend::Deliver(const ScriptEvent& event) {
    using Kind = ScriptEvent::Kind;
    if (displayLost_ || windows_.empty()) return;
    // Input goes to the newest window, the program's one.
    HeadlessWindow& target = *windows_.back();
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
        const WPARAM before = buttonsHeld_;
        buttonsHeld_ = pressed ? before | ButtonFlag(event.kind) : before & ~ButtonFlag(event.kind);
        NotifyButton(hwnd, left ? MouseButton::Left : MouseButton::Right, pressed, event.x, event.y, before);
        return;
    }
    case Kind::Wheel: {
        POINT screen = {pointerKnown_ ? pointerX_ : 0, pointerKnown_ ? pointerY_ : 0};
        ClientToScreen(hwnd, &screen);
        NotifyWheel(hwnd, event.notches, screen.x, screen.y);
        return;
    }
    case Kind::Key:
        NotifyKey(hwnd, event.key, ScanCode(event.key), true, false, event.alt);
        NotifyKey(hwnd, event.key, ScanCode(event.key), false, false, event.alt);
        return;
    case Kind::KeyDown: NotifyKey(hwnd, event.key, ScanCode(event.key), true, event.repeat, event.alt); return;
    case Kind::KeyUp: NotifyKey(hwnd, event.key, ScanCode(event.key), false, false, event.alt); return;
    case Kind::OpenMenu: {
        const MenuHit title{MenuHit::Kind::Title, event.barIndex};
        shownDropDown_ = GetSubMenu(target.params.menuBar, event.barIndex);
        NotifyMenuPointer(hwnd, MenuPointer::Press, MouseButton::Left, title);
        NotifyMenuPointer(hwnd, MenuPointer::Release, MouseButton::Left, title);
        return;
    }
    case Kind::ChooseItem: {
        // A click on the item of the drop-down shown that has this command.
        const std::vector<MenuItemView> items = MenuItems(shownDropDown_);
        for (std::size_t i = 0; i < items.size(); ++i) {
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
    case Kind::CloseBox: NotifyCloseRequested(hwnd); return;
    case Kind::LoseDisplay:
        displayLost_ = true;
        NotifyDisplayLost();
        return;
    }
}

}  // namespace headless
}  // namespace winlayer
