#pragma once
// The screen "puzzles": the board list, one card per board of the catalogue, scrolling
// sideways and centred when all fit. A tap asks (where the board allows both) whether to play
// with minigames between rounds, makes the board's state in the challenge and goes on to seats.
#include <string>
#include <vector>

#include "core/data/Puzzle.h"
#include "engine/ui/RecycledList.h"
#include "ui/Screen.h"
#include "ui/screens/PuzzleData.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenPuzzles : public Screen, public engine::ui::IRecycledListSource {
public:
    static constexpr const char* TemplateKey = "screens/puzzles";
    static constexpr const char* Strings = "ScreenPuzzles";

    // Designer-set.
    engine::Ref<engine::ui::RectTransform> scrollViewRectTransform;
    engine::Ref<engine::ui::RecycledList> list;
    float defaultWidth = 420;  // one card along the list
    float spacing = 40;        // between cards

    void Initialize() override;
    void Show(bool immediate) override;
    void Back();

    int GetNumberOfRows(engine::ui::RecycledList& list) override;
    float GetRowSize(engine::ui::RecycledList& list, int dataIndex) override;
    engine::ui::RecycledRow* GetRowView(engine::ui::RecycledList& list, int dataIndex, int rowIndex) override;

    void OnPuzzleClick(const std::string& id);
    void PuzzleSelect(const General::Data::Puzzle& puzzle, bool withOutMiniGames);

    const std::vector<PuzzleData>& Data() const { return _data; }
    // The side padding that centres n cards in a view this wide, or -1 when they do not fit
    // beside the padding already set (start + end).
    static float CentredPadding(float viewWidth, int n, float cellWidth, float spacing, float padding);

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    void PrepareScroll();
    void PrepareWidth(int count);

    std::vector<PuzzleData> _data;
    bool _choosing = false;  // the minigames popup is up for a tapped card
};

} // namespace Quorrel::Frolix::UI::Screens
