#pragma once
// One goal of the pitch, owned by a seat colour: its mouth with the trigger that notices the
// ball, the owner's points in the world, the lamps that blink for every ball that goes in, and
// the corner wall that closes the goal when nobody plays its colour.
#include <string>
#include <vector>

#include "core/Players.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"

namespace Quorrel::Frolix::Games::Football {

using General::Enums::Players;

class Gate : public engine::Behaviour {
public:
    // The blink: lamps on, off, on, off, on, off, each for the next of these seconds.
    static constexpr float BlinkSteps[6] = {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};

    // Designer-set.
    Players player = Players::Blue;
    engine::Ref<engine::GameObject> gate;  // the mouth with its trigger
    engine::Ref<engine::TextMeshRenderer> score;
    std::vector<engine::Ref<engine::SpriteRenderer>> lamps;
    std::string onLamp, offLamp;  // sprite names
    engine::Ref<engine::GameObject> corner;

    Players Player() const { return player; }
    void SetGate(bool active);
    void SetCorner(bool active);
    void SetScore(const std::string& label);
    void SetLamp(bool active);
    bool LampOn() const { return _lampOn; }
    void Animate();

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool _lampOn = false;
};

} // namespace Quorrel::Frolix::Games::Football
