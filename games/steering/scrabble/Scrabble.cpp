/*
 * Runs a spelling race: each seat gets its own words and spells them by running over letter
 * stones. CreateWords loads the list, deals the words and fills _playersData, which the rest of
 * the play reads. A stone's letter comes in through OnPlayerLetter, which moves the seat's
 * currentWord and currentChar on, redraws its label and, after the last word, finishes the seat.
 * Bots ask GetPlayerLetterTarget for the stone to run to, using the same two counters. EndGame
 * gives the unfinished seats a time, and only then ranks everyone.
 */
#include "games/steering/scrabble/Scrabble.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "core/SaveManager.h"
#include "engine/base/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/SystemRandom.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Scrabble {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Enums::Difficult;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Gives six hex digits and drops the alpha. Channels are clamped first, so an overbright colour
// can't spill into a third digit; 0.5 becomes 128, written 80.
std::string Hex(engine::Color c) {
    const auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

} // namespace

// ---- words ---------------------------------------------------------------------------------------

std::vector<std::string> Scrabble::ParseWords(std::string_view text, std::string_view abc) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // With no line break left, the end is the text's size, and the step past it ends the loop.
        // A CR LF pair yields an empty line between its two characters, which is skipped like any
        // blank one.
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        if (line.empty()) continue;
        std::string word;
        for (char c : line) word += Upper(c);
        // The word is already in capitals here, so a lower-case list passes only if `abc` holds
        // the capitals. A space inside a line also rules it out unless `abc` has one.
        if (word.find_first_not_of(abc) != std::string::npos) {
            engine::Log::Warningf("Scrabble: the word '{}' holds a character that no stone carries; it is left out", line);
            continue;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::vector<std::string>> Scrabble::DealWords(const std::vector<std::string>& words, int seats, int count,
                                                          engine::Vec2i range) {
    std::map<std::size_t, std::vector<std::string>> byLength;
    for (const auto& w : words) byLength[w.size()].push_back(w);
    std::vector<int> lengths(std::size_t(std::max(count, 0)));
    // The lengths are drawn once and shared by all seats, so everyone's n-th word is equally long,
    // fallbacks aside. The upper bound is excluded: a range of 3 to 6 gives a first word of 3
    // letters and later ones of 3 to 5.
    for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] = i == 0 ? range.x : engine::Random::Range(range.x, range.y);
    std::set<std::string> used;
    std::vector<std::vector<std::string>> dealt;
    for (int seat = 0; seat < seats; ++seat) {
        auto& own = dealt.emplace_back();
        for (int length : lengths) {
            std::vector<const std::string*> candidates;
            if (auto it = byLength.find(std::size_t(std::max(length, 0))); it != byLength.end())
                for (const auto& w : it->second)
                    if (!used.contains(w)) candidates.push_back(&w);
            if (candidates.empty()) {
                own.emplace_back(FallbackWord);  // not marked used: several seats may get it
                continue;
            }
            const std::string& pick = *candidates[std::size_t(engine::Random::Range(0, int(candidates.size())))];
            used.insert(pick);
            own.push_back(pick);
        }
    }
    return dealt;
}

// An empty word also passes the all_of test and is replaced, so no seat is left with a word that
// has no letter to spell.
void Scrabble::ValidateWords(PlayerData& data) {
    for (auto& w : data.words)
        if (std::all_of(w.begin(), w.end(), [](char c) { return IsBlank(c) || c == '\r' || c == '\n'; })) w = BlankWord;
}

// `c` is the number of letters already spelled. For CAT with c = 2 the C is plain, the A sits in a
// size tag whose value is still the placeholder, and the T takes the missing colour. With c = 0
// there is no placeholder, which UpdatePlayerScoreText takes as nothing to pulse.
std::string Scrabble::LabelText(const std::string& word, int c, engine::Color missing) {
    std::string out;
    const int length = int(word.size());
    c = std::clamp(c, 0, length);
    if (c > 0) out = word.substr(0, std::size_t(c - 1)) + "<size={0}%>" + word[std::size_t(c - 1)] + "</size>";
    if (c < length) out += "<color=#" + Hex(missing) + ">" + word.substr(std::size_t(c)) + "</color>";
    return out;
}

std::string Scrabble::SizedLabel(const std::string& text, float size) {
    const std::size_t at = text.find("{0}");
    if (at == std::string::npos) return text;
    // fmt writes a point whatever the locale.
    return text.substr(0, at) + fmt::format("{}", size) + text.substr(at + 3);
}

std::string Scrabble::ShuffleString(std::string input) {
    engine::SystemRandom random;
    // Position i swaps with one from 0 to i, itself included, so a letter may stay where it is. An
    // empty or one-letter string comes back unchanged.
    for (int i = int(input.size()) - 1; i >= 1; --i) std::swap(input[std::size_t(i)], input[std::size_t(random.Next(i + 1))]);
    return input;
}

