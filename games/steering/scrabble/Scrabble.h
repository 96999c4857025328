#pragma once
// Scrabble: every seat is dealt the same number of words of the same lengths and spells them
// letter by letter by running onto the letter stones of the field, one stone per letter. The
// seat label shows the word being spelled, the letters still missing in grey; a seat that has
// spelled its last word is finished at its time, and the seats rank by it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Players.h"
#include "core/utils/LocalizedString.h"
#include "engine/base/Types.h"
#include "engine/tween/Tween.h"
#include "games/steering/scrabble/Letter.h"
#include "games/steering/scrabble/Scrabbler.h"
#include "games/steering/scrabble/ScrabblerAI.h"
#include "games/survival/RaceLevel.h"

namespace Quorrel::Frolix::Games::Scrabble {

using General::Enums::Players;

struct ScrabblePlayer : Survival::RaceSeat<Scrabbler, ScrabblerAI> {
    using RaceSeat::RaceSeat;
};

class Scrabble : public Survival::RaceLevel<ScrabblePlayer> {
public:
    // A seat's word progress.
    struct PlayerData {
        Players player = Players::Blue;
        std::vector<std::string> words;  // upper case
        int currentWord = 0;
        int currentChar = 0;  // the next letter to spell in the current word
    };
    // A seat colour's flash colour.
    struct ColorData {
        Players player = Players::Blue;
        engine::Color color = engine::Color::White();
    };

    static constexpr const char* FallbackWord = "ZELKO";
    static constexpr const char* BlankWord = "GAMES";
    static constexpr const char* DefaultAbc = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The unfinished seats' time at the end: this many seconds or more past the current one.
    static constexpr float UnfinishedMin = 10, UnfinishedMax = 50;

    // Designer-set.
    General::Common::LocalizedString loserString;  // unfinished seats when one unfinished person is left
    std::vector<ColorData> colorsData;
    engine::Color missingLetterColor{0.5f, 0.5f, 0.5f, 1};
    float animateLetterTime = 0.075f;  // one half of the last letter's pulse
    std::string wordsTextAsset;        // the word list, a text asset; empty: none
    int wordsCount = 4;                // at least 1
    engine::Vec2i wordsRange{4, 9};    // the first word has x letters, the others x to y - 1
    std::vector<engine::Ref<Letter>> letters;
    std::string abc = DefaultAbc;

    // ---- The words. ----
    // The list's words: the byte-order mark stripped, one word a line, trimmed and upper-cased;
    // a word with a character outside `abc` is dropped with a logged warning.
    static std::vector<std::string> ParseWords(std::string_view text, std::string_view abc);
    // Every seat's words: the same lengths for all seats in the same order (the first of
    // range.x letters), no word twice in one game, FallbackWord where a length has none left.
    static std::vector<std::vector<std::string>> DealWords(const std::vector<std::string>& words, int seats,
                                                           int count, engine::Vec2i range);
    // An empty or blank word becomes BlankWord.
    static void ValidateWords(PlayerData& data);
    // The label's text: the spelled letters, the last of them in a size tag whose value is "{0}",
    // then the missing letters in `missing`.
    static std::string LabelText(const std::string& word, int currentChar, engine::Color missing);
    // The label's text with the size of the last letter, in percent.
    static std::string SizedLabel(const std::string& text, float size);
    // A random shuffle of the letters, from a generator of its own.
    static std::string ShuffleString(std::string input);

    // ---- Play. ----
    // One letter of a seat's progress: true when it was the seat's next letter.
    bool OnPlayerLetter(Players player, char letter, engine::Color& color);
    engine::Vec3 GetPlayerLetterTarget(Players player) const;
    engine::Vec3 GetRandomLetterTarget() const;

    const std::vector<PlayerData>& PlayersData() const { return _playersData; }
    const PlayerData* FindData(Players player) const;
    const std::vector<std::string>& Words() const { return _words; }
    bool WordsLoaded() const { return _wordsLoaded; }

    void SkipGame() override;
    void EndGame(float delay) override;

protected:
    void BuildArena() override { RefreshLetters(); }
    void SetUpBot(ScrabblerAI& bot, const Game::Player& seat) override;
    void AfterSeats() override { CreateWords(); }
    bool ShowsScoreLabels() const override { return true; }
    void ShowControlsAtPause(ScrabblePlayer& seat, bool pause) override;
    std::string SeatResult(const ScrabblePlayer& seat) override;

private:
    void RefreshLetters();
    void LoadWords();
    void CreateWords();
    void UpdatePlayerScoreText(const ScrabblePlayer& seat, const PlayerData& data, bool animate);
    void PlayerFinish(ScrabblePlayer& seat);
    PlayerData* MutableData(Players player);

    std::vector<PlayerData> _playersData;
    std::vector<std::string> _words;
    bool _wordsLoaded = false;
    bool _playerLoser = false;
    std::array<engine::Tween, 4> _pulses;  // the running pulse of each colour's label
};

} // namespace Quorrel::Frolix::Games::Scrabble
