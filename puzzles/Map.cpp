#include "puzzles/Map.h"

#include "core/DataManager.h"
#include "core/GameManager.h"

namespace Quorrel::Frolix::Puzzles {

using General::Common::GameManager;

void Map::StartPuzzle() { _started = true; }

void Map::NextRound() {
    auto* manager = GameManager::Existing();
    const auto* challenge = manager ? manager->GetChallenge() : nullptr;
    if (!challenge || !challenge->puzzle || !challenge->puzzle->withOutMiniGames) return;
    manager->ShowInterstitialAdFromPuzzle();
}

void Map::EndPuzzle() {
    auto* manager = GameManager::Existing();
    auto* challenge = manager ? manager->GetChallenge() : nullptr;
    if (!challenge || !challenge->puzzle) return;
    const auto* data = General::Common::DataManager::Existing();
    const auto* puzzles = data ? data->GetPuzzles() : nullptr;
    challenge->puzzle->prize = puzzles ? puzzles->GetPrize(challenge->puzzle->id) : 0;
    challenge->puzzle->finished = true;
    RankSeats();
    manager->NextGame(false);
}

} // namespace Quorrel::Frolix::Puzzles
