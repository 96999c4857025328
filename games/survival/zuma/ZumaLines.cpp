/*
 * Steps the ball chains and draws them, in two halves of a frame. InsertBall queues hits at any
 * time; OnUpdate turns them into inserted balls, fills one job per line and schedules it.
 * OnLateUpdate completes the jobs, then copies the balls into flat render arrays, shows the
 * removals and moves the collision proxies to match. Between those calls a line's balls belong to
 * its job, so code that changes or frees them must call CompleteJobs first. The renderer at the
 * end takes its balls from the flat arrays and never from the chains.
 */
#include "games/survival/zuma/ZumaLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Global.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Canvas2D.h"

namespace Quorrel::Frolix::Games::Zuma {

namespace {

using General::Common::SoundOneShot;
using General::Common::SoundType;

constexpr int SequenceLength = 100;
constexpr float TapVolumeMin = 0.25f, TapVolumeMax = 0.35f;
constexpr float VoiceVolumeMin = 0.55f, VoiceVolumeMax = 0.95f, VoiceDelay = 0.25f;
// The voice plays for more than this many removed balls, so from six up.
constexpr std::size_t VoiceAbove = 5;

// A designer value that must be above zero; a bad one is logged and takes its default.
void KeepPositive(float& value, const char* field, float fallback) {
    // A NaN fails this test too and is replaced like a zero or a negative value.
    if (value > 0) return;
    engine::Log::Errorf("Zuma: {} is {}; the default {} is used", field, value, fallback);
    value = fallback;
}

} // namespace

// ---- LineBall ----

Vec2 LineBall::Position() const {
    const engine::Vec3 p = body ? body->position() : transform().position();
    return {p.x, p.y};
}

// Besides moving the proxy, this records which chain slot, colour and match state it stands for.
// The index is a slot and not a lasting identity: when balls are inserted or removed, the same
// proxy comes to stand for another ball.
void LineBall::SetPosition(Vec2 position, int index, int colorIndex, float scale, bool gameOver) {
    engine::Transform* t = body ? body.Get() : &transform();
    t->SetPosition({position.x, position.y, 0});
    t->SetLocalScale({scale, scale, scale});
    if (rigidBody2D) rigidBody2D->MovePosition(position);
    _index = index;
    _colorIndex = colorIndex;
    _gameOver = gameOver;
}

// ---- ZumaDestroyEffect ----

void ZumaDestroyEffect::Show(Vec2 position, int colorIndex) {
    const engine::Color c = General::Enums::Global::colors[std::size_t(std::clamp(colorIndex, 0, 3))];
    // The colour goes in before the systems play, so that the new particles start with it.
    for (auto& ps : coloredParticleSystems)
        if (ps) ps->main.startColor = engine::MinMaxColor(c);
    TimedEffect::Show(position.x, position.y);
    for (auto& ps : coloredParticleSystems)
        if (ps) ps->Play();
}

// ---- ZumaLines ----

void ZumaLines::CheckSettings() {
    // Must run before the lines are built: Initialize divides the path length by ballSize, and the
    // other two values are handed to each job.
    KeepPositive(ballSpacing, "ballSpacing", DefaultBallSpacing);
    KeepPositive(ballSize, "ballSize", DefaultBallSize);
    KeepPositive(insertTime, "insertTime", DefaultInsertTime);
}

// Returns null when there is no prefab or the made object has no LineBall, so callers have to
// check. The proxy starts inactive, and PrepareBalls switches it on once a ball fills its slot.
LineBall* ZumaLines::MakeLineBall(Players player) {
    engine::GameObject* go = lineBallPrefab ? lineBallPrefab(ballsParent.Get()) : nullptr;
    LineBall* ball = go ? go->GetComponent<LineBall>() : nullptr;
    if (!ball) return nullptr;
    ball->SetPlayer(player);
    go->SetActive(false);
    return ball;
}

void ZumaLines::Initialize(std::span<const Players> players) {
    // Scheduled jobs point into the lines that are cleared below, so they have to finish first.
    CompleteJobs();
    CheckSettings();
    _forwardSpeed = forwardSpeed;
    _lines.clear();
    _colors.resize(SequenceLength);
    // One sequence serves all the seats; a line differs by its colorAdd, the seat number, which is
    // also what the frog adds to its shots.
    for (int& c : _colors) c = engine::Random::Range(0, 4);
    for (const Players p : players) {
        const std::size_t at = std::size_t(p);
        // The seat number doubles as the index of its path. A seat without one is skipped and the
        // others still get their chains.
        if (at >= splineContainer.size()) {
            engine::Log::Errorf("Zuma: there is no path for seat {}; it gets no chain", int(p));
            continue;
        }
        const float length = splineContainer[at].Length();
        // Written as a negation so that a NaN length is refused along with zero and negative ones.
        if (!(length > 0)) {
            engine::Log::Errorf("Zuma: the path of seat {} has length {}; it gets no chain", int(p), length);
            continue;
        }
        auto line = std::make_unique<LineInfo>();
        line->player = p;
        line->spline = splineContainer[at];
        line->lenght = length;
        line->colorAdd = int(p);
        line->gameOverSpeed = _forwardSpeed;
        // Enough proxies for a path filled with balls edge to edge: length 20 with ballSize 0.6
        // gives 33.3, rounded up to 34. PrepareBalls makes more if the chain outgrows them.
        const int proxies = int(std::ceil(length / ballSize));
        for (int i = 0; i < proxies; ++i)
            if (LineBall* ball = MakeLineBall(p)) line->lineBalls.emplace_back(ball);
        // Each line lives in its own allocation, so pointers to it from jobs or from Line() stay
        // valid while this vector grows. The next Initialize ends them.
        _lines.push_back(std::move(line));
    }
    // Handles share their index with the lines, as OnUpdate relies on.
    _jobHandles.assign(_lines.size(), {});
    SpawnEffects(int(players.size()));
    _initialized = true;
}

void ZumaLines::SpawnEffects(int playersCount) {
    _destroyEffects = General::Common::Pool<ZumaDestroyEffect>(
        General::Common::MakeFromTemplate<ZumaDestroyEffect>(destroyEffectPrefab, effectsParent));
    if (destroyEffectPrefab) _destroyEffects.Fill(startEffectsCount * playersCount);
}

// Null for a seat that was not in the match or was skipped for its path.
ZumaLines::LineInfo* ZumaLines::Line(Players player) {
    for (auto& line : _lines)
        if (line->player == player) return line.get();
    return nullptr;
}

void ZumaLines::GameOver(Players player) {
    if (LineInfo* line = Line(player)) line->gameOver = true;
}

void ZumaLines::InsertBall(Players player, int color, int index, Vec2 position, Vec2 velocity) {
    LineInfo* line = Line(player);
    if (!line) return;
    auto& added = line->addedBalls;
    // One hit per chain ball is kept between two updates: a second shot that names the same index
    // is dropped, and the first stands.
    if (std::any_of(added.begin(), added.end(), [index](const AddedBall& a) { return a.index == index; })) return;
    // This touches only the queue. A scheduled job reads insertedBall instead, so a hit registered
    // meanwhile waits for the next OnUpdate.
    added.push_back({color, index, position, velocity});
    // Highest index first, so an insertion never moves a ball that a later one names.
    std::stable_sort(added.begin(), added.end(), [](const AddedBall& a, const AddedBall& b) { return a.index > b.index; });
}

void ZumaLines::OnUpdate(float deltaTime) {
    if (!_initialized) return;
    CompleteJobs();  // a frame without its after-frame call leaves no job behind
    // Before the start the jobs still run, with a zero delta, so the shared speed does not grow
    // yet.
    const float dt = _started ? deltaTime : 0.f;
    _forwardSpeed += forwardSpeedMultiply * dt;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        LineInfo& line = *_lines[i];
        // Cleared here and not after the job, since the job views this list through a span until
        // it completes.
        line.insertedBall.clear();
        for (const AddedBall& a : line.addedBalls) line.insertedBall.push_back(NativeBall::FromAdded(a));
        line.addedBalls.clear();
        // A line that is out eases toward the game-over speed by at most dt * gameOverAcceleration
        // per update, and leaves the shared speed of the other lines alone.
        if (line.gameOver) line.gameOverSpeed = MoveTowards(line.gameOverSpeed, gameOverSpeed, dt * gameOverAcceleration);
        MoveLineJob job;
        job.spline = &line.spline;
        job.pathLength = line.lenght;
        job.gameOver = line.gameOver;
        job.deltaTime = dt;
        job.forwardSpeed = line.gameOver ? line.gameOverSpeed : _forwardSpeed;
        job.backwardSpeed = backwardSpeed;
        job.acceleration = backwardAcceleration;
        job.insertTime = insertTime;
        job.spacing = ballSpacing;
        job.spacingThreshold = ballSpacingThreshold;
        job.impulse = impulsePower;
        job.insertedBalls = line.insertedBall;
        job.balls = &line.balls;
        job.colors = _colors;
        job.colorAdd = line.colorAdd;
        job.lastColor = &line.lastColor;
        job.removedBalls = &line.removedBalls;
        job.matchedIndexes = &line.matchedIndexes;
        // Stored in the line because the scheduled call keeps only a pointer to it; the local job
        // ends with this pass of the loop.
        line.jobLine = job;
        // A line's step takes microseconds: it runs at once rather than through a worker.
        const MoveLineJob* lineJob = &line.jobLine;
        _jobHandles[i] = engine::Jobs::Schedule([lineJob] { lineJob->Execute(); }, {}, engine::JobSize::Small);
    }
    _moveLinesHandle = engine::Jobs::Combine(_jobHandles);
}

