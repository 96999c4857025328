#pragma once
// The trigger near the end of a seat's path: the first chain ball that reaches it puts the seat
// out, once per match.
#include "core/Players.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace Quorrel::Frolix::Games::Zuma {

class Zuma;

class ZumaEnd : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<Zuma> zuma;
    General::Enums::Players player = General::Enums::Players::Blue;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;

    bool Fired() const { return circleCollider2D && !circleCollider2D->enabled(); }
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Quorrel::Frolix::Games::Zuma
