/*
 * Turns one die through timed rolls and paints its visible faces as flat polygons for its own
 * camera. The angle triple carries the whole state of the pose: SetSide sets it at once, while
 * StartSpin fixes a start and an end that Spin blends between frame by frame. Draw reads the
 * current triple, scale and material whenever the die camera renders. FaceNormal derives the
 * layout of the faces from the resting triples in Sides, so rolling, FacingFace and drawing agree
 * on which face is where. diceMaterials must be filled before SetType can pick a look from it.
 */
#include "puzzles/DiceController.h"

#include <algorithm>
#include <cmath>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas2D.h"

namespace Quorrel::Frolix::Dice {

using engine::Vec2;
using engine::Vec3;
using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {

// The layer only the die camera sees.
constexpr int kDiceLayer = 30;
constexpr float kHalf = 1;          // half the edge of the die in its own units
// A corner lies sqrt(3), about 1.73, from the centre; at the peak scale of 1.25 that makes about
// 2.17, still below 2.35.
constexpr float kViewHalf = 2.35f;  // the die camera's half height: a turned, popped die fits

// fmod keeps the sign of its input, hence the second step: -450 gives -90 and then 270.
float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    return a < 0 ? a + 360.f : a;
}

Vec3 RotX(Vec3 v, float deg) {
    const float r = deg * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
Vec3 RotY(Vec3 v, float deg) {
    const float r = deg * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
Vec3 RotZ(Vec3 v, float deg) {
    const float r = deg * 3.14159265f / 180.f, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Pip centres of each face in the face's own (u, v) square of -1..1.
const std::vector<Vec2>& Pips(int face) {
    // The outermost pips reach 0.55 + 0.17 = 0.72 from the centre, inside the body square of 0.92
    // that Draw fills.
    static const std::array<std::vector<Vec2>, 6> pips = {{
        {{0, 0}},
        {{-0.5f, -0.5f}, {0.5f, 0.5f}},
        {{-0.5f, -0.5f}, {0, 0}, {0.5f, 0.5f}},
        {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}},
        {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0}, {-0.5f, 0.5f}, {0.5f, 0.5f}},
        {{-0.5f, -0.55f}, {-0.5f, 0}, {-0.5f, 0.55f}, {0.5f, -0.55f}, {0.5f, 0}, {0.5f, 0.55f}},
    }};
    return pips[std::clamp(face, 0, 5)];
}

int TurnsOf(engine::Vec2i range) { return engine::Random::Range(range.x, range.y); }

} // namespace

// For faces 2 to 5 the y angle brings the model's x axis onto the view axis, so the four x angles
// only spin the shown face within the picture; for 1 and 6 the z angle does that. The first entry
// of face 2 turns its normal (0, -1, 0) by z to (1, 0, 0) and then by y to (0, 0, -1), towards the
// camera.
const DiceController::SideTable& DiceController::Sides() {
    static const SideTable sides = {{
        {{{0, 0, 0}, {0, 0, 90}, {0, 0, 180}, {0, 0, 270}}},
        {{{0, 90, 90}, {90, 90, 90}, {180, 90, 90}, {270, 90, 90}}},
        {{{0, 90, 0}, {90, 90, 0}, {180, 90, 0}, {270, 90, 0}}},
        {{{0, 270, 0}, {90, 270, 0}, {180, 270, 0}, {270, 270, 0}}},
        {{{0, 90, 270}, {90, 90, 270}, {180, 90, 270}, {270, 90, 270}}},
        {{{180, 0, 0}, {180, 0, 90}, {180, 0, 180}, {180, 0, 270}}},
    }};
    return sides;
}

// FaceNormal undoes these three turns in reverse, so the order here, the order there and the Sides
// table can only change together.
Vec3 DiceController::Rotate(Angles a, Vec3 v) { return RotY(RotX(RotZ(v, a.z), a.x), a.y); }

Vec3 DiceController::FaceNormal(int face) {
    // The model is laid out so that every entry of Sides shows its face: the normal is the
    // direction the first resting rotation of the face turns towards the camera (-z).
    static const std::array<Vec3, 6> normals = [] {
        std::array<Vec3, 6> out{};
        for (int f = 0; f < 6; ++f) {
            const Angles a = Sides()[f][0];
            // The inverse of Rotate: y is undone first, then x, then z. For {0, 90, 0} the view
            // direction (0, 0, -1) becomes (1, 0, 0), the normal of face index 2.
            out[f] = RotZ(RotX(RotY({0, 0, -1}, -a.y), -a.x), -a.z);
            // Rounding clears the residue of sine and cosine, so that a normal lies exactly along
            // one model axis.
            out[f] = {std::round(out[f].x), std::round(out[f].y), std::round(out[f].z)};
        }
        return out;
    }();
    return normals[std::clamp(face, 0, 5)];
}

int DiceController::FacingFace(Angles angles) {
    int best = 0;
    // Above the z of any unit vector, so face 0 always replaces it. The lowest z is the one turned
    // most towards the camera; on a tie the lower index stays.
    float bestZ = 2;
    for (int f = 0; f < 6; ++f) {
        const float z = Rotate(angles, FaceNormal(f)).z;
        if (z < bestZ) {
            bestZ = z;
            best = f;
        }
    }
    return best;
}

std::shared_ptr<engine::RenderTexture> DiceController::DiceTexture() {
    if (!_renderTexture && diceCamera) _renderTexture = diceCamera->targetTexture();  // made once a canvas exists
    return _renderTexture;
}

void DiceController::Initialize(int side) {
    _renderTexture.reset();
    if (auto* camera = diceCamera.Get()) {
        camera->SetTargetTexture(nullptr);
        camera->SetTargetTexture(TextureSize, TextureSize);
        // If this is still null, DiceTexture asks the camera again on a later call.
        _renderTexture = camera->targetTexture();
    }
    SetSide(side);
}

int DiceController::SetSide(int side) {
    // Only 0 and 1-6 are meant; a larger side rests on 6, as a roll clamps it.
    const int face = side > 0 ? std::min(side, 6) - 1 : engine::Random::Range(0, 6);
    const int orientation = engine::Random::Range(0, 4);
    _angles = Sides()[face][orientation];
    _scale = 1;
    return face;
}

void DiceController::SetType(DiceType type) {
    for (const auto& m : diceMaterials)
        if (m.type == type) {
            _type = type;
            // A copy, so later edits of diceMaterials show only after another SetType. A type that
            // is not in the list leaves the look as it was.
            _material = m;
            return;
        }
}

// Face and orientation are drawn before the animation begins, so the result is known at once and
// the curves only shape the way to it.
int DiceController::StartSpin(int side, std::function<void(int)> onCompleted) {
    if (_isSpinning) return -1;
    const int face = side < 1 ? engine::Random::Range(0, 6) : std::min(side - 1, 5);
    const Angles target = Sides()[face][engine::Random::Range(0, 4)];
    // The last roll leaves its whole turns in _angles, for instance z at 990; wrapped to 270, they
    // do not add to the way of this roll.
    const Angles current{Wrap360(_angles.x), Wrap360(_angles.y), Wrap360(_angles.z)};
    const Vec3 d{target.x - current.x, target.y - current.y, target.z - current.z};
    // One axis, the one with the least way to go (x before y before z), gets the whole turns.
    int axis = 0;
    if (std::fabs(d.y) < std::fabs(d.x)) axis = 1;
    if (std::fabs(d.z) < std::fabs(axis == 0 ? d.x : d.y)) axis = 2;
    const engine::Vec2i ranges[] = {xTurnsRange, yTurnsRange, zTurnsRange};
    const float axisD = axis == 0 ? d.x : axis == 1 ? d.y : d.z;
    // Whole turns do not change the resting orientation, and their sign follows the remaining way
    // so that they add to it. From (0, 0, 0) to (90, 90, 0) z has the least to go; with 2 turns
    // drawn the end is (90, 90, 720).
    const float extra = float(TurnsOf(ranges[axis])) * 360.f * (axisD < 0 ? -1.f : 1.f);
    _start = current;
    _end = target;
    (axis == 0 ? _end.x : axis == 1 ? _end.y : _end.z) += extra;
    // On an inactive object no routine starts: the face is still returned, but the angles stay and
    // onCompleted is not called.
    if (gameObject().activeInHierarchy()) StartRoutine(Spin(engine::Ref<DiceController>(this), std::move(onCompleted), face));
    return face;
}

engine::Routine DiceController::Spin(engine::Ref<DiceController> self, std::function<void(int)> onCompleted, int face) {
    self->_isSpinning = true;
    SoundOneShot::Play(SoundType::Jump, 1);
    float elapsed = 0;
    const Angles start = self->_start, end = self->_end;
    while (elapsed < self->spinDuration) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(self->spinDuration > 0 ? elapsed / self->spinDuration : 1.f, 0.f, 1.f);
        // With the curve from Create, 0.6 of the time gives 0.93, so a way of 720 degrees stands
        // at 669.6. The clamp stops a curve that overshoots from turning the die past its end; the
        // scale has no clamp, since it is meant to exceed 1.
        const float a = std::clamp(self->turnsCurve.Evaluate(t), 0.f, 1.f);
        self->_angles = {start.x + (end.x - start.x) * a, start.y + (end.y - start.y) * a,
                         start.z + (end.z - start.z) * a};
        self->_scale = self->scaleCurve.Evaluate(t);
        co_await engine::NextFrame();
        // The die may be destroyed during the wait, so no member may be touched before this test.
        if (!self) co_return;
    }
    // Lands exactly on the resting angles, whatever the curve gave last.
    self->_angles = end;
    self->_scale = 1;
    SoundOneShot::Play(SoundType::Heart, 1);
    // Cleared before the callback, so that the callback can start the next roll; StartSpin would
    // answer -1 otherwise.
    self->_isSpinning = false;
    if (onCompleted) onCompleted(face);
}

