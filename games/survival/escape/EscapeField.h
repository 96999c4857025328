#pragma once
// Escape's field: the strips of beds laid ahead of the camera, the hay bales on them, the
// decorations that turn by themselves and the burst left where a character was caught.
#include <array>
#include <string>
#include <vector>

#include "core/TimedEffect.h"
#include "engine/base/Random.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::Escape {

class Escape;

// Which local axis a turning part spins about.
enum class Axis : int { X = 0, Y = 1, Z = 2 };
// Turns `body` by `degrees` about its own axis.
void TurnAbout(engine::Transform& body, Axis axis, float degrees);

// One bale of hay: it stands in the walkers' way until the harvester bursts it.
class Hay : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::GameObject> go;  // the visible part, with the "Obstacle" collider
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> main;
    engine::Ref<engine::Transform> shadow;
    engine::Vec2 offset{};                 // from main to shadow
    engine::Ref<engine::GameObject> pa;    // the burst's part
    engine::Ref<engine::ParticleSystem> particles;
    float hoopTime = 5;                    // seconds from a burst until the bale is free again

    // How far a bale may stand from its place.
    static constexpr float PlaceJitter = 0.15f;

    bool IsActive() const { return gameObject().activeSelf(); }
    bool Burst() const { return _burst; }

    void Place(engine::Vec2 position);
    // The harvester hit it: the bale bursts and is free again after hoopTime; once.
    void Hoop();

    void Update() override;

private:
    engine::Routine FreeLater();
    bool _burst = false;
};

// One vertical strip of the field.
class Line : public engine::Behaviour {
public:
    struct Beds {
        engine::Ref<engine::SpriteRenderer> main, shadow;
        void SetSprite(const std::string& sprite);
    };
    // A tier's bale count, drawn from start inclusive to end exclusive.
    struct Ranges {
        int start = 0, end = 0;
    };
    static constexpr int Tiers = 5;

    // Designer-set.
    engine::Ref<engine::Transform> body;
    std::vector<Beds> beds;
    std::vector<std::string> sprites;  // bed pictures
    std::array<Ranges, Tiers> hayCount{};
    std::vector<engine::Vec2> points;  // bale places, relative to the strip
    engine::Ref<Escape> level;         // given by the pool

    bool IsActive() const { return gameObject().activeSelf(); }

    // Shows the strip at (x, y) with fresh beds and the bales of the level's current tier.
    void Show(engine::Vec2 position);
    void Hide();

    // Up to `number` distinct elements of `list`, in random order.
    template <class T>
    static std::vector<T> GetRandomItemsFromList(const std::vector<T>& list, int number) {
        std::vector<T> copy = list, result;
        while (int(result.size()) < number && !copy.empty()) {
            const int index = engine::Random::Range(0, int(copy.size()));
            result.push_back(copy[std::size_t(index)]);
            copy.erase(copy.begin() + index);
        }
        return result;
    }
};

// A decoration that turns by itself.
class Blades : public engine::Behaviour {
public:
    // Designer-set.
    Axis axis = Axis::Z;
    engine::Ref<engine::Transform> body;
    float speed = 1;  // degrees per second

    void Update() override;
};

// The burst where a character was caught; hides itself after a second.
class DieEffect : public General::Common::TimedEffect {
public:
    DieEffect() { hideTime = 1; }
};

} // namespace Quorrel::Frolix::Games::Escape
