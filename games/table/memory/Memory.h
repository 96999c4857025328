#pragma once
// Memory: a grid of face-down cards, each face on two cards. The seat on turn turns two; a pair
// stays face up, scores one and keeps the turn, two different faces turn back and the turn
// passes. Play ends when every card is face up; most pairs wins. The board model decides each
// tap at once; the level shows it and resolves the turn when the card has finished turning.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/XorShift32.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "games/table/TurnTable.h"
#include "games/table/memory/Card.h"
#include "games/table/memory/MemoryBoard.h"

namespace Quorrel::Frolix::Games::Memory {

class Memory : public TurnTable {
public:
    struct Constants {
        int rows = 4;
        int columns = 5;
        float scale = 1;
        float distanceX = 1.6f;
        float distanceY = 2.1f;
        float fieldYCenter = 0;
        float aiDelay = 0.7f;
    };

    struct MemoryPlayer : TurnTableSeat {};

    // Designer-set.
    std::function<Card*(engine::Transform* parent)> card;  // the card template
    engine::Ref<engine::Transform> cardParent;
    std::vector<std::string> sprites;  // the card faces, by sprite name
    Constants constants;

    Memory() : TurnTable(Busy::MatchCount, TurnWait::None) {}

    const std::vector<std::string>& Sprites() const { return sprites; }

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}
    void CreateGame() override;
    void StartGame() override;

    // The move: turns card idx; refused for a matched card or one turned this turn.
    void TapCard(int idx);

    // For tests and the scene.
    const MemoryBoard* Board() const { return _board ? &*_board : nullptr; }
    int CardCount() const { return int(_cards.size()); }
    Card* CardAt(int idx) const;
    // Why the designer data cannot make a game, or empty.
    const std::string& DataError() const { return _dataError; }

protected:
    void BuildBoard() override;
    std::unique_ptr<TurnTableSeat> MakeSeat() override { return std::make_unique<MemoryPlayer>(); }
    float AiDelay() const override { return constants.aiDelay; }
    std::optional<BotMove> ChooseBotMove() override;
    void TouchObject(engine::GameObject& object) override;

private:
    // The board's answer to the tap whose card is still turning, and the seat that made it.
    struct Pending {
        MemoryBoard::TapResult result;
        int seat = -1;
    };

    void CreateCards();
    void Matching(int count, bool positive);
    void GoodPairs(const Pending& pending);

    std::vector<engine::Ref<Card>> _cards;
    std::vector<int> _faces;  // card i's face, as dealt
    std::optional<MemoryBoard> _board;
    std::optional<Pending> _pending;
    std::string _dataError;
    engine::XorShift32 _rng;
};

// The scene builder of the level, registered under the level's id.
void BuildMemory(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Memory
