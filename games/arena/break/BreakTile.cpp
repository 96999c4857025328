#include "games/arena/break/BreakTile.h"

#include "core/audio/SoundOneShot.h"
#include "core/level/Level.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "games/arena/break/BreakHex.h"

namespace Quorrel::Frolix::Games::Break {

engine::Color BreakTile::ColorAt(int k) const {
    if (colors.empty()) return engine::Color::White();
    if (k < int(colors.size())) return colors[std::size_t(k)];
    return colors.back();
}

bool BreakTile::CheckColors() const {
    if (colors.size() >= broken.size()) return true;
    engine::Log::Errorf("Break: a tile has {} crack stages but {} colours; the last colour is reused", broken.size(),
                        colors.size());
    return false;
}

void BreakTile::Step() {
    if (_touched) return;
    _touched = true;
    StartRoutine(Breaking(engine::Ref<BreakTile>(this)));
}

engine::Routine BreakTile::Breaking(engine::Ref<BreakTile> self) {
    auto held = engine::While([] {
        const auto* level = Level::Existing();
        return level && (level->GamePaused() || !level->GameStarted());
    });
    co_await held;
    if (!self) co_return;
    General::Common::SoundOneShot::Play(General::Common::SoundType::TapHex, engine::Random::Range(0.1f, 0.25f));
    const int stages = int(self->broken.size());
    const float duration = engine::Random::Range(self->time.x, self->time.y);
    const CrackTimetable times = CrackTimes(stages, duration);
    // The tile's own age, summed from the frame times: a crack lands on the same frame of the
    // match wherever the engine clock stood when the match began (a wait of whole frames on the
    // clock rounds either way with its offset, and a match early in a process starts later).
    // The marks are each stage, then gone from view, then gone from the floor test.
    std::vector<float> marks(times.stages.begin(), times.stages.end());
    marks.push_back(times.gone);
    marks.push_back(times.colliderOff);
    float age = 0;
    for (std::size_t m = 0; m < marks.size(); ++m) {
        while (age < marks[m]) {
            co_await engine::NextFrame();
            if (!self) co_return;
            age += engine::Time::deltaTime();
        }
        if (m < std::size_t(stages)) {
            self->ShowStage(int(m));
        } else if (m == std::size_t(stages)) {
            self->gameObject().SetLayerRecursively(engine::LayerMask::NameToLayer("Water"));
            // Under the water now: the tile is no longer drawn.
            if (auto* sprite = self->spriteRenderer.Get()) sprite->SetEnabled(false);
        }
    }
    if (auto* p = self->poly.Get()) p->SetEnabled(false);
}

void BreakTile::ShowStage(int k) {
    _stage = k;
    if (k == 1)
        if (auto* cache = sources.Get()) cache->Remove(&gameObject());
    const engine::Color colour = ColorAt(k);
    if (auto* sprite = spriteRenderer.Get()) {
        sprite->SetSpriteName(broken[std::size_t(k)]);
        sprite->color = colour;
    }
    if (auto* ps = currentParticleSystem.Get()) {
        ps->main.startColor = colour;
        engine::ParticleBurst burst;
        burst.count = float(engine::Random::Range(25 - 5 * k, 35 - 5 * k + 1));
        burst.cycleCount = 1;
        burst.repeatInterval = 0.01f;
        burst.probability = 1;
        ps->emission.bursts = {burst};
        ps->Play();
    }
}

} // namespace Quorrel::Frolix::Games::Break
