#pragma once
// Pointer and key input: the window turns mouse, touch and key presses into these events,
// headless runs and tests inject them.
// Positions are screen pixels with y down, as the window reports them.
#include <functional>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int fingerId = 0;  // the mouse is finger 0; touch fingers count from 1
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;     // screen pixels, origin top-left
};

// The keys the game reads: the arrow keys.
enum class Key { Left, Right, Up, Down };
inline constexpr int KeyCount = 4;

// A turn of the mouse wheel over a point: `delta` in wheel steps, y up (away from the player).
struct ScrollEvent {
    Vec2 position;  // screen pixels, origin top-left
    Vec2 delta;
};

class Input {
public:
    // Queued for the next frame's input phase.
    static void Inject(const PointerEvent& e);
    static void Tap(Vec2 screen, int fingerId = 0);  // down then up in one frame

    static void InjectScroll(const ScrollEvent& e);
    // A key pressed or released, queued for the next frame's input phase like the pointer.
    static void InjectKey(Key key, bool down);
    // Whether the key is held, as of this frame's input phase.
    static bool IsKeyDown(Key key);

    // The events of this frame (valid during and after the input phase).
    static const std::vector<PointerEvent>& FrameEvents();
    static const std::vector<ScrollEvent>& FrameScrolls();
    // Fingers currently down and their last positions.
    static bool IsDown(int fingerId);
    static Vec2 Position(int fingerId);
    static std::vector<int> FingersDown();

    static Vec2 screenSize();
    static void SetScreenSize(Vec2 size);

    // World side: moves the queue into this frame's events.
    static void BeginFrame();
    static void Reset();
};

} // namespace engine