// Resets the handle after the wait, so a further call in the same frame finds nothing left to wait
// for.
void ZumaLines::CompleteJobs() {
    _moveLinesHandle.Complete();
    _moveLinesHandle = {};
}

void ZumaLines::OnLateUpdate(float) {
    if (!_initialized) return;
    CompleteJobs();
    PrepareBalls();
}

// Needs the jobs completed, as it reads the balls they write. The arrays are sized for all lines
// together and filled through one running index, so entry n means the same ball in each of them.
void ZumaLines::PrepareBalls() {
    std::size_t total = 0;
    for (const auto& line : _lines) total += line->balls.size();
    _ballMatrices.resize(total);
    _shadowMatrices.resize(total);
    _ballColors.resize(total);
    _ballRotations.resize(total);
    _ballScrollOffsets.resize(total);
    std::size_t at = 0;
    for (auto& linePtr : _lines) {
        LineInfo& line = *linePtr;
        if (!line.removedBalls.empty()) {
            ShowDestroyEffects(line.removedBalls);
            // Emptied once shown, otherwise the same bursts would appear again in the next frame.
            line.removedBalls.clear();
        }
        // Shrinks a ball over the last unit of the path: at length 20, a ball at 19.7 has factor
        // 0.3, and one at or past the end has 0.
        const auto fade = [&line](const NativeBall& b) { return std::clamp(line.lenght - b.distance, 0.f, 1.f); };
        for (const NativeBall& b : line.balls) {
            const float scale = ballSize * fade(b);
            _ballMatrices[at] = {b.position, scale};
            _shadowMatrices[at] = {{b.position.x + ballShadowOffset.x, b.position.y + ballShadowOffset.y}, scale};
            _ballColors[at] = General::Enums::Global::colors[std::size_t(std::clamp(b.color, 0, 3))];
            _ballRotations[at] = b.rotation;
            _ballScrollOffsets[at] = b.distance;
            ++at;
        }
        // Grows the proxies when the chain holds more balls than the path length suggested. A
        // failed make ends the loop, which would otherwise never finish.
        while (line.lineBalls.size() < line.balls.size()) {
            LineBall* ball = MakeLineBall(line.player);
            if (!ball) break;
            line.lineBalls.emplace_back(ball);
        }
        for (std::size_t j = 0; j < line.lineBalls.size(); ++j) {
            LineBall* proxy = line.lineBalls[j].Get();
            if (!proxy) continue;
            // Proxy j stands for ball j, and proxies beyond the chain's length are switched off
            // and kept for later.
            const bool on = j < line.balls.size();
            if (proxy->Enabled() != on) {
                // A proxy switched on starts at its ball: moved there, it would sweep across the
                // field from where it last stood and could touch a path's end on the way.
                if (on) proxy->body->SetPosition({line.balls[j].position.x, line.balls[j].position.y, 0});
                proxy->Enable(on);
            }
            if (!on) continue;
            const NativeBall& b = line.balls[j];
            // The proxy is scaled by the fade alone, while the drawn ball is scaled by ballSize
            // times the fade.
            proxy->SetPosition(b.position, int(j), b.color, fade(b), line.gameOver);
        }
    }
}