void DiceController::OnDestroy() {
    if (auto* camera = diceCamera.Get()) camera->SetTargetTexture(nullptr);
    _renderTexture.reset();
}

DiceController* DiceController::Create(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Dice", parent);
    go->SetLayer(kDiceLayer);
    auto* dice = go->AddComponent<DiceController>();
    auto* bodyGo = engine::GameObject::Create("Body", &go->transform());
    bodyGo->SetLayer(kDiceLayer);
    dice->diceBody = &bodyGo->transform();
    auto* renderer = bodyGo->AddComponent<DiceRenderer>();
    renderer->dice = dice;
    dice->meshRenderer = renderer;
    auto* cameraGo = engine::GameObject::Create("DiceCamera", &go->transform());
    cameraGo->SetLayer(kDiceLayer);
    cameraGo->transform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographicSize = kViewHalf;
    camera->backgroundColor = engine::Color::Clear();
    camera->cullingMask = 1u << kDiceLayer;
    camera->depth = -100;
    dice->diceCamera = camera;
    // Fast at first, settling gently; the die grows to about 1.25 halfway and lands back.
    dice->turnsCurve = engine::Curve({{0, 0, 2.2f, 2.2f}, {0.6f, 0.93f, 0.5f, 0.5f}, {1, 1, 0, 0}});
    dice->scaleCurve = engine::Curve({{0, 1, 0, 0}, {0.45f, 1.25f, 0, 0}, {1, 1, 0, 0}});
    dice->diceMaterials = {
        {DiceType::Classic, engine::Color::FromRGBA8(250, 250, 246), engine::Color::FromRGBA8(36, 38, 52),
         engine::Color::FromRGBA8(150, 154, 168)},
        {DiceType::Cosmo, engine::Color::FromRGBA8(30, 44, 110), engine::Color::FromRGBA8(255, 214, 90),
         engine::Color::FromRGBA8(12, 18, 54)},
    };
    dice->SetType(DiceType::Classic);
    return dice;
}

