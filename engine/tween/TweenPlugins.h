#pragma once
// The plugins behind the shaped tweens: rotation the short way, punch, shake, jump, nothing.
#include <cstdint>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween_detail {

struct RotatePlugin final : ValuePlugin<Vec3> {
    RotatePlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 e, bool shortWay)
        : ValuePlugin<Vec3>(std::move(g), std::move(s), e), shortest(shortWay) {}
    bool shortest;
    void Resolve() override;
};

// Decaying half-sine swings, the first one reaching `punch`, alternate ones against it.
float PunchWave(float t, int swings, float elasticity);
// Swings in a punch of this vibrato (per second) and duration.
int PunchSwings(int vibrato, float duration);

struct PunchPlugin final : Plugin {
    PunchPlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 p, int swings, float elasticity);
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 punch, base;
    int swings;
    float elasticity;
    void Startup() override { base = get(); }
    void Apply(float eased, int) override;
};

struct ShakePlugin final : Plugin {
    ShakePlugin(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 strength, int points, bool fadeOut);
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 strength, base;
    int points;
    bool fadeOut;
    std::vector<Vec3> path;  // offsets, 0 at both ends
    void Startup() override;
    void Apply(float eased, int) override;
};

// Seeds the shakes: a plain counter, so that a replayed run shakes the same way.
std::uint32_t NextShakeSeed();
void ResetShakeSeed();

template <class V>
struct JumpPlugin final : Plugin {
    JumpPlugin(std::function<V()> g, std::function<void(V)> s, V e, float h, int c)
        : get(std::move(g)), set(std::move(s)), end(e), height(h), count(c < 1 ? 1 : c) {}
    std::function<V()> get;
    std::function<void(V)> set;
    V start{}, end{};
    float height;
    int count;
    void Startup() override { start = get(); }
    void Apply(float eased, int) override {
        V p = start + (end - start) * eased;
        float hops = eased * float(count);
        float f = eased >= 1 ? 0 : hops - float(int(hops));
        p.y += height * 4 * f * (1 - f);
        set(p);
    }
};

struct EmptyPlugin final : Plugin {
    void Startup() override {}
    void Apply(float, int) override {}
};

} // namespace engine::tween_detail
