#pragma once
// The invisible touch surface of the in-game screen through which the table minigames get taps
// on their board: each pointer-down and each tap on it becomes a point of the game world, handed
// to whoever subscribed. The minigame decides when it is live, over which area and for which
// event; the in-game screen owns exactly one.
#include <vector>

#include "core/Players.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventCamera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Quorrel::Frolix::UI {

class TouchPanel : public engine::ui::UIBehaviour,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerClickHandler {
public:
    using Players = General::Enums::Players;

    // The part of the screen one seat owns: anchors as fractions of the parent, and a pivot.
    struct PlayerRect {
        Players player = Players::Blue;
        engine::Vec2 min{};
        engine::Vec2 max{1, 1};
        engine::Vec2 pivot{0.5f, 0.5f};
    };

    // Designer-set.
    engine::Ref<engine::ui::RectTransform> rectTransform;  // taken from the panel's object when unset
    engine::Ref<engine::ui::Graphic> graphic;              // its raycast switch is the panel's input
    std::vector<PlayerRect> data;

    engine::Event<engine::Vec2> OnTouchDown;   // world point of each pointer-down
    engine::Event<engine::Vec2> OnTouchClick;  // world point of each tap

    engine::ui::RectTransform* RT();
    // The game camera; see GameCamera::Find.
    engine::Camera* GC();

    // Input on, stretched over the whole parent.
    void SetFullRect();
    // Input on over the first area listed for the seat; a seat without one changes nothing.
    void SetPlayerRect(Players player);
    // Input off; subscribers stay.
    void SetDisabled();
    // Drops every subscriber; input keeps its state.
    void Clear();
    // True while the panel takes touches.
    bool IsInputOn() const;

    // The screen rectangle of `rt` in pixels, origin top-left and y down like pointer input;
    // `cutDecimals` truncates each corner toward zero first.
    static engine::Rect RectTransformToScreenSpace(const engine::ui::RectTransform& rt, engine::ui::CameraRef cam,
                                                  bool cutDecimals);

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    engine::ui::Graphic* Target();
    void SetInput(bool on);
    // The screen point as a world point on the panel's plane, through the game camera.
    bool ToWorld(engine::Vec2 screen, engine::Vec2& world);

    engine::Ref<engine::Camera> _gameCamera;
};

} // namespace Quorrel::Frolix::UI
