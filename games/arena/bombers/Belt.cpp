/*
 * Carries players and balls along while they touch a belt, once per physics step and only during a
 * running match. The reversible belt mirrors its sprite whenever its direction flips, and a button
 * flips its linked belts when a player steps on it. Belts do nothing before Init.
 */
#include "games/arena/bombers/Belt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

void Belt::Init(Bombers& game) {
    _game = &game;
    _initialized = true;
}

void Belt::OnTriggerStay2D(engine::Collider2D& other) {
    if (!_initialized || !_game || !boxCollider || _game->State() != Arena::MatchState::Running) return;
    engine::GameObject& go = other.gameObject();
    if (!go.CompareTag("Player") && !go.CompareTag("Ball")) return;
    auto* moved = go.GetComponent<IMoved>();
    if (!moved || !moved->CanMoved(*boxCollider)) return;
    // A speed of 2 with a 0.02 s step adds 0.04 per step.
    moved->AddMove(engine::Vec2{float(direction.x), float(direction.y)} * (speed * engine::Time::fixedDeltaTime()));
}

void BeltPanic::Init(Bombers& game) {
    Belt::Init(game);
    Flip();
}

void BeltPanic::ChangeDirection() {
    direction = {-direction.x, -direction.y};
    Flip();
}

void BeltPanic::Flip() {
    if (spriteRenderer) spriteRenderer->flipX = direction.y == -1;
}

void BeltButton::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Only the first player on the button flips the belts; stepping off restores the sprite, not
    // the direction.
    if (_pressedCount++ != 0) return;
    if (spriteRenderer) spriteRenderer->SetSpriteName(onSprite);
    for (auto& belt : belts)
        if (belt) belt->ChangeDirection();
}

void BeltButton::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (_pressedCount-- == 1 && spriteRenderer) spriteRenderer->SetSpriteName(offSprite);
    if (_pressedCount < 0) _pressedCount = 0;
}

} // namespace Quorrel::Frolix::Games::Bomber
