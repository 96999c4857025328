/*
 * Referees the match, holding the shells, the wrecks, the navigation surface and the seats with
 * their scores. A shot comes in through Shoot and leaves with a pooled shell; that shell's hit
 * returns through BulletDamage, which credits the shooter and hurts the tank. A fatal hit comes
 * back from the tank through Dead, which tells the surviving tanks before the base level. A seat
 * that goes out can leave a wreck, and a wreck shown starts a delayed update of the surface.
 */
#include "games/arena/tanks/Tanks.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"

namespace Quorrel::Frolix::Games::Tanks {

using engine::Vec2;
using General::Common::MakeFromTemplate;
using General::Common::Pool;

void Tanks::BuildPools() {
    engine::Ref<Tanks> self(this);
    _bullets = Pool<Bullet>(MakeFromTemplate<Bullet>(bullet, bulletParent, [self](Bullet& shell) {
        if (!self) return;
        shell.Init(*self);
        // Leaves a new shell inactive, with a Dynamic body, ready for its first Shoot.
        shell.Clear();
    }));
    _bullets.Fill(bulletCount);
    _obstacles.clear();
    for (int i = 0; i < WreckCount && obstacle; ++i)
        if (engine::GameObject* go = obstacle(obstacleParent.Get())) {
            go->SetActive(false);
            _obstacles.emplace_back(go);
        }
}

void Tanks::BuildArena() {
    const int active = engine::LayerMask::NameToLayer("Active");
    _activePair.emplace(active, active, true);
    // The arena's own mesh, then the one that the routine rebuilds half a second in.
    if (auto* s = surface.Get()) (void)s->BuildAsync();
    StartRoutine(UpdateSurfaceLater());
}

engine::Routine Tanks::AfterSeatsAsync() {
    // Ready only once the arena's first mesh is live, so the bots plan from their first step.
    // Awaited by name: a routine destroyed while it waits on a temporary would release the
    // temporary's handle twice.
    engine::Ref<engine::NavSurface> arena = surface;
    // The last test ends the wait when a build stops without data; otherwise it would never end.
    auto built = engine::Until([arena] { return !arena || arena->HasData() || !arena->IsBuilding(); });
    co_await built;
}

engine::Routine Tanks::UpdateSurfaceLater() {
    auto delay = engine::Seconds{SurfaceDelay};
    co_await delay;
    // Read after the delay, as the surface may be gone by then. A request is counted even if its
    // mesh never goes live, so the two counters can differ.
    auto* s = surface.Get();
    if (!s) co_return;
    ++_surfaceRequests;
    auto update = s->UpdateAsync();
    const bool live = co_await update;
    if (live) ++_surfaceCompletions;
}

void Tanks::SetUpBot(TankAI& bot, const Game::Player& seat) {
    bot.isActive = seat.ai;
    if (seat.ai) bot.Init();
}

engine::Routine Tanks::SetUpPawn(Tank& tank, const Game::Player& seat, const Arena::PlayerData& data) {
    // This method is no coroutine itself, so Prepare runs at the call, and the level is set before
    // Init starts.
    tank.Prepare(*this);
    return tank.Init(seat.id, data.joystick);
}

void Tanks::Shoot(Players player, Vec2 point, Vec2 direction, float rotation, float distance) {
    if (TanksPlayer* seat = FindSeat(player)) ++seat->shoots;
    if (Bullet* shell = GetFreeBullet()) shell->Shoot(player, point, direction, rotation, distance);
}

Bullet* Tanks::GetFreeBullet() {
    return _bullets.Get();
}

void Tanks::BulletDamage(Bullet& shell, Tank* tank) {
    if (!tank) return;
    // Credited before the hit lands, since a fatal one leads on to Dead and the seat's exit. The
    // full roll counts: 20 even for a tank with 15 health left.
    if (TanksPlayer* owner = FindSeat(shell.Player())) owner->damage += shell.Damage();
    tank->TakeDamage(shell.Damage(), shell.Player());
}

void Tanks::Dead(Tank& dead, Players killer) {
    // Tanks aiming at this one choose again here; its _dead is already set when the call comes
    // from Tank::Dead, so GetNearTank passes over it.
    OnDead.Invoke(&dead);
    ArenaLevel::Dead(dead.player, killer);
}

void Tanks::CreditKill(TanksPlayer& killer, TanksPlayer&) { ++killer.score; }

void Tanks::OnSeatOut(TanksPlayer& seat, std::optional<Players>) {
    if (Tank* tank = seat.tank()) SetObstacle(tank->Position());
}

Tank* Tanks::GetNearTank(Players player, Vec2 point, float radius) {
    Tank* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& seat : _players) {
        Tank* tank = seat.tank();
        if (!tank || tank->player == player || tank->IsDead()) continue;
        const float d = Vec2::Distance(point, tank->Position());
        // A tank exactly at radius counts. At distances 8, 5 and 5 the second seat is returned, as
        // an equal distance does not replace the best.
        if (d > radius || d >= bestDistance) continue;
        best = tank;
        bestDistance = d;
    }
    return best;
}

Tank* Tanks::GetNearTank(Players player, Vec2 point) {
    return GetNearTank(player, point, std::numeric_limits<float>::infinity());
}

void Tanks::SetObstacle(Vec2 position) {
    // Hidden wrecks are used in order; once all of them show, nothing changes and no surface
    // update starts.
    for (auto& ref : _obstacles) {
        engine::GameObject* wreck = ref.Get();
        if (!wreck || wreck->activeSelf()) continue;
        wreck->transform().SetPosition({position.x, position.y, 0});
        wreck->SetActive(true);
        StartRoutine(UpdateSurfaceLater());
        return;
    }
}

void Tanks::SkipGame() {
    if (!CanEnd()) return;
    std::vector<TanksPlayer*> living;
    for (auto& seat : _players)
        if (!seat.dead) living.push_back(&seat);
    if (living.size() > 1) {
        TanksPlayer* winner = living[std::size_t(engine::Random::Range(0, int(living.size())))];
        int kills = 0, damage = 0;
        // The totals cover all seats, dead ones too, and are taken before the winner's figures are
        // overwritten.
        for (const auto& seat : _players) {
            kills += seat.score;
            damage += seat.damage;
        }
        const int seats = int(_players.size());
        const int maxHealth = winner->tank() ? winner->tank()->MaxHealth() : 0;
        for (TanksPlayer* seat : living) {
            if (seat == winner) {
                seat->score = SkipKills(seats, kills);
                seat->damage = SkipDamage(seats, maxHealth, damage);
            } else {
                seat->dead = true;  // out without a wreck
            }
        }
    }
    EndGame(SkipEndDelay);
}

void Tanks::AssignRanks() {
    const bool descending = resultDescending;
    // This reorders _players itself, so a seat pointer taken earlier may now name another seat.
    // Seats with equal keys keep their order.
    std::stable_sort(_players.begin(), _players.end(), [descending](const TanksPlayer& a, const TanksPlayer& b) {
        return EndsBefore(a.Key(), b.Key(), descending);
    });
    RankAsOrdered();
}

std::string Tanks::SeatResult(const TanksPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText,
                                                                    {{"score", seat.score}, {"damage", seat.damage}});
}

} // namespace Quorrel::Frolix::Games::Tanks
