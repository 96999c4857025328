/*
 * Renders a character running without end into a texture that the menu can show. Ensure builds and
 * initializes the single rig, Activate and Deactivate bound a visit, and SetCharacter loads a look
 * asynchronously under a serial number that discards overtaken loads. Physics moves the runner,
 * Update lays ground tiles ahead of it and moves everything back near the origin once it has gone
 * far enough, and LateUpdate makes the camera follow. The input class turns pointer drags into
 * angles and undragged presses into clicks.
 */
#include "ui/screens/WardrobePreview.h"

#include <algorithm>
#include <cmath>

#include "core/avatar/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/RectTransformUtility.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Ref;
using engine::Vec2;
using engine::Vec3;
using General::Common::Animator;
using General::Common::Avatar;

// ---- Swap effect -------------------------------------------------------------------------------

void WardrobeSwapEffect::Show(Vec3 position) {
    if (body) body->SetPosition({position.x, position.y, 0});
    gameObject().SetActive(true);
    // A second Show before the effect has hidden cancels the earlier hide, so the effect stays for
    // a full hideTime again.
    StopRoutine(_hide);
    Ref<WardrobeSwapEffect> self(this);
    _hide = Invoke([self] { if (self) self->gameObject().SetActive(false); }, hideTime);
}

// ---- Preview -----------------------------------------------------------------------------------

std::shared_ptr<engine::RenderTexture> WardrobeCharacterPreview::Texture() {
    auto* preview = _instance;
    if (!preview) return nullptr;
    if (!preview->_renderTexture && preview->previewCamera)
        preview->_renderTexture = preview->previewCamera->targetTexture();  // made once a canvas exists
    return preview->_renderTexture;
}

void WardrobeCharacterPreview::Start() {
    if (_isInstance) return;  // made the instance early by Ensure
    // Only one rig may live, so a later one destroys itself and never runs Initialize.
    if (_instance && _instance != this) {
        engine::World::Destroy(&gameObject());
        return;
    }
    _instance = this;
    _isInstance = true;
    Initialize();
}

void WardrobeCharacterPreview::OnDestroy() {
    // A surplus rig destroyed by Start must not clear the pointer to the one in use.
    if (_instance == this) _instance = nullptr;
    if (previewCamera) previewCamera->SetTargetTexture(nullptr);
    _renderTexture.reset();
}

void WardrobeCharacterPreview::Initialize() {
    // One tile length behind the origin, because Update adds a length before it places a tile; the
    // first tile therefore lands at 0.
    _nextMapPosition = {-mapLenght, 0, 0};
    for (int i = 0; i < mapCount && mapParent && mapTemplate; ++i)
        if (auto* tile = mapTemplate(mapParent.Get())) {
            // An inactive tile counts as free for TakeMap.
            tile->SetActive(false);
            _maps.emplace_back(&tile->transform());
        }
    Deactivate();
    // A fresh texture replaces any earlier one; the camera makes it on the canvas it draws on.
    _renderTexture.reset();
    if (previewCamera) {
        previewCamera->SetTargetTexture(nullptr);
        previewCamera->SetTargetTexture(TextureSize, TextureSize);
        _renderTexture = previewCamera->targetTexture();
    }
}

// Runner and tiles are not reset here. Deactivate leaves their positions alone, so the ground
// still fits the runner on the next visit.
void WardrobeCharacterPreview::Activate() {
    if (previewCameraBody) previewCameraBody->gameObject().SetActive(true);
    if (mapParent) mapParent->gameObject().SetActive(true);
    if (characterBody) characterBody->gameObject().SetActive(true);
    _activated = true;
}

void WardrobeCharacterPreview::Deactivate() {
    if (previewCameraBody) previewCameraBody->gameObject().SetActive(false);
    if (mapParent) mapParent->gameObject().SetActive(false);
    if (characterBody) characterBody->gameObject().SetActive(false);
    ReleaseAvatar();
    // Forgetting the look lets the next visit load the same one again; SetCharacter would
    // otherwise skip it as unchanged.
    _character = {};
    ++_loadSerial;  // a load still under way belongs to the visit that ended
    _activated = false;
}

