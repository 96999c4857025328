#pragma once
// The screen "puzzle": the heads-up layer over every board. One die button per seat colour at
// the seat's corner, all showing the one shared die; the pause button and pause menu; Play and
// Home between rounds. It rolls the die for the seat whose turn it is and relays the map
// panel's drag and tap events and its own pause to the board, which drives its states.
#include <functional>
#include <string>
#include <vector>

#include "core/Players.h"
#include "core/data/Puzzle.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "puzzles/DiceController.h"
#include "ui/Screen.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Enums::Players;
using DiceController = ::Quorrel::Frolix::Dice::DiceController;

class ScreenPuzzle : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/puzzle";
    static constexpr const char* Strings = "ScreenPuzzle";

    enum class State : int { None = -1, NextGame = 0, Pause = 1, PlayerDice = 2, PlayerMove = 3 };

    struct Dice {
        std::function<void(int)> OnDice;  // takes the face index 0-5
        int WantSide = -1;                // the face the next roll must show, 1-6; -1 or 0 random
        Players player = Players::Blue;
        engine::Ref<engine::ui::RawImage> diceImage;
        engine::Ref<engine::ui::Button> diceButton;
        Transition transition;
    };

    // Designer-set.
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> label, description;
    std::vector<Transition> pauseButtons;
    std::vector<Transition> pauseControls;
    Transition playButtonTransition, homeButtonTransition;
    std::function<DiceController*(engine::Transform*)> diceControllerPrefab;
    std::vector<Dice> dices;

    engine::Event<bool> OnPause;
    engine::Event<> OnStartDragMap;
    engine::Event<engine::Vec2> OnDragMap;
    engine::Event<> OnEndDragMap;
    engine::Event<engine::Vec2, engine::Vec2> OnClickMap;

    // The first entry of that colour, or null.
    Dice* operator[](Players player);

    void Initialize() override;
    void Show(bool immediate) override;
    void Hide(bool immediate) override;
    void Update() override;

    void SetState(State state);
    State CurrentState() const { return _currentState; }
    State PreviousState() const { return _previousState; }

    void ShowDice(Players player, bool immediate, bool isAi);
    void HideDice(Players player, bool immediate);
    // A person's tap on a die button: the tap vibration, then the roll.
    void OnDiceTap(Players player);
    // The roll for that seat (bots use this form: no vibration).
    void OnDice(Players player);
    void SetDiceType(DiceController::DiceType type);
    void SetDiceDefault(int side);

    void Pause(bool isPause);
    void Play();
    void Home();
    void Rules();

    // The map panel's events.
    void OnStartDrag();
    void OnDrag(engine::Vec2 drag);
    void OnEndDrag();
    void OnClick(engine::Vec2 point, engine::Vec2 screen);

    DiceController* GetDiceController() const { return _diceController.Get(); }
    const std::vector<Dice*>& ActiveDices() const { return _activeDices; }
    const General::Data::Puzzle* Record() const { return _puzzle; }

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    void ShowState(State state, bool show);
    // Play and Home act once per showing of the screen.
    bool TakeAction();

    engine::Ref<DiceController> _diceController;
    State _currentState = State::None;
    State _previousState = State::None;
    std::vector<Dice*> _activeDices;
    const General::Data::Puzzle* _puzzle = nullptr;
    bool _acted = false;
};

} // namespace Quorrel::Frolix::UI::Screens
