#pragma once
// The frame of the turn-table games (Memory, TicTacToe, Collapse, Squares, Stacks): one seat
// record per seat with its flag, the turn passed in seat order, a person's move by a tap on the
// shared touch panel, a bot's move through the pointing hand, pause, and the ranking at the end.
//
// A game derives from TurnTable, picks its busy measure and its wait before the turn passes,
// builds its board in BuildBoard(), answers the bot's choice in ChooseBotMove() and maps a tap
// to a board piece in TouchObject() (or TouchAccepted() for a game that takes any tap). After
// each move it calls AfterMove(), or Logic(true) for a bonus turn.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/IPlayer.h"
#include "core/Players.h"
#include "core/level/Level.h"
#include "core/utils/LocalizedString.h"
#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "ui/game/ScreenGame.h"
#include "ui/game/TouchPanel.h"

namespace Quorrel::Frolix::Games {

// What every seat record holds; each game derives its own with its other fields.
struct TurnTableSeat : General::Common::IPlayer {
    General::Enums::Players player = General::Enums::Players::Blue;
    // The seat's widgets of the in-game screen (its flag); empty when the level runs without one.
    UI::Screens::ScreenGame::PlayerData data;
    int score = 0;

    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class TurnTable : public Level {
public:
    using Players = General::Enums::Players;

    // What makes the game busy: taps and the end of a turn wait while it holds.
    enum class Busy {
        MatchCount,  // board animations still running (_matchCount above 0)
        DelayCount,  // the turn delay still running (_delayCount below TapDelay())
        LogicOnly,   // only a bot's pending move
    };
    // What a turn routine waits for before it passes the turn.
    enum class TurnWait {
        None,         // passes at once
        TapDelay,     // TapDelay() seconds of unpaused play, counted in _delayCount
        WhilePaused,  // while paused or not started
    };

    // A bot's choice: where the hand taps, and the move its tap makes.
    struct BotMove {
        engine::Vec2 point{};
        std::function<void()> apply;
    };

    // Designer-set: the seat's result text, with the integer variable "score". Unset: the number.
    General::Common::LocalizedString resultText;

    void Start() override;
    void OnDestroy() override;
    void CreateGame() override;
    void StartGame() override;
    void PauseGame(bool pause) override;
    void EndGame(float delay) override;

    // A tap at a world point (the panel's OnTouchClick).
    void Touch(engine::Vec2 point);
    // Busy by the game's measure, or a bot's move pending.
    bool GameMatching() const;
    // Starts the turn routine (stopping one still running); keepTurn: a bonus turn for the seat on turn.
    void Logic(bool keepTurn = false);

    int Current() const { return _current; }
    int SeatCount() const { return int(_players.size()); }
    TurnTableSeat& SeatAt(int index) { return *_players.at(std::size_t(index)); }
    const TurnTableSeat& SeatAt(int index) const { return *_players.at(std::size_t(index)); }
    template <class T> T& SeatAs(int index) { return static_cast<T&>(SeatAt(index)); }
    template <class T> const T& SeatAs(int index) const { return static_cast<const T&>(SeatAt(index)); }
    // The Game's bot flag of the seat at this index.
    bool IsBot(int index) const;
    bool LogicActive() const { return _logicActive; }
    int MatchCount() const { return _matchCount; }
    float DelayCount() const { return _delayCount; }
    Busy BusyMeasure() const { return _busy; }
    UI::TouchPanel* Panel() const { return _panel.Get(); }
    // Bot taps made (their moves applied) and taps that reached TouchAccepted, for tests.
    int BotTaps() const { return _botTaps; }
    int AcceptedTouches() const { return _acceptedTouches; }

    // Settings().difficult as the bots read it (Easy 1, Medium 2, Hard 3).
    static int Difficulty();

protected:
    TurnTable(Busy busy, TurnWait wait) : _busy(busy), _turnWait(wait) {}

    // --- What each game gives the frame. ---
    // Builds the board on start, before CreateGame.
    virtual void BuildBoard() = 0;
    // A new seat record of the game's own type; the frame fills player and data.
    virtual std::unique_ptr<TurnTableSeat> MakeSeat() { return std::make_unique<TurnTableSeat>(); }
    virtual float AiDelay() const = 0;
    virtual float TapDelay() const { return 0; }
    // After the turn routine's wait, before the turn passes: false ends the run there.
    virtual bool TurnBegins() { return true; }
    // The turn has passed to a new seat (its flag shown).
    virtual void TurnPassed() {}
    // Seats that are out are passed over when the turn passes.
    virtual bool SeatInPlay(int /*index*/) const { return true; }
    // The bot on turn chooses its move from the board now; none leaves the turn with it.
    virtual std::optional<BotMove> ChooseBotMove() = 0;
    // An accepted tap: by default the object of the collider at the point goes to TouchObject.
    virtual void TouchAccepted(engine::Vec2 point);
    virtual void TouchObject(engine::GameObject& /*object*/) {}
    // The panel for play: the whole screen by default.
    virtual void PanelOn();
    // The value of the seat's result text.
    virtual int ResultValue(const TurnTableSeat& seat) const { return seat.score; }

    // --- Helpers for the games. ---
    // After a move: EndGame(1) when GameEnded(), otherwise the next turn routine.
    void AfterMove();
    void ShowFlag(int index);
    void HideFlag(int index);
    // The seat's count on its flag.
    void SetFlagCount(int index, int count);
    bool ValidSeat(int index) const { return index >= 0 && index < SeatCount(); }

    engine::Ref<UI::TouchPanel> _panel;
    std::vector<std::unique_ptr<TurnTableSeat>> _players;
    int _current = -1;
    bool _logicActive = false;
    int _matchCount = 0;
    float _delayCount = 0;

private:
    engine::Routine TurnRoutine(bool keepTurn);
    void PassTurn();
    void BotTap(BotMove move);
    void PauseHand(bool pause);

    Busy _busy;
    TurnWait _turnWait;
    engine::RoutineHandle _logic;
    engine::Subscription _touchSub = 0;
    bool _handPaused = false;
    int _botTaps = 0;
    int _acceptedTouches = 0;
};

} // namespace Quorrel::Frolix::Games
