#pragma once
// The sheet of water that covers page changes and pauses: a full-screen UI panel that slides in
// from a side or rises from the bottom, and slides or sinks away again.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class RectTransform;
}

namespace Quorrel::Frolix::General::Common {

class WaterManager : public Framework::Singleton<WaterManager> {
public:
    enum class Move : int { None = -1, LeftToRight = 0, RightToLeft = 1, BottomToUp = 2, UpToBottom = 3 };

    struct TransitionInfo {
        Move animationMove = Move::None;
        float animationDuration = 0;
        float animationDelay = 0;
        engine::Ease animationEase = engine::Ease::Linear;
        engine::Event<> onStartEvent;
        engine::Event<> onCompleteEvent;
    };

    // Designer-set.
    engine::Ref<engine::ui::RectTransform> rectTransform;  // the panel; the first rect of the hierarchy when unset
    engine::Ref<engine::ui::RectTransform> rectLeft;       // leading vertical edge: its width lengthens side moves
    engine::Ref<engine::ui::RectTransform> rectTop;        // top edge: its height lengthens vertical moves
    std::vector<TransitionInfo> transitions;               // searched in order

    // Plays a move; `immediate` puts the panel at the move's end at once.
    void MoveWater(Move move, bool immediate);
    // Shows or hides the menu backdrop behind the water, when a menu is loaded.
    void BackGroundActive(bool active);
    engine::ui::RectTransform* RT();

    Move Last() const { return _last; }
    bool IsMoving() const { return _tween.IsActive(); }

    // Where a move starts and ends on its axis, for a panel of `size` with edges `left` wide
    // and `top` high; x for the side moves, y for the vertical ones.
    struct Span {
        bool horizontal = true;
        float from = 0, to = 0;
    };
    static Span SpanOf(Move move, engine::Vec2 size, float left, float top);

private:
    static void PlayFlip();
    engine::Tween _tween;
    Move _last = Move::None;
};

} // namespace Quorrel::Frolix::General::Common
