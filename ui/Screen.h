#pragma once
// Base of every full-screen page. A screen is a set of animated parts (Screen::Transition):
// showing it brings its parts in with each part's animation (fade, swipe or move), hiding it
// takes them out and switches the screen's object off once the last one has left.
//
// The part operations (SetVisibility, TransitionShow, TransitionHide) are static and public:
// the in-game layer and the minigames animate their own parts with them. Every animation here
// runs on unscaled time, so screens keep moving while a minigame is paused.
#include <memory>
#include <string>
#include <vector>

#include "core/water/WaterManager.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIPart.h"

namespace Quorrel::Frolix::UI::Screens {

class Screen : public engine::Behaviour {
public:
    struct TransitionInfo {
        enum class Type : int { None = 0, Fade = 1, Swipe = 2, Move = 3 };
        // The way a swiping part travels, both when it comes in and when it leaves.
        enum class Move : int { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

        Type animationType = Type::None;
        Move animationMove = Move::None;
        engine::Vec2 animationMoveFrom{};  // anchored start of a Move
        engine::Vec2 animationMoveTo{};    // anchored end of a Move
        float animationDelay = 0;          // seconds
        float animationDuration = 0;       // seconds
        engine::Ease animationEase = engine::Ease::OutQuad;
    };

    // One animated part. Copies of a Transition are the same part: they share its state, so a
    // record kept in a list and the copy a running animation holds agree on it.
    // One animated part (its object and components: UIPart). Copies of a Transition are the
    // same part: they share its state, so a record kept in a list and the copy a running
    // animation holds agree on it.
    struct Transition : UIPart {
        enum class State : int { None = 0, Hidden = 1, Hiding = 2, Shown = 3, Showing = 4 };

        TransitionInfo showInfo;
        TransitionInfo hideInfo;

        Transition() = default;
        explicit Transition(engine::GameObject* part);
        Transition(engine::GameObject* part, const TransitionInfo& show, const TransitionInfo& hide);

        State state() const { return *_state; }
        void SetState(State s) { *_state = s; }

        // Either kind is Fade: alpha, interactivity and pointer blocking follow the visibility.
        bool UsesFade() const {
            return showInfo.animationType == TransitionInfo::Type::Fade ||
                   hideInfo.animationType == TransitionInfo::Type::Fade;
        }

    private:
        std::shared_ptr<State> _state = std::make_shared<State>(State::None);
    };

    // Designer-set, in the order the builders set them.
    std::string id;
    bool useSafeArea = false;
    std::vector<engine::Ref<engine::ui::RectTransform>> childSafeArea;  // empty: the screen's own rect
    std::vector<Transition> transitions;
    General::Common::WaterManager::Move waterMove = General::Common::WaterManager::Move::None;

    const std::string& Id() const { return id; }

    // Called once by the screen manager right after the screen's object was made.
    virtual void Initialize();
    virtual void Show(bool immediate);
    virtual void Hide(bool immediate);

    // Puts a part at once into its visible or invisible resting state.
    static void SetVisibility(Transition& transition, bool isVisible);
    // Starts bringing a part in; the caller joins the animation into a sequence or lets it play.
    static engine::Tween TransitionShow(Transition& transition);
    // Starts taking a part out; the kind of animation is that of the show settings.
    static engine::Tween TransitionHide(Transition& transition);

    // The animated hide whose end will switch this screen off, while it runs.
    bool IsHiding() const { return _hideSequence.IsActive(); }

protected:
    engine::ui::RectTransform* RT() const { return gameObject().transformAs<engine::ui::RectTransform>(); }
    // Fits a rectangle between the horizontal safe-area edges, full height.
    static void ApplySafeArea(engine::ui::RectTransform& target);

private:
    static engine::Tween Animate(Transition& transition, const TransitionInfo& info, bool appearing);

    engine::Sequence _showSequence;
    engine::Sequence _hideSequence;
};

} // namespace Quorrel::Frolix::UI::Screens
