/*
 * The character's collider is switched off when it goes out and back on when its state is reset.
 */
#include "games/survival/cannons/Cannoner.h"

namespace Quorrel::Frolix::Games::Cannons {

void Cannoner::ResetState() {
    Walker::ResetState();
    if (auto* c = circleCollider2D.Get()) c->SetEnabled(true);
}

void Cannoner::OnDied() {
    if (auto* c = circleCollider2D.Get()) c->SetEnabled(false);
}

} // namespace Quorrel::Frolix::Games::Cannons
