// The bot's move choice on the Ludo board. It taps as a person would (a piece, then the end of
// its path) and takes the first piece that can move: a new one out of home on a classic six,
// else the one the turn selected, else the next in the seat's order. It weighs no captures,
// blockades or safety; difficulty acts only through the helped six.
#include "engine/base/Log.h"
#include "puzzles/ludo/Ludo.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

engine::Routine Ludo::AiLogic(LudoPlayer player) {
    engine::Ref<Ludo> self(this);
    co_await engine::Seconds(nextPlayerDelay);
    if (!self) co_return;
    const Players colour = player.ludor->Player();
    const auto others = [&] {
        std::vector<Ludor*> out;
        for (const auto& e : _activePlayers)
            if (e.ludor->Player() == colour && e.ludor != player.ludor && !e.character->finished) out.push_back(e.ludor);
        return out;
    };
    if (rules.classic && ActivePlayerSteps() == 6) {
        for (const auto& e : _activePlayers) {
            if (e.ludor->Player() != colour || e.ludor == player.ludor || e.character->finished || e.character->position != 0)
                continue;
            if (SelectLudor(*e.ludor)) {
                co_await engine::Seconds(cameraDelay);
                if (!self) co_return;
                if (!_selectedTilePath.empty()) {
                    SelectTile(*_selectedTilePath.back(), false);
                    co_return;
                }
            }
            break;
        }
    }
    if (!_selectedTilePath.empty()) {
        SelectTile(*_selectedTilePath.back(), false);
        co_return;
    }
    for (Ludor* other : others()) {
        if (!SelectLudor(*other)) continue;
        co_await engine::Seconds(cameraDelay);
        if (!self) co_return;
        if (!_selectedTilePath.empty()) {
            SelectTile(*_selectedTilePath.back(), false);
            co_return;
        }
    }
    // The turn only asks a bot when a move exists; should none be found, the turn ends unplayed.
    engine::Log::Errorf("The {} bot found no move for a {}; its turn ends", General::Enums::PlayersName(colour),
                        ActivePlayerSteps());
    _noMoveTurn = true;
    SetMoving();
}

} // namespace Quorrel::Frolix::Puzzles::Ludo