// _wordsLoaded turns true only once the file has been read, and CreateWords deals nothing without
// it. A file whose lines were all rejected still counts as loaded, and the seats then get fallback
// words.
void Scrabble::LoadWords() {
    _words.clear();
    _wordsLoaded = false;
    if (wordsTextAsset.empty()) return;
    std::string text;
    if (!engine::Assets::ReadText(wordsTextAsset, text)) {
        engine::Log::Errorf("Scrabble: the word list '{}' could not be read; no seat can spell", wordsTextAsset);
        return;
    }
    _words = ParseWords(text, abc);
    _wordsLoaded = true;
}

// ---- set-up --------------------------------------------------------------------------------------

void Scrabble::RefreshLetters() {
    const auto difficult = General::Common::SaveManager::Settings().difficult;
    // On Easy the stones follow the order of `abc`, so a letter is found by its place; on the
    // other settings the order is new each time.
    const std::string letterString = difficult == Difficult::Easy ? abc : ShuffleString(abc);
    const auto rotation = difficult == Difficult::Medium || difficult == Difficult::Hard
                              ? Letter::LetterRotation::RandomAngle90
                              : Letter::LetterRotation::TopDown;
    std::size_t count = letters.size();
    if (count > letterString.size()) {
        engine::Log::Errorf("Scrabble: {} stones but only {} letters; the stones past the alphabet stay blank", count,
                            letterString.size());
        count = letterString.size();
    }
    for (std::size_t i = 0; i < count; ++i)
        if (auto* stone = letters[i].Get()) stone->SetLetter(letterString[i], rotation);
}

void Scrabble::SetUpBot(ScrabblerAI& bot, const Game::Player& seat) {
    bot.Init(*this);
    bot.isActive = seat.ai;
}

// Needs _players filled, since the deal is one set of words per seat in that order. An early
// return leaves _playersData empty; letters are then refused and bots get random stones.
void Scrabble::CreateWords() {
    _playersData.clear();
    LoadWords();
    if (!_wordsLoaded) return;
    if (wordsCount < 1) {
        engine::Log::Warningf("Scrabble: {} words a seat; each seat gets one", wordsCount);
        wordsCount = 1;
    }
    auto dealt = DealWords(_words, int(_players.size()), wordsCount, wordsRange);
    for (std::size_t i = 0; i < _players.size(); ++i) {
        auto& data = _playersData.emplace_back();
        data.player = _players[i].player;
        data.words = std::move(dealt[i]);
        ValidateWords(data);
        UpdatePlayerScoreText(_players[i], data, false);
    }
}

// ---- play ----------------------------------------------------------------------------------------

const Scrabble::PlayerData* Scrabble::FindData(Players player) const {
    for (const auto& d : _playersData)
        if (d.player == player) return &d;
    return nullptr;
}

Scrabble::PlayerData* Scrabble::MutableData(Players player) {
    return const_cast<PlayerData*>(std::as_const(*this).FindData(player));
}

void Scrabble::UpdatePlayerScoreText(const ScrabblePlayer& seat, const PlayerData& data, bool animate) {
    auto* label = seat.data.scores.Get();
    if (!label || data.words.empty()) return;
    const std::string& word = data.words[std::size_t(std::clamp(data.currentWord, 0, int(data.words.size()) - 1))];
    const std::string text = LabelText(word, data.currentChar, missingLetterColor);
    // A pulse still running would write the previous letter back over this one.
    auto& pulse = _pulses[std::size_t(seat.player) % _pulses.size()];
    if (pulse.IsActive()) pulse.Kill();
    label->SetText(SizedLabel(text, 100));
    if (!animate || text.find("{0}") == std::string::npos) return;
    // The tween outlives this call, so it holds its own copy of the text and a reference it checks
    // on each step. Two yoyo loops run 100, 120, 100, which leaves the letter at its normal size.
    engine::Ref<engine::ui::Text> target(label);
    pulse = engine::Tween::Float(100, 120, animateLetterTime, [target, text](float size) {
                if (auto* l = target.Get()) l->SetText(SizedLabel(text, size));
            })
                .SetLoops(2, engine::LoopType::Yoyo)
                .SetLink(&label->gameObject());
    pulse.Play();
}

