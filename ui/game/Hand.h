#pragma once
// The pointing hand that shows where a bot taps in the table minigames: it slides in from the
// bot's corner, presses, and the minigame's callback runs at the moment of the press; then it
// slides back and hides. It is the one animation of the user interface that follows the game's
// time scale, so it stands still while a minigame is paused.
//
// A tap may name its owner (the level that asked for it): once the owner is gone the tap stops
// and its callback never runs, so a stale tap cannot reach a destroyed level.
#include <functional>
#include <memory>
#include <vector>

#include "core/Players.h"
#include "core/Singleton.h"
#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI {

class Hand : public Framework::Singleton<Hand> {
public:
    using Players = General::Enums::Players;
    static constexpr const char* TemplateKey = "ui/hand";

    // Designer-set.
    engine::Ref<engine::ui::RectTransform> parentRT;  // the space the hand moves in; unset: its parent's rectangle
    engine::Ref<engine::ui::RectTransform> mainRT;    // moved and turned; unset: the hand's own rectangle
    engine::Ref<engine::ui::RectTransform> handRT;    // the picture scaled by the press; unset: the first child
    float duration = 0.25f;                           // move in, and move out
    float hold = 0.1f;                                // rest on the target before the callback
    float distance = 50;                              // start offset from the target on each axis
    engine::Vec3 scale{1, 0.9f, 1};                   // the picture's scale while pressing

    engine::ui::RectTransform* ParentRT();
    engine::ui::RectTransform* MainRT();
    engine::ui::RectTransform* HandRT();
    // The game camera; see GameCamera::Find.
    engine::Camera* GC();

    // Taps a point of the game world for `player`.
    void PlayerClick(engine::Vec2 point, Players player, std::function<void()> callback,
                     engine::Object* owner = nullptr);
    // Taps the seat's fixed point of the screen.
    void PlayerClick(Players player, std::function<void()> callback, engine::Object* owner = nullptr);
    // As the world form, after `delay`: the callback runs at max(delay, duration) + hold.
    void PlayerClick(float delay, engine::Vec2 point, Players player, std::function<void()> callback,
                     engine::Object* owner = nullptr);

    // From the start of a tap to its callback.
    float Duration() const { return duration + hold; }

    // Pauses and hides, or shows and resumes, the running taps. Asking twice for the same state
    // does nothing, and so does asking with no tap running.
    void Pause(bool pause);
    bool IsPaused() const { return _paused; }
    // Ends every tap without its callback and hides the hand.
    void Stop();
    // A tap is under way (paused ones too).
    bool IsTapping() const;

    // The seat's corner: the hand's turn, its start offset from the target (in units of
    // `distance`) and the seat's fixed point as a fraction of the screen, y down.
    struct SeatGeometry {
        bool turns = false;  // a value outside the four seats leaves the hand's turn as it is
        float rotation = 0;
        engine::Vec2 offset{};
        engine::Vec2 screenPoint{0.5f, 0.5f};
    };
    static SeatGeometry GeometryOf(int player);

    void Awake() override;
    void Update() override;

    // Builds the hand's object tree under `parent` (the template of TemplateKey).
    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    struct Tap {
        engine::Sequence sequence;
        engine::Ref<engine::Object> owner;
        bool owned = false;
        bool shown = false;  // the hand is on screen for it (a tap without a target is not)
        std::shared_ptr<bool> finished;
        bool OwnerGone() const { return owned && !owner.IsLive(); }
        bool Running() const;
    };

    // Where a world or screen point lies in the parent's space; false when it cannot be placed.
    bool WorldToLocal(engine::Vec2 world, engine::Vec2& local);
    bool ScreenToLocal(engine::Vec2 screen, engine::Vec2& local);
    void Begin(float delay, bool placed, engine::Vec2 target, Players player, std::function<void()> callback,
               engine::Object* owner);
    void Prune();
    void HideIfIdle();

    std::vector<Tap> _taps;
    engine::Ref<engine::Camera> _gameCamera;
    bool _paused = false;
};

} // namespace Quorrel::Frolix::UI