void ZumaLines::ShowDestroyEffects(const std::vector<NativeBall>& removed) {
    // The bursts are shown silently and one sound covers the whole batch, however many balls went.
    for (const NativeBall& b : removed) ShowDestroyEffect(b.position, b.color, false);
    playSound(SoundType::TapHex, engine::Random::Range(TapVolumeMin, TapVolumeMax), 0);
    if (removed.size() > VoiceAbove)
        playSound(SoundType::VoiceCanStopMe, engine::Random::Range(VoiceVolumeMin, VoiceVolumeMax), VoiceDelay);
}

void ZumaLines::ShowDestroyEffect(Vec2 position, int colorIndex, bool sound) {
    // Counted before Get, because comparing the count afterwards is how a grown pool is noticed.
    const std::size_t before = _destroyEffects.Count();
    ZumaDestroyEffect* effect = _destroyEffects.Get();
    if (!effect) return;
    effect->Show(position, colorIndex);
    // A shot ball plays its own burst sound: only a grown pool sounds here.
    if (_destroyEffects.Count() > before && sound)
        playSound(SoundType::TapHex, engine::Random::Range(TapVolumeMin, TapVolumeMax), 0);
}

void ZumaLines::PlayOneShot(SoundType type, float volume, float delay) { SoundOneShot::Play(type, volume, delay); }

