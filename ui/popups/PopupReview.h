#pragma once
// The popup "review": five stars asked before the store's review. Output: [bool] whether at
// least minReviewStarCount stars were lit.
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupReview : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/review";

    struct Star {
        bool IsActive = false;
        engine::Ref<engine::ui::RectTransform> body;
        engine::Ref<engine::ui::UIEffect> effect;  // 1 shows the star unlit
    };

    // Designer-set.
    int minReviewStarCount = 4;
    std::vector<Star> stars;
    engine::Ref<engine::ui::Button> rateButton;
    engine::Vec3 upPunchScale{0.3f, 0.3f, 0};
    engine::Vec3 downPunchScale{-0.2f, -0.2f, 0};
    float punchDuration = 0.25f;

    void OnShowing(const Values& inData) override;
    // Lights the first `count` stars.
    void OnStar(int count);
    void OnRate();

    int StarCount() const { return _starCount; }

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    int _starCount = 0;
    engine::Sequence _sequence;
};

} // namespace Quorrel::Frolix::UI::Popup