// Returns true only when the letter was the seat's next one, which is what makes the stone flash.
// One report spells one letter, so the double O of BOOK takes two.
bool Scrabble::OnPlayerLetter(Players player, char letter, engine::Color& color) {
    color = engine::Color::White();
    ScrabblePlayer* seat = FindSeat(player);
    PlayerData* data = MutableData(player);
    const auto entry = std::find_if(colorsData.begin(), colorsData.end(), [&](const ColorData& c) { return c.player == player; });
    if (!seat || !data || entry == colorsData.end() || data->words.empty()) return false;
    color = entry->color;
    // A finished seat's gliding character, or one moving after the end, spells nothing.
    if (seat->finished || State() != Arena::MatchState::Running) return false;
    const std::string& word = data->words[std::size_t(data->currentWord)];
    if (data->currentChar >= int(word.size()) || letter != word[std::size_t(data->currentChar)]) return false;
    bool wordDone = false;
    // The T of CAT lifts currentChar from 2 to 3, the word's length, so the seat moves to the next
    // word at letter 0.
    if (++data->currentChar == int(word.size())) {
        ++data->currentWord;
        data->currentChar = 0;
        wordDone = true;
        SoundOneShot::Play(SoundType::Positive, 1, 0);
    }
    if (data->currentWord == int(data->words.size())) {
        // currentWord is now one past the last word. It goes back to 0 before anything else runs,
        // because GetPlayerLetterTarget indexes the words with it unchecked.
        data->currentWord = data->currentChar = 0;
        PlayerFinish(*seat);
        return true;
    }
    if (!wordDone) SoundOneShot::Play(SoundType::Good, 0.5f, 0);
    UpdatePlayerScoreText(*seat, *data, true);
    return true;
}

void Scrabble::PlayerFinish(ScrabblePlayer& seat) {
    bool first = false;
    Finished(seat.player, first);  // the time, the joystick or the bot, the verdict at the frame's end
    if (auto* scrabbler = seat.Pawn()) scrabbler->Finish();
    HideScoreLabel(seat);
}

// The first stone carrying the needed letter wins. A seat without words, or a letter that no stone
// carries, falls back to a random stone, so a bot still has somewhere to go.
engine::Vec3 Scrabble::GetPlayerLetterTarget(Players player) const {
    const PlayerData* data = FindData(player);
    if (!data || data->words.empty()) return GetRandomLetterTarget();
    const std::string& word = data->words[std::size_t(data->currentWord)];
    if (data->currentChar >= int(word.size())) return GetRandomLetterTarget();
    const char needed = word[std::size_t(data->currentChar)];
    for (const auto& stone : letters)
        if (stone && stone->Char() == needed) return stone->Body()->position();
    return GetRandomLetterTarget();
}

engine::Vec3 Scrabble::GetRandomLetterTarget() const {
    if (letters.empty()) return {};
    const auto& stone = letters[std::size_t(engine::Random::Range(0, int(letters.size())))];
    return stone ? stone->Body()->position() : engine::Vec3{};
}

// ---- end -----------------------------------------------------------------------------------------

void Scrabble::ShowControlsAtPause(ScrabblePlayer& seat, bool pause) {
    // A finished seat's label is already hidden and must not come back on resume. For the others
    // the label returns for bots too, the controls only for people.
    if (seat.finished) return;
    if (pause) {
        HideScoreLabel(seat);
        if (!seat.BotActive()) HideControls(seat);
        return;
    }
    ShowScoreLabel(seat, ControlsReturnDelay);
    if (!seat.BotActive()) ShowControls(seat, ControlsReturnDelay);
}

void Scrabble::SkipGame() {
    if (!CanEnd()) return;
    EndGame(SkipEndDelay);
}

void Scrabble::EndGame(float delay) {
    if (!CanEnd()) return;
    _game.endGame = GameClock();
    int unfinishedPeople = 0;
    for (const auto& seat : _players) unfinishedPeople += !seat.finished && !seat.BotActive();
    // There is a loser only when exactly one person is left among two or more seats. Bots don't
    // count: with two people home and a third person and a bot still out, the result is true.
    _playerLoser = _players.size() >= 2 && unfinishedPeople == 1;
    for (auto& seat : _players) {
        if (seat.finished) continue;
        // Set before AssignRanks, so a seat that never arrived is ranked by a time drawn on top of
        // the current timer.
        seat.time = _timer + engine::Random::Range(UnfinishedMin, UnfinishedMax);
        HideScoreLabel(seat);
        if (!seat.BotActive()) HideControls(seat);
    }
    for (auto& seat : _players)
        if (auto* bot = seat.Bot()) bot->isActive = false;
    AssignRanks();
    BeEnded();
    Level::EndGame(delay);
}

// With _playerLoser set, an unfinished seat shows the loser text in place of the time EndGame drew
// for it; otherwise that drawn time is shown like a real one.
std::string Scrabble::SeatResult(const ScrabblePlayer& seat) {
    if (_playerLoser && !seat.finished) return loserString.GetLocalizedString();
    return TimeResult(seat.time);
}

} // namespace Quorrel::Frolix::Games::Scrabble
