/*
 * Collects injected input under a lock and publishes it once per frame. The Inject calls append to
 * queues; BeginFrame takes them over, then replays the frame's pointer events to update which
 * fingers are down and where. Queries read that published state without the lock, so they must not
 * overlap BeginFrame.
 */
#include "engine/core/Input.h"

#include <array>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct InputState {
    std::mutex mutex;  // the window thread and tests may inject while a frame runs
    std::vector<PointerEvent> queued, frame;
    std::vector<ScrollEvent> queuedScrolls, frameScrolls;
    std::map<int, Vec2> down;
    std::vector<std::pair<Key, bool>> queuedKeys;
    std::array<bool, KeyCount> keys{};
    Vec2 screen{1920, 1080};
};
InputState& I() {
    static InputState s;
    return s;
}
} // namespace

void Input::Inject(const PointerEvent& e) {
    std::lock_guard lock(I().mutex);
    I().queued.push_back(e);
}

void Input::InjectScroll(const ScrollEvent& e) {
    std::lock_guard lock(I().mutex);
    I().queuedScrolls.push_back(e);
}

void Input::InjectKey(Key key, bool down) {
    std::lock_guard lock(I().mutex);
    I().queuedKeys.emplace_back(key, down);
}

bool Input::IsKeyDown(Key key) {
    const auto i = std::size_t(key);
    // The unsigned cast turns a negative key into a huge index, so one comparison rejects both
    // ends.
    return i < KeyCount && I().keys[i];
}

const std::vector<ScrollEvent>& Input::FrameScrolls() { return I().frameScrolls; }

void Input::Tap(Vec2 screen, int fingerId) {
    Inject({fingerId, PointerPhase::Down, screen});
    Inject({fingerId, PointerPhase::Up, screen});
}

const std::vector<PointerEvent>& Input::FrameEvents() { return I().frame; }

bool Input::IsDown(int fingerId) { return I().down.contains(fingerId); }

Vec2 Input::Position(int fingerId) {
    auto it = I().down.find(fingerId);
    // A finger that is not down gives a default Vec2; IsDown tells the two cases apart.
    return it == I().down.end() ? Vec2{} : it->second;
}

std::vector<int> Input::FingersDown() {
    std::vector<int> out;
    for (auto& [id, p] : I().down) out.push_back(id);
    return out;
}

Vec2 Input::screenSize() { return I().screen; }
void Input::SetScreenSize(Vec2 size) { I().screen = size; }

void Input::BeginFrame() {
    auto& s = I();
    std::lock_guard lock(s.mutex);
    // Swapped, so both lists keep their room and a steady frame allocates nothing.
    s.frame.swap(s.queued);
    // After the swap this list holds the previous frame's events, which would be delivered again
    // if kept.
    s.queued.clear();
    s.frameScrolls.swap(s.queuedScrolls);
    s.queuedScrolls.clear();
    // Applied in order, so the last change wins: a press and release queued together leave the key
    // up.
    for (auto [key, down] : s.queuedKeys)
        if (std::size_t(key) < KeyCount) s.keys[std::size_t(key)] = down;
    s.queuedKeys.clear();
    for (auto& e : s.frame) {
        // A Down and Up in the same frame add and erase the finger, so only FrameEvents shows that
        // tap.
        if (e.phase == PointerPhase::Down || e.phase == PointerPhase::Move) s.down[e.fingerId] = e.position;
        else s.down.erase(e.fingerId);
    }
}

void Input::Reset() {
    auto& s = I();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
    s.frame.clear();
    s.queuedScrolls.clear();
    s.frameScrolls.clear();
    s.down.clear();
    s.queuedKeys.clear();
    s.keys = {};
    s.screen = {1920, 1080};
}

} // namespace engine
