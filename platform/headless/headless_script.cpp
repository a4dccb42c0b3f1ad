// headless_script.h: the script and the frames of the active headless backend.
#include "headless/headless_script.h"

#include "core/layer_state.h"
#include "headless/headless_backend.h"

namespace winlayer::headless {
namespace {

// Looks the backend up at the moment of the call, so with none installed the event is dropped
// without a word. Fields that a kind doesn't use keep ScriptEvent's defaults.
void Queue(ScriptEvent::Kind kind, int x = 0, int y = 0) {
    ScriptEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->Queue(event);
}

// Alt travels inside each key event as a flag, not as a key press of its own, so a script states
// it again for the release.
void QueueKey(ScriptEvent::Kind kind, UINT virtualKey, bool altHeld) {
    ScriptEvent event;
    event.kind = kind;
    event.key = virtualKey;
    event.alt = altHeld;
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->Queue(event);
}

// The hit is copied into the event, so the caller's object need not last until the pass is
// delivered.
void QueueMenu(ScriptEvent::Kind kind, const MenuHit& hit) {
    ScriptEvent event;
    event.kind = kind;
    event.hit = hit;
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->Queue(event);
}

}  // namespace

void Activate() { InstallBackend(CreateHeadlessBackend()); }

void LeftDown(int x, int y) { Queue(ScriptEvent::Kind::LeftDown, x, y); }
void LeftUp(int x, int y) { Queue(ScriptEvent::Kind::LeftUp, x, y); }
void RightDown(int x, int y) { Queue(ScriptEvent::Kind::RightDown, x, y); }
void RightUp(int x, int y) { Queue(ScriptEvent::Kind::RightUp, x, y); }
void PointerMotion(int x, int y) { Queue(ScriptEvent::Kind::Motion, x, y); }

// The sign of the count passes through unchanged. The event's x and y stay 0, since a wheel turn
// is scripted without a position.
void Wheel(int notches) {
    ScriptEvent event;
    event.kind = ScriptEvent::Kind::Wheel;
    event.notches = notches;
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->Queue(event);
}

void Key(UINT virtualKey, bool altHeld) { QueueKey(ScriptEvent::Kind::Key, virtualKey, altHeld); }
void KeyDown(UINT virtualKey, bool altHeld) { QueueKey(ScriptEvent::Kind::KeyDown, virtualKey, altHeld); }
void KeyUp(UINT virtualKey, bool altHeld) { QueueKey(ScriptEvent::Kind::KeyUp, virtualKey, altHeld); }

void OpenMenu(int barIndex) {
    ScriptEvent event;
    event.kind = ScriptEvent::Kind::OpenMenu;
    event.barIndex = barIndex;
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->Queue(event);
}

void ChooseMenuItem(UINT commandId) {
    ScriptEvent event;
    event.kind = ScriptEvent::Kind::ChooseItem;
    event.commandId = commandId;
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->Queue(event);
}

void MenuPress(const MenuHit& hit) { QueueMenu(ScriptEvent::Kind::MenuPress, hit); }
void MenuRelease(const MenuHit& hit) { QueueMenu(ScriptEvent::Kind::MenuRelease, hit); }
void MenuMotion(const MenuHit& hit) { QueueMenu(ScriptEvent::Kind::MenuMotion, hit); }

void FocusAway() { Queue(ScriptEvent::Kind::FocusAway); }
void Hide() { Queue(ScriptEvent::Kind::Hide); }
void Show() { Queue(ScriptEvent::Kind::Show); }
void CloseBox() { Queue(ScriptEvent::Kind::CloseBox); }
void DestroyedElsewhere() { Queue(ScriptEvent::Kind::DestroyedElsewhere); }
void LoseDisplay() { Queue(ScriptEvent::Kind::LoseDisplay); }

// Opens a new empty pass at the back of the queue, where later events go. Two calls in a row
// therefore leave a pass without input between them.
void EndPass() {
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->EndPass();
}

void InjectFailure(Failure failure) {
    if (HeadlessBackend* backend = HeadlessBackend::Current()) backend->Inject(failure);
}

// The clock lives in the layer's state, not in the backend, so this works without a headless
// backend. A second call starts again from 0.
void UseFakeClock() {
    LayerState& layer = Layer();
    layer.fakeClock = true;
    layer.fakeClockMilliseconds = 0;
}

DWORD FakeClockMilliseconds() { return Layer().fakeClockMilliseconds; }

// A position outside the frame gives 0, which is also the value of a transparent black pixel. An
// empty frame has width 0, so it takes this path for every position.
std::uint32_t Frame::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Widened to size_t before multiplying, so that the offset is not computed in int. With width
    // 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p =
        rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // The bytes are widened to unsigned first: a plain byte promotes to int, and shifting 0x80 or
    // more by 24 would reach its sign bit. Bytes 11 22 33 FF give 0x112233FF.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

int PresentedFrameCount() {
    const HeadlessBackend* backend = HeadlessBackend::Current();
    return backend != nullptr ? backend->PresentedFrames() : 0;
}

bool PointerCaptured() {
    const HeadlessBackend* backend = HeadlessBackend::Current();
    return backend != nullptr && backend->PointerCaptured();
}

// Returns a copy, which later swaps leave alone. Without a backend it is an empty frame.
Frame LastPresentedFrame() {
    const HeadlessBackend* backend = HeadlessBackend::Current();
    return backend != nullptr ? backend->LastFrame() : Frame();
}

}  // namespace winlayer::headless
