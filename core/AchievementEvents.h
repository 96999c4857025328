#pragma once
// Where the game's events meet the achievements: the one place that says which event counts
// towards which achievement of "DataAchievements". An unlock pays a prize every time its goal is
// reached, so each goal is fed only until it has been reached once.
#include <string>
#include <string_view>

#include "core/Game.h"

namespace Quorrel::Frolix::General::Common {

class AchievementEvents {
public:
    // Achievement ids of the catalogue.
    static constexpr const char* FirstGame = "first_game";
    static constexpr const char* Games10 = "games_10";
    static constexpr const char* Games100 = "games_100";
    static constexpr const char* FirstWin = "first_win";
    static constexpr const char* Wins25 = "wins_25";
    static constexpr const char* TournamentWon = "tournament_won";
    static constexpr const char* BoardFinished = "board_finished";
    static constexpr const char* BoardsAll = "boards_all";
    static constexpr const char* CoinsSaved = "coins_saved";
    static constexpr const char* CharactersOpened = "characters_opened";
    static constexpr const char* FamilyTable = "family_table";
    static constexpr const char* FamilyArena = "family_arena";
    static constexpr const char* FamilyOneButton = "family_onebutton";
    static constexpr const char* FamilySurvival = "family_survival";
    static constexpr const char* FamilySteering = "family_steering";
    static constexpr const char* Secrets = "secrets";

    // Easter eggs the core finds by itself.
    static constexpr const char* EggAllTie = "all_tie";        // every seat of a game tied
    static constexpr const char* EggNightOwl = "night_owl";    // a game ended between midnight and 5 am
    static constexpr const char* EggFullHouse = "full_house";  // four people and no bot

    // A minigame ended and was recorded; gamesPlayed is the profile's count after it.
    static void GameEnded(const Game& game, int gamesPlayed);
    // A tournament reached its podium; personWon when a person took the cup.
    static void TournamentEnded(bool personWon);
    // A board game ended.
    static void PuzzleFinished(const std::string& puzzleId);
    // The coin balance changed.
    static void CoinsChanged(int coins);
    // The number of characters the player owns changed.
    static void CharactersOpenedChanged(int openedCount);
    // A hidden surprise was found (the menu scene and the minigames report theirs here).
    static void EasterEggFound(const std::string& name);

    // The family achievement of a minigame id, or null when it belongs to none.
    static const char* FamilyOf(std::string_view levelId);
};

} // namespace Quorrel::Frolix::General::Common
