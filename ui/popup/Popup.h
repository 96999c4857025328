#pragma once
// Base of every modal dialog. A popup is made from its template for one showing: Hidden (just
// made) -> Showing -> Shown -> Hidding -> Hidden and released. The close callback runs when the
// hide starts, so the opener may open the next popup while this one is still animating out.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIPart.h"

namespace Quorrel::Frolix::UI::Popup {

// Loosely typed values in and out of a popup.
using Values = std::vector<std::any>;

class Popup : public engine::Behaviour {
public:
    enum class State : int { Hidden = 0, Shown = 1, Showing = 2, Hidding = 3 };

    struct TransitionInfo {
        enum class Type : int { None = 0, Fade = 1, Move = 2, Scale = 3 };
        Type animationType = Type::None;
        engine::Vec2 animationFrom{};  // anchored position (Move) or scale (Scale) at the start
        engine::Vec2 animationTo{};    // and at the end
        float animationDelay = 0;
        float animationDuration = 0;
        engine::Ease animationEase = engine::Ease::OutQuad;
    };

    struct Transition : UIPart {
        TransitionInfo showInfo;
        TransitionInfo hideInfo;

        Transition() = default;
        Transition(engine::GameObject* part, const TransitionInfo& show, const TransitionInfo& hide);
        bool UsesFade() const {
            return showInfo.animationType == TransitionInfo::Type::Fade ||
                   hideInfo.animationType == TransitionInfo::Type::Fade;
        }
    };

    // Called once when the popup closes: cancelled, and the popup's values (none: nullopt).
    using PopupClosed = std::function<void(bool cancelled, const std::optional<Values>& outData)>;

    // Designer-set.
    std::string id;
    bool canAndroidBackClose = true;
    std::vector<Transition> transitions;

    const std::string& Id() const { return id; }
    bool CanAndroidBackClose() const { return canAndroidBackClose; }
    engine::ui::RectTransform* RT() const { return gameObject().transformAs<engine::ui::RectTransform>(); }
    State GetState() const { return _state; }

    // Called by the manager once on a new instance before it is shown.
    virtual void Initialize() {}
    // Fills the popup from the opener's values, after the show animation started.
    virtual void OnShowing(const Values& /*inData*/) {}
    // After the close callback; overrides call the base first (it tells the manager).
    virtual void OnHiding();

    // False, changing nothing, unless the popup is Hidden.
    bool Show(const Values& inData, PopupClosed callback, bool immediate);
    bool Show() { return Show({}, nullptr, false); }
    // False, changing nothing, when the popup is Hidden or already hiding.
    bool Hide(bool cancelled, std::optional<Values> outData, bool immediate);
    bool Hide(bool cancelled) { return Hide(cancelled, std::nullopt, false); }

    static void SetVisibility(Transition& transition, bool isVisible);
    static engine::Tween TransitionShow(Transition& transition);
    // The kind is that of the show settings, the values those of the hide settings.
    static engine::Tween TransitionHide(Transition& transition);

private:
    static engine::Tween Animate(Transition& transition, const TransitionInfo& info, bool appearing);
    void Release();

    State _state = State::Hidden;
    PopupClosed _callback;
    engine::Sequence _sequence;
};

} // namespace Quorrel::Frolix::UI::Popup
