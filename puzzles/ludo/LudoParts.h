#pragma once
// The scene objects of the Ludo board: the pieces on the shared walker, the tiles that know who
// stands on them and light up as a path, the capture effect and the corner towers drawn in fake
// perspective against the camera.
#include <string>
#include <vector>

#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/BoardWalker.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

using General::Enums::Players;
class LudoRules;

// A piece: a seat's character walking between tiles, its tap target tagged "Player".
class Ludor : public engine::Behaviour {
public:
    static constexpr const char* TapTag = "Player";

    // Designer-set.
    Players player = Players::Blue;
    engine::Ref<BoardWalker> walker;
    engine::Ref<engine::Collider2D> circleCollider;

    Players Player() const { return player; }
    engine::Transform* Body() const { return walker ? walker->Body() : &transform(); }
    BoardWalker* Walker() const { return walker.Get(); }
    bool IsCompleted() const { return !walker || walker->IsCompleted(); }
    bool Active() const { return _active; }
    // The front piece stands ready: "Stay" off.
    void SetActive(bool active);
    // A finished piece takes no taps.
    void SetFinished(bool finished);
    bool Finished() const { return _finished; }
    engine::Vec2 StartPosition() const { return _startPosition; }

    // Loads the look at the piece's home spot.
    engine::Routine Init(std::string playerId);
    void PlaceTo(engine::Vec2 point, float rotation);
    void MoveTo(engine::Vec2 point, float rotation);
    void Punch(engine::Vec2 point);
    void Win();
    // Back on the home spot, shrinking from `topScale` to its size over `duration`.
    engine::Routine ReturnToStart(engine::Vec3 topScale, float duration);
    void ActivateAgent();

    // A piece with its walker, shadow and tap collider under `parent`, at home at `home`.
    static Ludor* Create(engine::Transform* parent, Players player, engine::Vec2 home, float rotation);

private:
    bool _active = false;
    bool _finished = false;
    engine::Vec2 _startPosition{};
    float _startRotation = 0;
};

// A tile of the track or of a home column; its graph node is `index` in the board's rules.
class Tile : public engine::Behaviour {
public:
    static constexpr const char* TapTag = "TapJump";

    // Designer-set.
    int number = 0;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SpriteRenderer> outlineSpriteRenderer;
    float transitionDuration = 0.25f;
    float direction = 0;
    // Set by the board.
    LudoRules* rules = nullptr;
    int index = -1;
    std::vector<engine::Ref<Ludor>>* pieces = nullptr;  // the board's pieces, by id

    int Number() const { return number; }
    engine::Transform* Body() const { return body ? body.Get() : &const_cast<Tile*>(this)->transform(); }
    engine::Vec2 Position() const;
    float Direction() const { return direction; }
    std::vector<Ludor*> Ludors() const;

    bool CanMove(const Ludor& ludor) const;
    // Joins the piece and returns its slot; the others take their new slots.
    engine::Vec2 AddLudor(Ludor& ludor, bool instant);
    void RemoveLudor(Ludor& ludor, bool instant);
    // The piece an arrival of `ludor` captures, or none.
    virtual Ludor* FightLudors(const Ludor& ludor) const;
    virtual std::vector<engine::Vec2> Points(int count) const;

    void StartLight(bool instant);
    void StopLight(bool instant);
    bool Lit() const;
    void Update() override;

private:
    void Arrange(bool instant);
    void FadeTo(float alpha, bool instant);
    int Id(const Ludor& ludor) const;

    float _fadeFrom = 0, _fadeTo = 0, _fadeTime = 0;
    bool _fading = false;
};

class TileBonus : public Tile {
public:
    bool playerBonus = false;
    Players player = Players::Blue;
};

class TileFinish : public Tile {
public:
    std::vector<engine::Vec2> positions;  // slots of the finished pieces, off the centre
    std::vector<engine::Vec2> Points(int count) const override;
};

class TileSpecial : public Tile {
public:
    Players player = Players::Blue;
    engine::Ref<Tile> specialNextTile;
};

// The puff where a captured piece stood.
class DieEffect : public engine::Behaviour {
public:
    float hideTime = 1;
    void Show(engine::Vec2 position);
    void Update() override;

private:
    float _left = 0;
};

// A corner tower: its sections and top slide away from the camera as if seen from above.
class Barrel : public engine::Behaviour {
public:
    struct Section {
        bool enabled = true;
        float progress = 1;
        engine::Ref<engine::Transform> body;
        engine::Ref<engine::SpriteRenderer> renderer;
    };
    engine::Ref<engine::Transform> topBody, underTopBody;
    engine::Curve topSlideCurve, underTopSlideCurve, sectionSlideCurve;
    std::vector<Section> sections;

    void Update() override;
};

} // namespace Quorrel::Frolix::Puzzles::Ludo
