/*
 * Runs a pickup from its appearance to its use. Spawn marks the cell in the level's grid and
 * starts two routines side by side: UpScale grows the visible part, then raises _upScaled, which
 * lets Logic take over the scale. A pawn's contact leads to Apply, which takes the pickup off the
 * grid, gives the effect and deactivates the object. Initialize belongs before Spawn: without a
 * level the pickup still shows, but it marks no cell, and Ice and Triple do nothing.
 */
#include "games/arena/bombers/Bonus.h"

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/Bomber.h"
#include "games/arena/bombers/Bombers.h"
#include "games/arena/bombers/Ice.h"

namespace Quorrel::Frolix::Games::Bomber {

using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {

SoundType Voice(BonusType type) {
    switch (type) {
    case BonusType::Ice:
    case BonusType::Triple: return SoundType::VoiceBeCareful;
    case BonusType::SpeedUp: return SoundType::VoiceCanStopMe;
    case BonusType::SpeedDown: return SoundType::VoiceNo;
    default: return SoundType::VoiceMayDay;
    }
}

} // namespace

// A higher value makes the voice rarer. With 91 the draws 91 to 99 pass, 9 in 100; with 26 it is
// 74 in 100. The default of 100 is out of reach for a draw that ends at 99, so None stays silent.
int Bonus::VoiceThreshold(BonusType type) {
    switch (type) {
    case BonusType::Power:
    case BonusType::Bomb: return 91;
    case BonusType::Ice: return 51;
    case BonusType::Push:
    case BonusType::SpeedUp: return 76;
    case BonusType::Triple:
    case BonusType::SpeedDown: return 26;
    default: return 100;
    }
}

// Switches back on what Apply switched off, so one object can serve for many pickups.
void Bonus::Spawn(engine::Vec3 position, BonusType type) {
    _type = type;
    gameObject().SetActive(true);
    if (auto* c = collider2d.Get()) c->SetEnabled(true);
    if (auto* m = main.Get()) m->gameObject().SetActive(true);
    Body()->SetPosition(position);
    if (_bombers) {
        // Kept because Apply must clear the bonus mark on this same cell.
        _grid = _bombers->CalculateNearestGrid(position.xy());
        // The bots do not go for the slowing pickup.
        if (type != BonusType::SpeedDown)
            if (GridItem* item = _bombers->MutableGridAt(_grid)) item->bonus = true;
        _bombers->GridDirty(false);
    }
    const int index = int(type);
    // A kind whose value lies outside the array leaves the renderers with the sprite they had.
    if (index >= 0 && index < int(sprites.size()))
        for (auto& r : renderers)
            if (r) r->SetSpriteName(sprites[std::size_t(index)]);
    // Lowered before Logic starts, so that the pulse waits for the growth. Routines left from an
    // earlier Spawn are stopped first, or two of them would write the same scale.
    _upScaled = false;
    StopAllRoutines();
    StartRoutine(UpScale());
    StartRoutine(Logic());
}

// Grows in a straight line from 0 to the curve's value at 0. With upScaleTime 0.25 and a curve
// value of 1, the scale at 0.1 s is 0.4. The min holds back the last frame, which may step past
// the end.
engine::Routine Bonus::UpScale() {
    const float s0 = scaleCurve.Evaluate(0);
    float t = 0;
    while (t < upScaleTime) {
        t += engine::Time::deltaTime();
        const float k = upScaleTime > 0 ? std::min(t / upScaleTime, 1.f) * s0 : s0;
        if (auto* m = main.Get()) m->SetLocalScale({k, k, k});
        co_await engine::NextFrame();
    }
    _upScaled = true;
}

engine::Routine Bonus::Logic() {
    float t = 0;
    while (gameObject().activeSelf()) {
        const float dt = engine::Time::deltaTime();
        if (auto* m = main.Get()) {
            if (_upScaled) {
                // The curve's time starts only now, so the pulse goes on from the grown size
                // without a jump.
                t += dt;
                const float k = scaleCurve.Evaluate(t);
                m->SetLocalScale({k, k, k});
            }
            auto e = m->localEulerAngles();
            e.z += rotateSpeed * dt;
            m->SetLocalEulerAngles(e);
            if (auto* s = shadow.Get()) s->SetPosition(m->position() + shadowOffset);
        }
        co_await engine::NextFrame();
    }
}

void Bonus::OnTriggerEnter2D(engine::Collider2D& other) {
    // The enabled check turns away a contact that arrives after Apply has already switched the
    // collider off.
    if (!collider2d || !collider2d->enabled() || !other.gameObject().CompareTag("Player")) return;
    if (auto* bomber = other.gameObject().GetComponent<Bomber>()) Apply(*bomber);
}

void Bonus::Apply(Bomber& bomber) {
    // Off first: a second pawn touching it in the same physics step gets no contact.
    if (auto* c = collider2d.Get()) c->SetEnabled(false);
    if (auto* m = main.Get()) m->gameObject().SetActive(false);
    if (_bombers) {
        if (GridItem* item = _bombers->MutableGridAt(_grid)) item->bonus = false;
        _bombers->GridDirty(false);
    }
    switch (_type) {
    case BonusType::Power: bomber.SetExplosionLength(bomber.ExplosionLength() + 1); break;
    case BonusType::Bomb: bomber.SetBombMax(bomber.BombMax() + 1); break;
    case BonusType::Ice: ApplyIce(bomber); break;
    case BonusType::Push: bomber.SetCanPush(true); break;
    case BonusType::Triple: ApplyTriple(bomber); break;
    case BonusType::SpeedUp: bomber.SetSpeed(bomber.Speed() + 0.5f); break;
    case BonusType::SpeedDown: bomber.SetSpeed(bomber.Speed() - 0.5f); break;
    case BonusType::None: break;
    }
    if (engine::Random::Range(0, 100) >= VoiceThreshold(_type)) SoundOneShot::Play(Voice(_type), 0.5f, 0);
    gameObject().SetActive(false);
}

// Works by cell, not by rival: the first pass gathers the distinct cells of the living rivals, the
// second freezes whoever stands there. Rivals on (3,4), (3,4) and (5,1) give two cells, so the
// first two share one block.
void Bonus::ApplyIce(Bomber& bomber) {
    if (!_bombers) return;
    std::vector<Cell> cells;
    for (const auto& seat : _bombers->Seats()) {
        if (seat.player == bomber.player || seat.dead || !seat.Pawn()) continue;
        const Cell c = _bombers->CalculateNearestGrid(seat.Pawn()->Body()->position().xy());
        bool seen = false;
        for (const Cell o : cells) seen = seen || o == c;
        if (!seen) cells.push_back(c);
    }
    bool frozen = false;
    for (const Cell cell : cells) {
        std::vector<Bomber*> pawns;
        for (BomberPlayer* seat : _bombers->Item(cell, bomber.player))
            if (Bomber* p = seat->Pawn()) pawns.push_back(p);
        if (pawns.empty()) continue;
        // Ice already on the cell gets its timer set back instead of a second block. Another
        // occupant, such as a bomb, is handed to the new block, which sets it off on breaking.
        IDestroy* occupant = _bombers->OccupantAt(cell);
        if (auto* ice = dynamic_cast<Ice*>(occupant)) {
            ice->AddDuration();
        } else if (Ice* block = _bombers->GetIce()) {
            block->Spawn({_bombers->CalculateNearestGridPosition(cell), 0}, pawns, occupant);
        }
        frozen = true;
    }
    if (frozen) SoundOneShot::Play(SoundType::Ice, 0.5f, 0);
}

// Throws one bomb at each living rival, from the pickup's cell and in the name of the pawn that
// took it.
void Bonus::ApplyTriple(Bomber& bomber) {
    if (!_bombers) return;
    const Cell start = _bombers->CalculateNearestGrid(Body()->position().xy());
    for (const auto& seat : _bombers->Seats()) {
        if (seat.player == bomber.player || seat.dead || !seat.Pawn()) continue;
        Cell target = _bombers->CalculateNearestGrid(seat.Pawn()->Body()->position().xy());
        // An occupied target gives way to its first free neighbour in Directions order. For (3,4)
        // that is (2,4), or (3,5) when (2,4) is taken too. With no free neighbour the target stays
        // as it was.
        if (_bombers->OccupantAt(target))
            for (const Cell d : Bombers::Directions) {
                const Cell n{target.x + d.x, target.y + d.y};
                if (_bombers->Inside(n) && !_bombers->OccupantAt(n)) {
                    target = n;
                    break;
                }
            }
        if (Bomb* bomb = _bombers->GetBomb()) bomb->Fly(start, target, bomber);
    }
}

} // namespace Quorrel::Frolix::Games::Bomber
