#pragma once
// One row of the results: the character's face, the seat's result and its place. Places 1 to 3
// get a side medal that flies onto the row with a rating sound; in a tournament the row shows
// the seat's cups as a row of medals instead.
#include <string>
#include <vector>

#include "core/utils/LocalizedString.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "ui/screens/Medal.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Screens {

class Finisher : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<Widgets::FaceImage> icon;
    engine::Ref<engine::ui::Text> count;
    engine::Ref<engine::ui::Text> result;
    General::Common::LocalizedString placeString{"ScreenFinishers", "place"};
    General::Common::LocalizedString turnString{"ScreenFinishers", "turn"};
    std::vector<engine::Ref<Medal>> medals;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::HorizontalLayoutGroup> horizontalLayoutGroup;
    engine::Ref<engine::ui::Image> medalSide;
    engine::Ref<engine::ui::RectTransform> rectTransformMedal;
    float duration = 0.25f;
    float delay = 0.5f;
    engine::Vec2 startScale{3, 3};
    engine::Vec2 startOffset{50, 50};
    engine::Vec3 punch{0, 0, 2.5f};

    engine::ui::RectTransform* RT();

    virtual void FillTournament(const std::string& id, int rank, int wins, const std::string& line,
                                const std::string& sprite);
    virtual void FillPuzzle(const std::string& id, int rank, int position, const std::string& line,
                            engine::Color color, const std::string& sprite);
    virtual void FillQuick(const std::string& id, int rank, const std::string& line, const std::string& sprite);

    // The place line for a rank (or a board position), as the row shows it.
    static std::string PlaceText(const General::Common::LocalizedString& pattern, int place);

protected:
    void SetFace(const std::string& id);
    // The side medal of places 1 to 3 and its flight.
    void FillSideMedal(int rank, const std::string& sprite);

    engine::Sequence _medalSequence;
};

class FinisherAnimated : public Finisher {
public:
    void FillTournament(const std::string& id, int rank, int wins, const std::string& line,
                        const std::string& sprite) override;
};

} // namespace Quorrel::Frolix::UI::Screens