void DiceRenderer::Draw(engine::RenderContext& ctx) {
    auto* die = dice.Get();
    if (!die || &ctx.camera != die->diceCamera.Get()) return;
    const auto& m = die->Material();
    const Vec3 centre = transform().position();
    const auto view = ctx.view * engine::Affine2D::Translate({centre.x, centre.y});
    const float size = kHalf * die->Scale();
    auto& canvas = ctx.canvas;
    canvas.SetTransform(view);
    const auto angles = die->GetAngles();
    const auto project = [&](Vec3 p) {
        const Vec3 r = DiceController::Rotate(angles, p);
        // The projection is orthographic: z is dropped, so depth does not change the size.
        return Vec2{r.x * size, r.y * size};
    };
    for (int f = 0; f < 6; ++f) {
        const Vec3 n = DiceController::FaceNormal(f);
        const float facing = -DiceController::Rotate(angles, n).z;
        // facing is 1 for a face seen head-on and 0 edge-on. With the far faces dropped no depth
        // sorting is needed, because the front faces of a convex body do not overlap when
        // projected.
        if (facing <= 0.01f) continue;
        // The face's own axes: u along a model axis across the normal, v = n x u.
        const Vec3 u = std::fabs(n.x) > 0.5f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
        const Vec3 v = Cross(n, u);
        const auto at = [&](float a, float b) {
            // With half an edge of 1 the normal is also the face's centre. For face 1, n = (0, 0,
            // -1), u = (1, 0, 0) and v = (0, -1, 0), so at(1, 1) is the corner (1, -1, -1).
            return project({n.x + u.x * a + v.x * b, n.y + u.y * a + v.y * b, n.z + u.z * a + v.z * b});
        };
        const float light = 0.55f + 0.45f * facing;
        const auto shade = [&](engine::Color c) { return engine::Color{c.r * light, c.g * light, c.b * light, c.a}; };
        const Vec2 edge[] = {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
        // Later fills cover earlier ones: the full square in the edge colour, the body at 0.92
        // that leaves a rim of it, then the pips.
        canvas.FillConvex(edge, shade(m.edge));
        const Vec2 face[] = {at(-0.92f, -0.92f), at(0.92f, -0.92f), at(0.92f, 0.92f), at(-0.92f, 0.92f)};
        canvas.FillConvex(face, shade(m.body));
        for (const Vec2 pip : Pips(f)) {
            std::array<Vec2, 14> ring{};
            for (int i = 0; i < int(ring.size()); ++i) {
                const float t = float(i) / float(ring.size()) * 6.2831853f;
                ring[i] = at(pip.x + 0.17f * std::cos(t), pip.y + 0.17f * std::sin(t));
            }
            canvas.FillConvex(ring, shade(m.pip));
        }
    }
}

} // namespace Quorrel::Frolix::Dice
