#pragma once
// The wardrobe's living picture: the selected look's avatar runs to the right forever over
// recycled ground tiles, filmed by its own camera into a 512 x 512 texture. Whenever the runner
// has gone `mapCap` units, runner, tiles and trails move back together so that coordinates stay
// small however long it runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/avatar/Avatar.h"
#include "core/data/Character.h"
#include "engine/base/Event.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI::Screens {

class WardrobeSwapEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> body;
    float hideTime = 1;  // seconds

    void Show(engine::Vec3 position);
    bool IsActive() const { return gameObject().activeSelf(); }

private:
    engine::RoutineHandle _hide;
};

class WardrobeCharacterPreview : public engine::Behaviour {
public:
    static constexpr int TextureSize = 512;
    static constexpr const char* TextureName = "WardrobeTexture";

    // Designer-set.
    engine::Ref<engine::Camera> previewCamera;
    engine::Ref<engine::Transform> previewCameraBody;  // follows the runner
    engine::Ref<engine::Transform> characterBody;      // the runner; the avatar is made under it
    engine::Ref<engine::Rigidbody2D> characterRigidbody;
    float characterSpeed = 4;  // units per second to the right
    float mapLenght = 10;      // one ground tile
    float mapCap = 100;        // distance after which everything moves back
    engine::Ref<engine::Transform> mapParent;
    engine::TemplateBuilder mapTemplate;  // one ground tile
    int mapCount = 0;                     // tiles made in advance

    static WardrobeCharacterPreview* Instance() { return _instance; }
    static std::shared_ptr<engine::RenderTexture> Texture();

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    void Initialize();
    void Activate();
    void Deactivate();
    // Loads the look's avatar unless that look is shown already; the look asked for last wins.
    void SetCharacter(const General::Data::Character& character);
    void Jump();
    void Rotate(float angle);

    bool Activated() const { return _activated; }
    const General::Data::Character& Character() const { return _character; }
    General::Common::Avatar* CurrentAvatar() const { return _avatar.Get(); }
    const std::vector<engine::Ref<engine::Transform>>& Maps() const { return _maps; }
    engine::Vec3 NextMapPosition() const { return _nextMapPosition; }
    float PendingRotation() const { return _nextRotateAngle; }

    // The rig under `parent`: camera, tile holder, runner with its kinematic body.
    static engine::GameObject* Build(engine::Transform* parent);
    // The menu scene's preview, made there when it has none yet.
    static WardrobeCharacterPreview* Ensure();

private:
    engine::Transform* TakeMap();
    void ReleaseAvatar();
    void ShiftOrigin();
    engine::Routine LoadAvatar(std::string reference, std::uint64_t serial);

    static inline WardrobeCharacterPreview* _instance = nullptr;
    bool _activated = false;
    bool _isInstance = false;
    std::vector<engine::Ref<engine::Transform>> _maps;
    std::vector<engine::Ref<WardrobeSwapEffect>> _effects;  // kept for effects to come
    General::Data::Character _character;
    engine::Ref<General::Common::Avatar> _avatar;
    engine::Ref<engine::GameObject> _avatarObject;
    engine::Vec3 _nextMapPosition{};
    bool _rotateCamera = false;
    float _nextRotateAngle = 0;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    std::uint64_t _loadSerial = 0;  // a finished load of an older request is dropped
};

// Pointer gestures on the picture: a press without a drag is a click; a drag turns the camera
// by the angle swept around the picture's pivot.
class WardrobePreviewInput : public engine::Behaviour,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerUpHandler,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler {
public:
    engine::Ref<engine::ui::RectTransform> body;
    engine::Event<> onClickedEvent;
    engine::Event<float> onDragEvent;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;

    // d wrapped into -180..180 (a step across atan2's seam stays small).
    static float WrapAngle(float d);
    // The event's angle for a move between two points relative to the pivot: the opposite of
    // the angle swept, in degrees.
    static float DragAngle(engine::Vec2 previous, engine::Vec2 current);

private:
    bool _dragged = false;
};

} // namespace Quorrel::Frolix::UI::Screens
