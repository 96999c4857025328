#pragma once
// The screen "finishers": the seats of the minigame just played in ranking order, one row each,
// and the buttons that go on with the challenge: Home and Repeat for a quick game, Next (and
// Home and Repeat while the cup is not won) in a tournament, Next back to the board.
#include <array>
#include <string>
#include <vector>

#include "core/Challenge.h"
#include "core/Players.h"
#include "engine/core/Object.h"
#include "ui/Screen.h"
#include "ui/screens/Finisher.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenFinishers : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/finishers";
    static constexpr const char* Strings = "ScreenFinishers";

    enum class MedalType : int { None = -1, Gold = 0, Silver = 1, Bronze = 2 };

    struct FinisherData {
        engine::Ref<engine::GameObject> position;
        engine::Ref<Finisher> finisher;
        Transition finisherTransition;
    };

    // Medal pictures by place, indexed by seat colour.
    struct Medals {
        std::array<std::string, 4> gold{"medal/gold_blue", "medal/gold_green", "medal/gold_red", "medal/gold_pink"};
        std::array<std::string, 4> silver{"medal/silver_blue", "medal/silver_green", "medal/silver_red",
                                          "medal/silver_pink"};
        std::array<std::string, 4> bronze{"medal/bronze_blue", "medal/bronze_green", "medal/bronze_red",
                                          "medal/bronze_pink"};
        // Empty for any type other than the three places.
        std::string GetMedal(MedalType type, General::Enums::Players player) const;
    };

    enum class Button : int { Home = 0, Repeat = 1, Next = 2 };

    // Designer-set.
    std::vector<FinisherData> finisherData;
    Transition homeTransitions;
    Transition repeatTransitions;
    Transition nextTransitions;
    Medals medals;

    const Medals& AllMedals() const { return medals; }

    void Show(bool immediate) override;
    void Hide(bool immediate) override;

    void Home();
    void Restart();
    void Next();

    // The buttons a challenge of this kind shows.
    static std::vector<Button> ButtonsFor(General::Common::Challenge::Type type, bool tournamentFinished);

    static engine::GameObject* Build(engine::Transform* parent);

private:
    General::Common::Challenge* CurrentChallenge() const;
    Transition& TransitionOf(Button button);
    void FillRows();
    void LayOutButtons(const std::vector<Button>& shown);
    // The buttons act once per show: a double tap does not leave twice.
    bool TakeAction();

    engine::Sequence _sequence;
    bool _acted = false;
};

} // namespace Quorrel::Frolix::UI::Screens
