#pragma once
// Zuma's ball chains, one per seat on the seat's own path. The level calls OnUpdate in its frame
// callback, which schedules one movement job per chain on the workers, and OnLateUpdate after all
// frame callbacks, which completes them, lays out the drawing arrays, moves the physics proxies
// through which shots meet chain balls, and shows the bursts of removed runs. The main thread
// touches a chain's containers only while no job is in flight.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/Players.h"
#include "core/Pool.h"
#include "core/TimedEffect.h"
#include "core/audio/SoundType.h"
#include "engine/base/Jobs.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Spline.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Renderer.h"
#include "games/survival/zuma/ZumaChain.h"

namespace Quorrel::Frolix::Games::Zuma {

using General::Enums::Players;

// A chain ball's body for the physics: shots meet it, the path's end trigger sees the front ball.
class LineBall : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Rigidbody2D> rigidBody2D;

    Players Player() const { return _player; }
    void SetPlayer(Players p) { _player = p; }
    int Index() const { return _index; }
    int ColorIndex() const { return _colorIndex; }
    bool GameOver() const { return _gameOver; }
    Vec2 Position() const;
    bool Enabled() const { return gameObject().activeSelf(); }
    void Enable(bool on) { gameObject().SetActive(on); }

    void SetPosition(Vec2 position, int index, int colorIndex, float scale, bool gameOver);

private:
    Players _player = Players::Blue;
    int _index = 0;
    int _colorIndex = 0;
    bool _gameOver = false;
};

// The burst where a run vanished or a shot met something else, tinted in the ball's colour.
class ZumaDestroyEffect : public General::Common::TimedEffect {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> coloredParticleSystems;

    void Show(Vec2 position, int colorIndex);
};

class ZumaLines;

// Draws every chain ball and its shadow from the arrays that ZumaLines lays out: in two batches
// (all shadows, then all balls) or with one call for each shadow and each ball.
class ZumaBallsRenderer : public engine::Renderer {
public:
    engine::Ref<ZumaLines> lines;
    int segments = 20;  // of a ball's outline

    void Draw(engine::RenderContext& ctx) override;
    bool HasContent() const override;

private:
    std::vector<engine::Vertex2D> _vertices;
    std::vector<int> _indices;
};

class ZumaLines : public engine::Behaviour {
public:
    struct LineInfo {
        Players player = Players::Blue;
        std::vector<engine::Ref<LineBall>> lineBalls;  // grows, never shrinks
        std::vector<AddedBall> addedBalls;             // hits since the last frame, highest index first
        bool gameOver = false;
        float gameOverSpeed = 0;
        std::vector<NativeBall> balls;  // index 0 the rearmost
        std::vector<NativeBall> removedBalls;
        std::vector<int> matchedIndexes;
        engine::Spline spline;
        float lenght = 0;
        int colorAdd = 0;
        int lastColor = 0;
        MoveLineJob jobLine;
        std::vector<NativeBall> insertedBall;
    };

    static constexpr float DefaultInsertTime = 0.5f, DefaultBallSpacing = 0.75f, DefaultBallSize = 0.75f;

    // Designer-set.
    std::vector<engine::Spline> splineContainer;  // one path per seat colour, by its value
    float forwardSpeed = 1;
    float forwardSpeedMultiply = 0.0005f;
    float backwardAcceleration = 2.5f;
    float backwardSpeed = -2.5f;
    float gameOverSpeed = 10;
    float gameOverAcceleration = 2.5f;
    float insertTime = DefaultInsertTime;
    float ballSpacing = DefaultBallSpacing;
    float ballSpacingThreshold = 0.05f;
    float impulsePower = 0.5f;
    engine::Ref<engine::Transform> ballsParent;
    std::function<engine::GameObject*(engine::Transform*)> lineBallPrefab;
    float ballSize = DefaultBallSize;
    float ballScrollSpeed = 1.5f;
    engine::Vec3 ballShadowOffset{-0.1f, 0.1f, 0};
    engine::Ref<engine::Transform> effectsParent;
    std::function<engine::GameObject*(engine::Transform*)> destroyEffectPrefab;
    int startEffectsCount = 15;
    // Where the game's sounds go (the chains', the shots' and the frogs'); tests listen here.
    void (*playSound)(General::Common::SoundType, float volume, float delay) = &PlayOneShot;
    void Play(General::Common::SoundType type, float volume, float delay) const {
        if (playSound) playSound(type, volume, delay);
    }

    void Initialize(std::span<const Players> players);
    void StartMove() { _started = true; }
    void OnUpdate(float deltaTime);
    void OnLateUpdate(float deltaTime);
    void GameOver(Players player);
    LineInfo* Line(Players player);
    void InsertBall(Players player, int color, int index, Vec2 position, Vec2 velocity);
    void ShowDestroyEffect(Vec2 position, int colorIndex, bool sound);

    void OnDestroy() override;

    // Tests: one call per ball and shadow instead of two batches.
    void SetUseInstancing(bool on) { _useInstancing = on; }
    bool UseInstancing() const { return _useInstancing; }
    bool Initialized() const { return _initialized; }
    bool Started() const { return _started; }
    float CurrentForwardSpeed() const { return _forwardSpeed; }
    const std::vector<std::unique_ptr<LineInfo>>& Lines() const { return _lines; }
    std::span<const int> Colors() const { return _colors; }
    const General::Common::Pool<ZumaDestroyEffect>& DestroyEffects() const { return _destroyEffects; }

    // What PrepareBalls laid out for drawing, one entry per ball of every chain.
    struct BallMatrix {
        Vec2 position{};
        float scale = 0;
    };
    std::span<const BallMatrix> BallMatrices() const { return _ballMatrices; }
    std::span<const BallMatrix> ShadowMatrices() const { return _shadowMatrices; }
    std::span<const engine::Color> BallColors() const { return _ballColors; }
    std::span<const float> BallRotations() const { return _ballRotations; }
    std::span<const float> BallScrollOffsets() const { return _ballScrollOffsets; }

private:
    static void PlayOneShot(General::Common::SoundType type, float volume, float delay);
    void SpawnEffects(int playersCount);
    void PrepareBalls();
    void ShowDestroyEffects(const std::vector<NativeBall>& removed);
    LineBall* MakeLineBall(Players player);
    void CheckSettings();
    void CompleteJobs();

    bool _initialized = false, _started = false, _useInstancing = true;
    std::vector<std::unique_ptr<LineInfo>> _lines;
    std::vector<int> _colors;
    std::vector<engine::JobHandle> _jobHandles;
    engine::JobHandle _moveLinesHandle;
    General::Common::Pool<ZumaDestroyEffect> _destroyEffects;
    float _forwardSpeed = 0;

    std::vector<BallMatrix> _ballMatrices, _shadowMatrices;
    std::vector<engine::Color> _ballColors;
    std::vector<float> _ballRotations, _ballScrollOffsets;
};

} // namespace Quorrel::Frolix::Games::Zuma
