#pragma once
// Alpha, interactivity and pointer blocking for a whole subtree. Nested groups multiply their
// alpha and combine their switches, up to a group that ignores its parents.
#include "engine/ui/UIBehaviour.h"
#include "engine/tween/TweenTargets.h"

namespace engine::ui {

class CanvasGroup : public UIBehaviour, public ITweenColor {
public:
    CanvasGroup() : UIBehaviour(Kind::CanvasGroup) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined values for an object from every enabled group on it and its parents.
    static float GroupAlpha(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
    // Bumped whenever a group is enabled, disabled or destroyed (caches of group chains compare it).
    static unsigned Epoch();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Tweens fade the alpha.
    Color TweenColor() const override { return Color::White().WithAlpha(alpha); }
    void SetTweenColor(Color c) override { alpha = c.a; }
    float TweenAlpha() const override { return alpha; }
    void SetTweenAlpha(float a) override { alpha = a; }
};

} // namespace engine::ui
