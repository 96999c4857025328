/*
 * Builds a worm as a column of segments, the head last in the list and on top, and takes it
 * through rising, crawling and then either sinking at the far side or being knocked apart. Spawn
 * starts the rise as a routine; when that ends, _isMoving lets the per-frame crawl, the sway and
 * hits begin. _isActive also covers the delay before the rise and tells the level whether the worm
 * can be used again. _destroyPart shuts out hits while the column settles, sinks or dies. Segments
 * are kept and reset between lives, not rebuilt.
 */
#include "games/onebutton/boomerangs/Worm.h"

#include <algorithm>
#include <cmath>

#include "core/audio/SoundOneShot.h"
#include "core/utils/ListExtension.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "games/onebutton/boomerangs/Boomerang.h"
#include "games/onebutton/boomerangs/Boomerangs.h"

namespace Quorrel::Frolix::Games::Boomerangs {

using engine::Vec3;

namespace {

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

} // namespace

void Worm::Init(Boomerangs& game, const LineData& line, engine::Vec2 moveSpeedRange) {
    _game = &game;
    _isActive = false;
    _moveSpeedRange = moveSpeedRange;
    _direction = line.Direction;
    _spawnPositionY = line.PositionY;
    _spawnPositionX = line.PositionX;
    // The exit mirrors the entry: a worm that enters at x 10 sinks once it passes -10.
    _endPositionX = -line.PositionX;
    Generate();
    Clear();
}

void Worm::Generate() {
    for (auto& info : _wormPartInfos)
        if (auto* part = info.Worm.Get()) engine::World::Destroy(&part->Go());
    _wormPartInfos.clear();
    General::Common::ListExtension::Shuffle(parts);
    const int slots = int(partsData.size());
    const int looks = int(parts.size());
    // Too few looks would leave slots without one: reuse them in turn rather than read past the list.
    if (!LooksSuffice(slots, looks))
        engine::Log::Errorf("Boomerangs: the worm template '{}' has {} segment looks for {} slots below the head; "
                            "the looks are reused",
                            gameObject().Name(), looks, slots - 1);
    for (int i = 0; i < slots; ++i) {
        const bool head = i == slots - 1;
        // With 5 slots and 4 shuffled looks, slots 0 to 3 each get a different look and slot 4 is
        // the head. With no looks at all the index is -1 and headPart fills each slot.
        const int look = LookOfSlot(i, looks);
        const engine::TemplateBuilder& build = head || look < 0 ? headPart : parts[std::size_t(look)];
        engine::GameObject* go = build ? build(Body()) : nullptr;
        WormPart* part = go ? go->GetComponent<WormPart>() : nullptr;
        if (!part) {
            engine::Log::Errorf("Boomerangs: the worm template '{}' has no segment for slot {}", gameObject().Name(), i);
            if (go) engine::World::Destroy(go);
            // A slot that cannot be built is skipped, so the list can be shorter than partsData;
            // Clear then renumbers the segments by their place in the list.
            continue;
        }
        go->transform().SetLocalPosition({0, 0, 0});
        part->SetSortOrder(10 * (i + 1));
        go->SetActive(false);
        _wormPartInfos.push_back({true, part, i, 0.5f});
    }
}

void Worm::Clear() {
    _isMoving = false;
    _destroyPart = false;
    _bottomIndex = 0;
    for (std::size_t i = 0; i < _wormPartInfos.size(); ++i) {
        auto& info = _wormPartInfos[i];
        // PartIndex picks the partsData entry whose curves place the segment. DestroyAsync lowers
        // it as the column drops, so each life has to start from the segment's own index again.
        info.PartIndex = int(i);
        info.Time = 0.5f;
        info.IsActive = true;
        if (auto* part = info.Worm.Get()) {
            part->Go().SetActive(false);
            part->Body()->SetLocalPosition({0, 0, 0});
        }
    }
}

void Worm::SetDust(float rate) {
    if (auto* dust = dustParticleSystem.Get()) dust->emission.rateOverTime = rate;
}

void Worm::PlaceShadow(const PartInfo& info, Vec3 at, float distance) {
    if (auto* part = info.Worm.Get())
        if (auto* shadow = part->Shadow()) shadow->SetLocalPosition(at + shadowOffset * distance);
}

// Waits by the frames' own time, so a seed replays whatever the clock read when the match began.
engine::Routine Worm::Wait(float seconds) {
    float waited = 0;
    while (waited < seconds) {
        co_await engine::NextFrame();
        waited += engine::Time::deltaTime();
    }
}

void Worm::Spawn(float delay) {
    if (_isMoving) return;
    if (auto* dust = dustParticleSystem.Get()) dust->Stop();
    Body()->SetPosition({_spawnPositionX, _spawnPositionY, 0});
    _moveSpeed = engine::Random::Range(_moveSpeedRange.x, _moveSpeedRange.y);
    if (auto* dust = dustParticleSystem.Get()) dust->Play();
    StartRoutine(SpawnAsync(delay));
}

engine::Routine Worm::SpawnAsync(float delay) {
    // Set before the delay, so that LinesControl counts a worm that is still waiting and does not
    // send it again.
    _isActive = true;
    Clear();
    if (delay > 0) co_await Wait(delay);
    SetDust(dustEmissionCount);
    co_await Wait(1);
    float time = 0;
    while (time <= spawnTime) {
        time += engine::Time::deltaTime();
        const float t = time / (spawnTime + 0.001f);
        for (auto& info : _wormPartInfos) {
            WormPart* part = info.Worm.Get();
            if (!part || info.PartIndex >= int(partsData.size())) continue;
            const Part& p = partsData[std::size_t(info.PartIndex)];
            const float y = p.spawnPositionCurve.Evaluate(t);
            const float s = p.spawnScaleCurve.Evaluate(t);
            // A segment appears once its height reaches 0. With the scene's curves the head,
            // starting at -0.72, shows at t 0.27, and the bottom segment, starting at -2.4, only
            // at 0.9, so the worm comes up head first.
            if (!part->IsActive() && y >= 0) part->Go().SetActive(true);
            auto* b = part->Body();
            const Vec3 at{b->localPosition().x, y, b->localPosition().z};
            b->SetLocalPosition(at);
            b->SetLocalScale({s, s, s});
            PlaceShadow(info, at, Clamp01(t) * p.shadowDistance);
        }
        co_await engine::NextFrame();
    }
    SetDust(0);
    _isMoving = true;
}

void Worm::MoveBody(float deltaTime) {
    if (!_isMoving) return;
    auto* b = Body();
    Vec3 p = b->position();
    const bool right = _direction == LineDirection::Right;
    p.x += right ? _moveSpeed * deltaTime : -_moveSpeed * deltaTime;
    b->SetPosition(p);
    if (right ? p.x > _endPositionX : p.x < _endPositionX) {
        // Cleared at once, so the next frame cannot start a second HideAsync.
        _isMoving = false;
        StartRoutine(HideAsync());
    }
}

void Worm::ShakeParts(float deltaTime) {
    if (!_isMoving) return;
    const float count = float(_wormPartInfos.size());
    // Starts at the lowest segment still on the worm; those below it are already knocked off.
    for (int i = _bottomIndex; i < int(_wormPartInfos.size()); ++i) {
        auto& info = _wormPartInfos[std::size_t(i)];
        info.Time += shakeSpeed * deltaTime;
        if (auto* part = info.Worm.Get()) {
            auto* b = part->Body();
            Vec3 at = b->localPosition();
            // Neighbours are pi / count apart in phase, 36 degrees for five segments, which bends
            // the column into a wave. Only x changes here and only y in MoveDestroyPart, so the
            // sway and the drop can run side by side.
            at.x = shakeDistance * std::sin(info.Time + float(i) * float(M_PI) / count);
            b->SetLocalPosition(at);
        }
    }
}

engine::Routine Worm::HideAsync() {
    _isMoving = false;
    _destroyPart = true;
    SetDust(dustEmissionCount);
    float time = 0;
    while (time <= spawnTime) {
        const float dt = engine::Time::deltaTime();
        time += dt;
        // Plays the rise curves backwards, t falling from about 1 to 0. Since PartIndex follows
        // the drops, a shortened worm sinks from the height it stands at.
        const float t = Clamp01(1 - time / (spawnTime + 0.001f));
        for (auto& info : _wormPartInfos) {
            WormPart* part = info.Worm.Get();
            if (!part || !part->IsActive() || info.PartIndex >= int(partsData.size())) continue;
            const Part& p = partsData[std::size_t(info.PartIndex)];
            const float y = p.spawnPositionCurve.Evaluate(t);
            const float s = p.spawnScaleCurve.Evaluate(t);
            auto* b = part->Body();
            const Vec3 was = b->localPosition();
            // Takes the sway out at one unit per second, stopping at 0 instead of overshooting.
            const float x = was.x > 0 ? std::max(0.f, was.x - dt) : std::min(0.f, was.x + dt);
            const Vec3 at{x, y, was.z};
            b->SetLocalPosition(at);
            b->SetLocalScale({s, s, s});
            PlaceShadow(info, at, t * p.shadowDistance);
            if (y < 0) {
                part->Go().SetActive(false);
                // Ends this frame's pass, so at most one segment is hidden per frame; the next
                // pass skips it as inactive.
                break;
            }
        }
        co_await engine::NextFrame();
    }
    SetDust(0);
    Clear();
    // Comes last: once this is false LinesControl may spawn the worm again, so the sinking has to
    // be over.
    _isActive = false;
}

void Worm::OnTriggerEnter2D(engine::Collider2D& other) {
    // One hit at a time: a touch counts only while the worm crawls and its column is not settling.
    if (_destroyPart || !_isMoving || !other.gameObject().CompareTag("Dart")) return;
    auto* label = other.gameObject().GetComponent<BoomerangLabel>();
    Boomerang* boomerang = label ? label->Boomerang() : nullptr;
    if (!boomerang) return;
    General::Common::SoundOneShot::Play(General::Common::SoundType::BarrelDestroy, engine::Random::Range(0.15f, 0.25f));
    boomerang->DestroyBall();
    StartRoutine(DestroyAsync(boomerang->Player(), boomerang->IsReturning()));
}

void Worm::KnockOff(PartInfo& info, bool isReturning) {
    info.IsActive = false;
    WormPart* part = info.Worm.Get();
    if (!part) return;
    part->Go().SetActive(false);
    if (_game)
        if (auto* effect = _game->GetBallDestroyEffect()) effect->Show(part->Body()->position().xy(), isReturning);
}

// Scores the hit and takes off the lowest segment, whichever one was touched. The segments above
// each drop one place, and further hits are refused until they have settled.
engine::Routine Worm::DestroyAsync(Players player, bool isReturning) {
    if (_destroyPart) co_return;
    if (_game) _game->WormDestroy(player);
    const int count = int(_wormPartInfos.size());
    // With five segments the first three hits knock one off each; on the fourth _bottomIndex is 3,
    // only one segment is left under the head, and the worm dies. That makes four points a worm.
    if (_bottomIndex >= count - 2) {
        StartRoutine(DieAsync(isReturning));
        co_return;
    }
    _destroyPart = true;
    // Goes from the top down, so each target is read before the segment below is given its own
    // move.
    for (int j = count - 1; j > _bottomIndex; --j) {
        auto& info = _wormPartInfos[std::size_t(j)];
        const auto& below = _wormPartInfos[std::size_t(j - 1)];
        WormPart* to = below.Worm.Get();
        if (info.Worm && to) {
            const Vec3 shadowTo = to->Shadow() ? to->Shadow()->localPosition() : Vec3{};
            StartRoutine(MoveDestroyPart(info.Worm, to->Body()->localPosition(), shadowTo));
        }
        // Keeps the curve slot in step with the drop: after the first hit the head goes from slot
        // 4 to slot 3.
        --info.PartIndex;
    }
    KnockOff(_wormPartInfos[std::size_t(_bottomIndex)], isReturning);
    ++_bottomIndex;
    co_await Wait(destroyTime);
    _destroyPart = false;
}

// Slides one segment down to the place of the one below. The arguments are taken by value because
// the routine outlives the loop that starts it.
engine::Routine Worm::MoveDestroyPart(engine::Ref<WormPart> part, Vec3 bodyTo, Vec3 shadowTo) {
    if (!part) co_return;
    const float fromY = part->Body()->localPosition().y;
    const Vec3 shadowFrom = part->Shadow() ? part->Shadow()->localPosition() : Vec3{};
    float time = 0;
    while (time <= destroyTime) {
        time += engine::Time::deltaTime();
        const float t = Clamp01(time / (destroyTime + 0.001f));
        // Checked again after each wait, as the segment may have been destroyed meanwhile.
        if (!part) co_return;
        auto* b = part->Body();
        Vec3 at = b->localPosition();
        at.y = fromY + (bodyTo.y - fromY) * t;
        b->SetLocalPosition(at);
        if (auto* shadow = part->Shadow()) shadow->SetLocalPosition(shadowFrom + (shadowTo - shadowFrom) * t);
        co_await engine::NextFrame();
    }
    if (!part) co_return;
    Vec3 at = part->Body()->localPosition();
    // The loop can end with t just under 1, so the exact height is set here; otherwise small
    // errors would add up over several hits.
    at.y = bodyTo.y;
    part->Body()->SetLocalPosition(at);
    if (auto* shadow = part->Shadow()) shadow->SetLocalPosition(shadowTo);
}

engine::Routine Worm::DieAsync(bool isReturning) {
    _isMoving = false;
    _destroyPart = true;
    // Removes the last segment under the head, which leaves the head as the new _bottomIndex.
    if (_bottomIndex < int(_wormPartInfos.size())) KnockOff(_wormPartInfos[std::size_t(_bottomIndex)], isReturning);
    ++_bottomIndex;
    SetDust(dustEmissionCount);
    if (_bottomIndex < int(_wormPartInfos.size())) {
        // This reference is held across frames, so _wormPartInfos must not be resized while a worm
        // dies; only Generate does that.
        const auto& head = _wormPartInfos[std::size_t(_bottomIndex)];
        float time = 0;
        while (time <= dieTime) {
            time += engine::Time::deltaTime();
            const float t = time / (dieTime + 0.001f);
            WormPart* part = head.Worm.Get();
            if (!part) break;
            // In the scene this curve starts at 0.42, the place of slot 1, where three hits have
            // brought the head, so it sinks without a jump.
            const float y = diePart.diePositionCurve.Evaluate(t);
            const float s = diePart.dieScaleCurve.Evaluate(t);
            auto* b = part->Body();
            const Vec3 at{b->localPosition().x, y, b->localPosition().z};
            b->SetLocalPosition(at);
            b->SetLocalScale({s, s, s});
            PlaceShadow(head, at, diePart.shadowDistance * (1 - Clamp01(t)));
            // Ends the routine's loop as soon as the head is below the ground line: falling from
            // 0.42 to -1, that is at t of about 0.3, well before dieTime is up.
            if (y < 0 && part->IsActive()) {
                part->Go().SetActive(false);
                break;
            }
            co_await engine::NextFrame();
        }
    }
    SetDust(0);
    _destroyPart = false;
    // Frees the worm for LinesControl. The knocked-off segments stay hidden until the next
    // SpawnAsync calls Clear.
    _isActive = false;
}

} // namespace Quorrel::Frolix::Games::Boomerangs