void WardrobeCharacterPreview::ReleaseAvatar() {
    if (auto* go = _avatarObject.Get()) engine::Templates::ReleaseInstance(go);
    _avatarObject.Reset();
    _avatar.Reset();
}

void WardrobeCharacterPreview::SetCharacter(const General::Data::Character& character) {
    // An empty id never counts as a repeat.
    if (!character.id.empty() && character.id == _character.id) return;
    _character = character;
    // Taken even when the look turns out to have no avatar, so an older load cannot appear
    // afterwards. If one pick gets serial 5 and the next gets 6, the first load finds 5 != 6 when
    // it ends and releases its copy.
    const std::uint64_t serial = ++_loadSerial;
    if (character.avatarReference.empty() || !engine::Templates::IsRegistered(character.avatarReference)) {
        engine::Log::Warning("Wardrobe preview: no avatar for '" + character.id + "'");
        return;
    }
    StartRoutine(LoadAvatar(character.avatarReference, serial));
}

engine::Routine WardrobeCharacterPreview::LoadAvatar(std::string reference, std::uint64_t serial) {
    auto op = engine::Templates::InstantiateAsync(reference, characterBody.Get());
    co_await op;
    if (op->failed() || !op->result || !*op->result) {
        engine::Log::Error("Wardrobe preview: avatar '" + reference + "' failed: " + op->error());
        co_return;
    }
    Ref<engine::GameObject> copy(*op->result);
    if (!copy) co_return;
    if (serial != _loadSerial || !characterBody) {
        // A later pick, or a hide, overtook this load.
        engine::Templates::ReleaseInstance(copy.Get());
        co_return;
    }
    copy->SetActive(true);
    // The previous avatar goes only now that its successor is ready, so the runner is not missing
    // during the load.
    ReleaseAvatar();
    _avatarObject = copy;
    _avatar = copy->GetComponent<Avatar>();
    if (auto* avatar = _avatar.Get()) {
        avatar->ResetBody();
        if (auto* animator = avatar->GetAnimator()) animator->SetBool("Run", true);
    } else {
        auto& t = copy->transform();
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalEulerAngles({0, 0, 0});
        t.SetLocalScale({1, 1, 1});
    }
    if (characterRigidbody) characterRigidbody->SetVelocity({characterSpeed, 0});
    // Removes trail points left from before the avatar was put in place, which would draw a
    // streak.
    for (auto* trail : copy->GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
}

void WardrobeCharacterPreview::Jump() {
    if (auto* avatar = _avatar.Get())
        if (auto* animator = avatar->GetAnimator()) animator->SetTrigger("InstantJump");
}

void WardrobeCharacterPreview::Rotate(float angle) {
    // Adds up the drags of one frame for LateUpdate: 5 and then -2 turn the camera by 3.
    _nextRotateAngle += angle;
    _rotateCamera = true;
}

// Reuses the first hidden tile and builds another only when none is free. The tile comes back
// active but still at its old position, so the caller has to place it.
engine::Transform* WardrobeCharacterPreview::TakeMap() {
    for (auto& tile : _maps)
        if (tile && !tile->gameObject().activeSelf()) {
            tile->gameObject().SetActive(true);
            return tile.Get();
        }
    if (!mapTemplate || !mapParent) return nullptr;
    auto* tile = mapTemplate(mapParent.Get());
    if (!tile) return nullptr;
    tile->SetActive(true);
    _maps.emplace_back(&tile->transform());
    return &tile->transform();
}

void WardrobeCharacterPreview::FixedUpdate() {
    if (_activated && characterRigidbody) characterRigidbody->SetVelocity({characterSpeed, 0});
}

void WardrobeCharacterPreview::Update() {
    if (!_activated || !characterBody) return;
    const float runnerX = characterBody->localPosition().x;
    // With a tile length of 10 and the runner at 0, tiles go to 0, 10 and 20, and the loop stops
    // at 20 > 10. The ground thus reaches more than one length ahead.
    while (_nextMapPosition.x <= runnerX + mapLenght) {
        _nextMapPosition.x += mapLenght;
        auto* tile = TakeMap();
        if (!tile) break;
        tile->SetLocalPosition(_nextMapPosition);
    }
    // A tile is hidden once its position is more than one length behind the runner, which frees it
    // for TakeMap.
    for (auto& tile : _maps)
        if (tile && tile->gameObject().activeSelf() && tile->localPosition().x < runnerX - mapLenght)
            tile->gameObject().SetActive(false);
    if (runnerX > mapCap) ShiftOrigin();
}

// Moves the whole run back by mapCap to keep coordinates small and floats precise. With a cap of
// 1000, a runner at 1000.5 goes to 0.5 and a tile at 1010 to 10, so their distances stay the same.
// Hidden tiles are left out, as they get a new position when reused.
void WardrobeCharacterPreview::ShiftOrigin() {
    _nextMapPosition.x -= mapCap;
    for (auto& tile : _maps)
        if (tile && tile->gameObject().activeSelf()) {
            auto p = tile->localPosition();
            tile->SetLocalPosition({p.x - mapCap, p.y, p.z});
        }
    auto p = characterBody->localPosition();
    characterBody->SetLocalPosition({p.x - mapCap, p.y, p.z});
    if (characterRigidbody) {
        // The physics body takes world coordinates, which include the rig's own offset, unlike the
        // local position set above.
        const Vec3 world = characterBody->position();
        characterRigidbody->SetPosition({world.x, world.y});
    }
    if (auto* go = _avatarObject.Get())
        for (auto* trail : go->GetComponentsInChildren<engine::TrailRenderer>(true)) {
            if (!trail->emitting || trail->positionCount() == 0) continue;
            std::vector<Vec3> points;
            // The points are copied out first because Clear empties the trail. Left unshifted, the
            // trail would stretch over the whole mapCap distance.
            for (int i = 0; i < trail->positionCount(); ++i) points.push_back(trail->GetPosition(i));
            trail->Clear();
            for (auto q : points) trail->AddPosition({q.x - mapCap, q.y, q.z});
        }
}

// Follows after Update, so a shift of the origin and the camera's move fall in the same frame and
// the picture does not jump. Only x follows; height and depth stay as built.
void WardrobeCharacterPreview::LateUpdate() {
    if (!_activated || !previewCameraBody || !characterBody) return;
    auto p = previewCameraBody->localPosition();
    previewCameraBody->SetLocalPosition({characterBody->localPosition().x, p.y, p.z});
    if (_rotateCamera) {
        previewCameraBody->Rotate(_nextRotateAngle);
        _nextRotateAngle = 0;
        _rotateCamera = false;
    }
}

namespace {

// The rig sits far below the menu's own world so that no other camera sees it.
constexpr Vec3 kRigPosition{0, -1000, 0};
constexpr float kCameraHeight = 0.75f;  // frames the avatar's feet to its face
// Half the height of the view: centred on 0.75, it shows y from -0.5 to 2 in the rig's space.
constexpr float kCameraSize = 1.25f;

engine::GameObject* BuildTile(engine::Transform* parent) {
    // The strip hangs under an empty root, so Update can position the root without losing the
    // strip's offset.
    auto* tile = engine::GameObject::Create("Ground", parent);
    auto* strip = engine::GameObject::Create("Strip", &tile->transform());
    auto* r = strip->AddComponent<engine::SpriteRenderer>();
    r->SetSpriteName("WardrobePreview/ground");
    // A 1000 x 80 pixel strip: one tile long, its top at the runner's feet.
    strip->transform().SetLocalPosition({0, -0.4f, 0});
    return tile;
}

} // namespace

engine::GameObject* WardrobeCharacterPreview::Build(engine::Transform* parent) {
    auto* root = engine::GameObject::Create("WardrobePreview", parent);
    // Kept inactive until the fields are filled in, so the preview does not start half built.
    root->SetActive(false);
    root->transform().SetLocalPosition(kRigPosition);
    auto* preview = root->AddComponent<WardrobeCharacterPreview>();

    auto* cameraBody = engine::GameObject::Create("CameraBody", &root->transform());
    cameraBody->transform().SetLocalPosition({0, kCameraHeight, -10});
    auto* camera = cameraBody->AddComponent<engine::Camera>();
    camera->orthographicSize = kCameraSize;
    camera->depth = -10;
    camera->backgroundColor = engine::Color::FromRGBA8(0xBF, 0xE6, 0xFF);
    preview->previewCamera = camera;
    preview->previewCameraBody = &cameraBody->transform();

    auto* maps = engine::GameObject::Create("Maps", &root->transform());
    preview->mapParent = &maps->transform();
    preview->mapTemplate = &BuildTile;
    // Enough for a steady run: with the runner exactly one tile length along, the tiles at 0, 1, 2
    // and 3 lengths are all active. TakeMap adds more if a long frame needs them.
    preview->mapCount = 4;

    auto* runner = engine::GameObject::Create("Character", &root->transform());
    auto* body = runner->AddComponent<engine::Rigidbody2D>();
    // Kinematic, so only the velocity set here moves the runner; neither gravity nor collisions
    // push it.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetGravityScale(0);
    preview->characterBody = &runner->transform();
    preview->characterRigidbody = body;
    root->SetActive(true);
    return root;
}

WardrobeCharacterPreview* WardrobeCharacterPreview::Ensure() {
    if (_instance) return _instance;
    auto* go = Build(nullptr);
    auto* preview = go->GetComponent<WardrobeCharacterPreview>();
    // Start would run next frame; the screen needs the preview and its texture now.
    if (preview && !_instance) {
        _instance = preview;
        // Without this flag, Start would run Initialize a second time, adding another set of tiles
        // and deactivating the rig.
        preview->_isInstance = true;
        preview->Initialize();
    }
    return preview;
}

// ---- Input -------------------------------------------------------------------------------------

float WardrobePreviewInput::WrapAngle(float d) {
    // Brings the angle into 0 to 360, and the last step into -180 to 180: 350 becomes -10, and
    // -190 becomes 170.
    d = d - std::floor(d / 360.f) * 360.f;
    // Rounding can turn a tiny negative angle into exactly 360, which the last step makes 0.
    d = std::clamp(d, 0.f, 360.f);
    return d > 180.f ? d - 360.f : d;
}

float WardrobePreviewInput::DragAngle(Vec2 previous, Vec2 current) {
    constexpr float kDegrees = 57.29577951308232f;
    // Angles are taken about the local origin. Crossing the negative x axis from 170 to -170
    // degrees gives -340, which wraps to a turn of 20. The result is negated because it turns the
    // camera, and the picture turns the opposite way.
    const float d = (std::atan2(current.y, current.x) - std::atan2(previous.y, previous.x)) * kDegrees;
    return -WrapAngle(d);
}

void WardrobePreviewInput::OnPointerDown(engine::ui::PointerEventData&) { _dragged = false; }

void WardrobePreviewInput::OnPointerUp(engine::ui::PointerEventData&) {
    // A press counts as a click only if no drag came between down and up.
    if (!_dragged) onClickedEvent.Invoke();
    _dragged = false;
}

void WardrobePreviewInput::OnBeginDrag(engine::ui::PointerEventData&) { _dragged = true; }

void WardrobePreviewInput::OnDrag(engine::ui::PointerEventData& e) {
    // Set even when no angle can be computed, so releasing after such a drag is still no click.
    _dragged = true;
    auto* rect = body.Get();
    if (!rect) return;
    Vec2 current, previous;
    // Both ends of the step are converted to local points; if either conversion fails, no drag is
    // reported.
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, e.pressEventCamera,
                                                                              current) ||
        !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position - e.delta,
                                                                              e.pressEventCamera, previous))
        return;
    // Local points are measured from the pivot already.
    onDragEvent.Invoke(DragAngle(previous, current));
}

} // namespace Quorrel::Frolix::UI::Screens
