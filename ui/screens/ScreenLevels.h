#pragma once
// The screen "levels": every minigame of the catalogue as a tile, one to four tiles a row. In a
// quick game a tap on a tile plays it at once; in a tournament or a board game tiles are ticked
// and Play starts with the ticked ones, while with nothing ticked Random takes Play's place.
#include <memory>
#include <string>
#include <vector>

#include "core/Challenge.h"
#include "core/data/Level.h"
#include "core/utils/LocalizedString.h"
#include "core/utils/SerializableDate.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "ui/Screen.h"
#include "ui/screens/LevelData.h"
#include "ui/screens/LevelItem.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenLevels : public Screen, public engine::ui::IRecycledListSource {
public:
    static constexpr const char* TemplateKey = "screens/levels";
    static constexpr const char* Strings = "ScreenLevels";

    enum class ButtonState : int { None = 0, Play = 1, Random = 2 };

    // Designer-set.
    Transition playButtonTransition;
    Transition randomButtonTransition;
    engine::Ref<engine::ui::Text> header;
    General::Common::LocalizedString quickLocalizedString{Strings, "title.quick"};
    General::Common::LocalizedString tournamentLocalizedString{Strings, "title.tournament"};
    General::Common::LocalizedString puzzleLocalizedString{Strings, "title.puzzle"};
    engine::Ref<engine::ui::RectTransform> _scrollViewRectTransform;
    engine::Ref<engine::ui::RecycledList> _scroller;
    float _itemWidth = 336;
    float _itemHeight = 400;
    float _itemSpace = 35;
    float _sideSpace = 35;

    ButtonState buttonState = ButtonState::None;

    void Initialize() override;
    void Show(bool immediate) override;

    void RefreshHeader();
    int CalculateNumberItems(float parentWidth, float childWidth, float spacing) const;
    void RefreshLevels();
    void RefreshButtons();
    void PlayOrRandom(bool random);
    void LevelSelected(LevelItem* levelItem);
    bool IsAvailable(const General::Data::Level& level) const;
    bool IsNew(const General::Common::SerializableDate& date) const;
    void Back();

    // The rules behind the two above, on plain values.
    static bool IsAvailable(General::Common::Challenge::Type type, int people, int activeBots, bool canAlone);
    // The state after a refresh of the Play and Random buttons with `ticked` levels chosen.
    static ButtonState NextButtonState(General::Common::Challenge::Type type, ButtonState state, int ticked);

    const std::vector<std::shared_ptr<LevelData>>& Data() const { return _data; }
    int ItemsPerRow() const { return _numberOfItemsPerRow; }
    // The tile showing a level now, or null.
    LevelItem* ItemOf(const std::string& levelId) const;

    int GetNumberOfRows(engine::ui::RecycledList& list) override;
    float GetRowSize(engine::ui::RecycledList& list, int dataIndex) override;
    engine::ui::RecycledRow* GetRowView(engine::ui::RecycledList& list, int dataIndex, int rowIndex) override;

    static engine::GameObject* Build(engine::Transform* parent);

private:
    General::Common::Challenge* CurrentChallenge() const;
    // Starts the challenge once per visit, so a double tap does not start it twice.
    void StartOnce();

    std::vector<std::shared_ptr<LevelData>> _data;
    int _numberOfItemsPerRow = 1;
    bool _starting = false;
};

} // namespace Quorrel::Frolix::UI::Screens
