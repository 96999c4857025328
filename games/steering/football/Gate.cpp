/*
 * Reports a ball entering the goal to the level under the owner's colour, then blinks the lamps;
 * the setters switch and label the goal's parts.
 */
#include "games/steering/football/Gate.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "games/steering/football/Football.h"

namespace Quorrel::Frolix::Games::Football {

void Gate::SetGate(bool active) {
    if (auto* g = gate.Get()) g->SetActive(active);
}

void Gate::SetCorner(bool active) {
    if (auto* c = corner.Get()) c->SetActive(active);
}

void Gate::SetScore(const std::string& label) {
    if (auto* text = score.Get()) text->SetText(label);
}

void Gate::SetLamp(bool active) {
    _lampOn = active;
    for (auto& l : lamps)
        if (auto* lamp = l.Get()) lamp->SetSpriteName(active ? onLamp : offLamp);
}

void Gate::Animate() {
    engine::Ref<Gate> self(this);
    auto sequence = engine::Tween::NewSequence();
    bool on = true;
    for (float step : BlinkSteps) {
        // These run after Animate has returned, so each checks that the gate still exists. The
        // lamps change at 0, 0.1, 0.2, 0.4, 0.6 and 0.9 seconds; the even number of steps leaves
        // them off.
        sequence.AppendCallback([self, on] {
            if (self) self->SetLamp(on);
        });
        sequence.AppendInterval(step);
        on = !on;
    }
    sequence.SetLink(&gameObject()).SetTarget(&gameObject());
}

void Gate::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Ball")) return;
    if (auto* level = dynamic_cast<Football*>(Level::Existing())) level->Goal(player);
    Animate();
}

} // namespace Quorrel::Frolix::Games::Football
