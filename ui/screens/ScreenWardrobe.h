#pragma once
// The screen "wardrobe": for each character group, which of its looks is used from now on. A
// row of big faces shows each group's current look; the open group's looks fan out as small
// faces on a circle around the running preview; one button buys the selected look, picks it, or
// shows that it is the group's look already. Looks are never borrowed here.
#include <functional>
#include <string>
#include <vector>

#include "core/data/Character.h"
#include "core/utils/LocalizedString.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/Screen.h"
#include "ui/widgets/AnimationInfo.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenWardrobe;

// Lays its active children out on a circle, `angleBetweenElements` x Ratio apart.
class RadialLayoutGroup : public engine::ui::LayoutGroup {
public:
    float distanceFromCenter = 100;
    float angleBetweenElements = 30;  // degrees, at ratio 1
    float startAngle = 0;             // degrees
    bool clockwise = true;            // each next child at the greater angle
    bool alternateDirection = false;  // centre the fan on startAngle

    float Ratio() const { return _ration; }
    void SetRatio(float ratio);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void ArrangeElements();

private:
    float _ration = 1;
};

// Shared by the big and the small faces: the icon, lock and grey effect of one look.
class WardrobeFaceBase : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    engine::Ref<Widgets::FaceImage> faceImage;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::ui::UIEffect> uiEffect;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    std::vector<Widgets::AnimationInfo> animations{Widgets::AnimationInfo::ScalePunch()};

    const std::string& GroupId() const { return _groupId; }
    const General::Data::Character& Look() const { return _character; }
    bool Available() const { return _available; }

protected:
    void ShowLook();
    void Punch();

    ScreenWardrobe* _screenWardrobe = nullptr;
    std::string _groupId;
    General::Data::Character _character;
    bool _available = false;
};

// The big face of one group: its current look.
class WardrobeFace : public WardrobeFaceBase {
public:
    void Prepare(const std::string& groupId, std::function<void(const std::string&)> onClick, ScreenWardrobe* screen);
    void Prepare();
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    std::function<void(const std::string&)> _onClick;
};

// The small face of one look of the open group.
class WardrobeSmallFace : public WardrobeFaceBase {
public:
    engine::Ref<engine::GameObject> selected;  // mark of the group's look in use
    engine::Ref<engine::GameObject> looked;    // frame round the look tapped last, shown in the preview

    void Prepare(const std::string& groupId, const General::Data::Character& character,
                 std::function<void(const General::Data::Character&)> onClick, ScreenWardrobe* screen);
    void Prepare();
    bool Selected() const { return _selected; }
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    std::function<void(const General::Data::Character&)> _onClick;
    bool _selected = false;
};

class ScreenWardrobe : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/wardrobe";
    static constexpr const char* Strings = "ScreenWardrobe";
    static constexpr const char* LastSelectedGroupIdPrefName = "WardrobeLastGroupId";

    // Designer-set.
    engine::Ref<engine::ui::RawImage> previewImage;
    engine::Ref<engine::ui::Text> coins;  // the balance in the header
    engine::Ref<engine::ui::RectTransform> faceParent;
    engine::TemplateBuilder faceTemplate;
    engine::Ref<engine::ui::RectTransform> smallFaceParent;
    engine::TemplateBuilder smallFaceTemplate;
    engine::Ref<RadialLayoutGroup> smallFaceLayoutGroup;
    float smallFaceAnimateDuration = 0.25f;  // seconds of the whole fold and unfold
    engine::Ref<engine::GameObject> buyButtonGo;
    engine::Ref<engine::ui::Button> buyButton;
    engine::Ref<engine::ui::Text> buyButtonText;
    engine::Color buyButtonNormalColor = engine::Color::White();
    engine::Color buyButtonNormalColorText = engine::Color::White();
    engine::Color buyButtonDisableColor{0.62f, 0.62f, 0.66f, 1};
    engine::Color buyButtonDisableColorText{0.85f, 0.85f, 0.88f, 1};
    engine::Ref<engine::GameObject> selectButtonGo;
    engine::Ref<engine::ui::Button> selectButton;
    engine::Ref<engine::ui::Text> selectButtonText;
    General::Common::LocalizedString selectLocalizedString{Strings, "select"};
    General::Common::LocalizedString selectedLocalizedString{Strings, "selected"};
    engine::Color selectButtonNormalColor = engine::Color::White();
    engine::Color selectButtonDisableColor{0.62f, 0.62f, 0.66f, 1};

    const std::string& SelectedGroupId() const { return _selectedGroupId; }
    const std::string& SelectedCharacterId() const { return _selectedCharacterId; }

    void Show(bool immediate) override;
    void Hide(bool immediate) override;
    void Back();
    void OnClickPreview();
    void OnDragPreview(float angle);
    void OnClickCharacter();
    void PrepareFaces();
    void SelectFaceInstant(const std::string& groupId);
    void SelectFaceInstant(const std::string& groupId, const General::Data::Character& selectedCharacter);
    void SelectFace(const std::string& groupId);
    void SelectSmallFace(const General::Data::Character& character);
    void RefreshView(const General::Data::Character& character);
    WardrobeFace* GetWardrobeFace();
    WardrobeSmallFace* GetWardrobeSmallFace();

    const std::vector<engine::Ref<WardrobeFace>>& Faces() const { return _faces; }
    const std::vector<engine::Ref<WardrobeSmallFace>>& SmallFaces() const { return _smallFaces; }
    bool Opening() const { return _prepareSmallFaceRoutine.IsRunning(); }

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    void OpenGroup(const std::string& groupId);
    void FillSmallFaces(const std::string& groupId);
    engine::Routine SelectFaceAsync(std::string groupId);

    std::vector<engine::Ref<WardrobeFace>> _faces;
    std::vector<engine::Ref<WardrobeSmallFace>> _smallFaces;
    std::string _selectedGroupId;
    std::string _selectedCharacterId;
    engine::RoutineHandle _prepareSmallFaceRoutine;
};

} // namespace Quorrel::Frolix::UI::Screens
