#pragma once
// The screen "pedestal": the podium after a tournament or a board game. Seats of equal standing
// (equal cups, or equal final rank on a board) share a pedestal; pedestals rise one after the
// other and each face flies onto its place. With fewer than two groups there is no podium and
// the players go home.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/Challenge.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/Screen.h"
#include "ui/widgets/FaceImage.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenPedestal : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/pedestal";
    static constexpr const char* Strings = "ScreenPedestal";

    struct PedestalPlayer {
        engine::Ref<engine::ui::RectTransform> holeRT;
        engine::Ref<engine::ui::RectTransform> faceRT;
        engine::Ref<Widgets::FaceImage> face;
    };

    struct Pedestal {
        Transition transition;
        std::array<PedestalPlayer, 3> players;
        float delay = 0.25f;
        float duration = 0.25f;
        engine::Vec2 startScale{3, 3};
        engine::Vec2 startOffset{0, 0};
        engine::Vec3 punch{0, 0, 2.5f};

        void HideFaces();
    };

    struct PositionData {
        engine::Vec2 sizeDelta;
        engine::Vec2 anchoredPosition;
        float iconRatio = 1;
    };

    // Designer-set.
    Pedestal firstPedestal, secondPedestal, thirdPedestal;
    PositionData onePositionData;
    std::array<PositionData, 2> twoPositionData;
    std::array<PositionData, 3> threePositionData;

    // 0, 1, 2: the first, second and third pedestal; any other index throws.
    Pedestal& operator[](int index);

    void Show(bool immediate) override;
    void Hide(bool immediate) override;
    void Home();
    void Restart();

    // The character ids of equal standing, best group first: seats (id, key) grouped by key,
    // highest key first when `descending`, each group in the order of the seats.
    static std::vector<std::vector<std::string>> Group(const std::vector<std::pair<std::string, int>>& seats,
                                                       bool descending);
    // The groups of the current challenge: cups in a tournament, final rank on a board, the last
    // game's rank in a quick game.
    static std::vector<std::vector<std::string>> GetPlayers(General::Common::Challenge& challenge);

    int LastCount() const { return _lastCount; }

    static engine::GameObject* Build(engine::Transform* parent);

private:
    const PositionData& GetPositionData(int place, int total) const;
    engine::Sequence PedestalSequence(Pedestal& pedestal, const std::vector<std::string>& group);
    void ReportFinish(General::Common::Challenge& challenge, const std::vector<std::string>& best);
    // Home from inside Show would run before the screen manager has made this screen current,
    // and the loading screen would then stay over the menu: it waits for the next frame.
    engine::Routine HomeNextFrame();

    int _lastCount = 0;
    bool _acted = false;
    engine::Sequence _sequence;
};

} // namespace Quorrel::Frolix::UI::Screens