// A job still out would write into lines that are about to be freed.
void ZumaLines::OnDestroy() { CompleteJobs(); }

// ---- ZumaBallsRenderer ----

namespace {

// Appends to a renderer's reused vertex and index lists.
struct Mesh {
    // References to the renderer's own lists; clearing them keeps their capacity, so a steady
    // number of balls needs no new allocations.
    std::vector<engine::Vertex2D>& vertices;
    std::vector<int>& indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void Fan(Vec2 centre, float radius, engine::Color c, int segments) {
        const int first = int(vertices.size());
        vertices.push_back({centre, c, {}});
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * float(i) / float(segments);
            vertices.push_back({{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, c, {}});
        }
        // The modulo joins the last rim point to the first: with 8 segments, i = 7 gives the
        // triangle first, first + 8, first + 1.
        for (int i = 0; i < segments; ++i) indices.insert(indices.end(), {first, first + 1 + i, first + 1 + (i + 1) % segments});
    }
    // Expects the corners in order around the shape, as it is split along the line from corner 0
    // to corner 2.
    void Quad(const Vec2 (&p)[4], engine::Color c) {
        const int first = int(vertices.size());
        for (const Vec2& q : p) vertices.push_back({q, c, {}});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
};

engine::Color Darker(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A rolling ball seen from above: its disc, a band across the heading that runs over the ball as
// it rolls, and a fixed highlight.
void AppendBall(Mesh& mesh, Vec2 centre, float radius, engine::Color c, float heading, float rolled, int segments) {
    // A ball faded out at the path's end has no radius and adds nothing to the mesh.
    if (radius <= 0) return;
    mesh.Fan(centre, radius, c, segments);
    const float a = heading * std::numbers::pi_v<float> / 180.f;
    // u points along the heading and v across it; the band is laid out in these axes.
    const Vec2 u{std::cos(a), std::sin(a)}, v{-u.y, u.x};
    // Keeps the fraction of a turn, also for negative values: 2.25 gives 0.25 and -0.25 gives
    // 0.75.
    const float phase = rolled - std::floor(rolled);
    // Phase 0 puts the band at the back rim, 0.5 at the centre and 0.25 at -0.71 of the radius.
    // The cosine makes it slow down toward the rims, as a mark on a turning ball would.
    const float along = -radius * std::cos(std::numbers::pi_v<float> * phase);  // over the top, back to front
    const float half = radius * 0.2f;
    const float x0 = std::clamp(along - half, -radius, radius), x1 = std::clamp(along + half, -radius, radius);
    // Half the disc's width at distance x from the centre: 0.6 of the radius gives 0.8 of it. The
    // max keeps rounding at the rim from passing a negative number to the root.
    const auto chord = [radius](float x) { return std::sqrt(std::max(radius * radius - x * x, 0.f)); };
    if (x1 > x0) {
        const float c0 = chord(x0), c1 = chord(x1);
        // All four corners lie on the disc's edge, so the band never sticks out of the ball.
        const Vec2 corners[4] = {centre + u * x0 - v * c0, centre + u * x1 - v * c1, centre + u * x1 + v * c1,
                                 centre + u * x0 + v * c0};
        mesh.Quad(corners, Darker(c, 0.72f));
    }
    mesh.Fan({centre.x - radius * 0.35f, centre.y + radius * 0.35f}, radius * 0.22f,
             engine::Color::Lerp(c, engine::Color::White(), 0.55f), std::max(segments / 2, 3));
}

} // namespace

bool ZumaBallsRenderer::HasContent() const { return lines && !lines->BallMatrices().empty(); }

void ZumaBallsRenderer::Draw(engine::RenderContext& ctx) {
    ZumaLines* source = lines.Get();
    if (!source) return;
    auto& canvas = ctx.canvas;
    canvas.SetTransform(ctx.view);
    const auto balls = source->BallMatrices();
    const auto shadows = source->ShadowMatrices();
    const auto colours = source->BallColors();
    const auto headings = source->BallRotations();
    const auto scrolls = source->BallScrollOffsets();
    const float scrollSpeed = source->ballScrollSpeed;
    const engine::Color shadowColour{0, 0, 0, 0.3f};
    Mesh mesh{_vertices, _indices};
    // Draws what has been gathered and empties the lists. With instancing on, this happens once
    // for all shadows and once for all balls; otherwise it happens after each one, and the last
    // call finds nothing to draw.
    const auto flush = [&canvas, &mesh] {
        if (!mesh.vertices.empty()) canvas.DrawTriangles(mesh.vertices, mesh.indices);
        mesh.Clear();
    };
    // Shadows lie under every ball, so they all go first in both ways of drawing.
    mesh.Clear();
    for (std::size_t i = 0; i < shadows.size(); ++i) {
        // The scale is a diameter, hence the half.
        mesh.Fan(shadows[i].position, shadows[i].scale / 2, shadowColour * color, segments);
        if (!source->UseInstancing()) flush();
    }
    flush();
    for (std::size_t i = 0; i < balls.size(); ++i) {
        AppendBall(mesh, balls[i].position, balls[i].scale / 2, colours[i] * color, headings[i], scrolls[i] * scrollSpeed,
                   segments);
        if (!source->UseInstancing()) flush();
    }
    flush();
}

} // namespace Quorrel::Frolix::Games::Zuma
