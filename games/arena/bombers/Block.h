#pragma once
// Walls and bricks, drawn flat with a pseudo-3D look: the top face, a shadow, and one or two
// lower layers shifted a little towards the middle of the arena, more so far from it.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "games/arena/bombers/BombersGrid.h"

namespace Quorrel::Frolix::Games::Bomber {

class Bombers;

class Block : public engine::Behaviour, public IDestroy {
public:
    // Designer-set.
    engine::Ref<engine::Transform> body;  // the object's own transform when unset
    engine::Ref<engine::Collider2D> collider2d;
    engine::Ref<engine::SpriteRenderer> mainRenderer;
    std::string downSprite;
    std::string downLayer = "Down", middleLayer = "Middle";
    float distanceRatio = 0.015f;
    engine::Color shadowColor{0, 0, 0, 0.2f};
    engine::Vec3 shadowOffset{-0.1f, 0.1f, 0};

    engine::GameObject* Object() override { return &gameObject(); }
    bool CanDestroy() const override { return false; }
    void Destroy() override {}
    virtual void Initialize(Bombers& level);
    virtual void Prepare(engine::Vec3 position, bool useDouble);

    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    // From the body towards the world origin, scaled by distanceRatio.
    engine::Vec3 GetDistanceOffset() const;

protected:
    virtual void CreateShadow();
    virtual void CreateDownLayer(engine::Vec3 offset);
    virtual void CreateMiddleLayer(engine::Vec3 offset);
    engine::SpriteRenderer* CreateLayer(const char* name, const std::string& sprite, const std::string& layer,
                                        int orderBelowMain, engine::Vec3 worldOffset);

    engine::Ref<Bombers> _bombers;
};

class Brick : public Block {
public:
    // Designer-set.
    std::vector<std::string> sprites;  // the brick looks
    engine::Color backColor{0.6f, 0.35f, 0.2f, 1};

    bool CanDestroy() const override { return true; }
    void Prepare(engine::Vec3 position, bool useDouble) override;
    // Breaks: leaves the grid, shows its debris and draws a pickup.
    void Destroy() override;

protected:
    void CreateDownLayer(engine::Vec3 offset) override;
    void CreateMiddleLayer(engine::Vec3 offset) override;

private:
    engine::SpriteRenderer* TintedCopy(engine::SpriteRenderer* layer);
};

} // namespace Quorrel::Frolix::Games::Bomber
