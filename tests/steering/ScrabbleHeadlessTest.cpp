// Scrabble played headless: bots to the end on fixed seeds, and idle people whose letters the
// test hands the level itself.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/Global.h"
#include "engine/base/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "core/DataManager.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/World.h"
#include "games/steering/scrabble/Scrabble.h"
#include "games/steering/scrabble/ScrabbleScene.h"
#include "tests/steering/RaceOutcome.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Games::Arena::MatchState;
using Games::Scrabble::Letter;
using Games::Scrabble::Scrabble;
using Games::Scrabble::ScrabblerAI;
using Testing::BotRun;

Scrabble* Running() { return dynamic_cast<Scrabble*>(Games::Level::Existing()); }

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) {
    return survival::SurvivalRow("Scrabble", bots, difficulty, seed);
}

Letter* StoneOf(Scrabble& level, char c) {
    for (auto& stone : level.letters)
        if (stone && stone->Char() == c) return stone.Get();
    return nullptr;
}

engine::Collider2D& ColliderOf(Scrabble& level, Players colour) {
    return *level.FindPawn(colour)->GetComponent<engine::Collider2D>();
}

const std::string& Label(Scrabble& level, Players colour) { return level.FindSeat(colour)->data.scores->text(); }

class ScrabbleHeadlessTest : public RaceRunTest {
protected:
    ScrabbleHeadlessTest() : RaceRunTest("Scrabble") {}
    void TearDown() override {
        engine::Assets::SetRoot({});
        if (!_root.empty()) std::filesystem::remove_all(_root);
        RaceRunTest::TearDown();
    }
    // The game's assets with a word list of the test's own.
    void UseWordList(const std::string& text) {
        const auto real = engine::Assets::Root();
        _root = Dir() / "assets";
        std::filesystem::create_directories(_root / "words");
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "words") std::filesystem::create_directory_symlink(entry.path(), _root / entry.path().filename());
        std::ofstream(_root / "words" / "scrabble.txt") << text;
        engine::Assets::SetRoot(_root);
    }
    std::filesystem::path _root;
};

// ---- bots to the end ----------------------------------------------------------------------------

using survival::BotRow;

class ScrabbleBotRows : public ScrabbleHeadlessTest, public ::testing::WithParamInterface<BotRow> {};

// Nobody presses the skip: every bot spells its words, and the seats rank by their times.
TEST_P(ScrabbleBotRows, EveryBotSpellsItsWordsAndTheSeatsRankByTime) {
    const auto [bots, difficulty] = GetParam();
    auto request = Row(bots, difficulty, std::uint32_t(10 * bots + int(difficulty)));
    std::vector<Scrabble::PlayerData> dealt;
    std::size_t count = 0;
    int finished = 0;
    request.onFrame = [&](double) {
        Scrabble* level = Running();
        if (!level) return;
        if (dealt.empty()) {
            dealt = level->PlayersData();
            count = std::size_t(level->wordsCount);
        }
        finished = 0;
        for (const auto& seat : level->Seats()) finished += seat.finished;
    };
    const auto out = BotRun::Play(request);
    ExpectRaceOutcome(out);
    ASSERT_EQ(out.game.players.size(), std::size_t(bots));
    EXPECT_EQ(finished, bots);  // every seat finished by spelling, none by the end's bonus
    ASSERT_EQ(dealt.size(), std::size_t(bots));
    for (const auto& data : dealt) {
        ASSERT_EQ(data.words.size(), count);
        EXPECT_EQ(data.words[0].size(), 4u);
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(data.words[i].size(), dealt[0].words[i].size());
    }
    for (const auto& p : out.game.players) EXPECT_GT(ResultSeconds(p.result), 5);
    if (bots > 1) {
        EXPECT_GT(out.skipOffers, 0);  // the first finisher leaves only bots running
    }
    EXPECT_TRUE(_errors.empty()) << _errors.front();
}

INSTANTIATE_TEST_SUITE_P(Seats, ScrabbleBotRows,
                         ::testing::Values(BotRow{1, Difficult::Easy}, BotRow{2, Difficult::Easy}, BotRow{3, Difficult::Easy},
                                           BotRow{4, Difficult::Easy}, BotRow{1, Difficult::Medium},
                                           BotRow{2, Difficult::Medium}, BotRow{3, Difficult::Medium},
                                           BotRow{4, Difficult::Medium}, BotRow{1, Difficult::Hard},
                                           BotRow{2, Difficult::Hard}, BotRow{3, Difficult::Hard},
                                           BotRow{4, Difficult::Hard}),
                         survival::BotRowName);

// One seed plays the same game twice; another seed lays the stones and deals the words anew.
TEST_F(ScrabbleHeadlessTest, ASeedReplaysAndTheMediumLayoutFollowsTheSeed) {
    std::vector<std::string> layouts;
    std::string layout;
    const auto play = [&](std::uint32_t seed) {
        auto request = Row(4, Difficult::Medium, seed);
        layout.clear();
        request.onFrame = [&](double) {
            Scrabble* level = Running();
            if (!level || !layout.empty()) return;
            for (auto& stone : level->letters) layout += stone->Char();
        };
        const auto out = BotRun::Play(request);
        layouts.push_back(layout);
        return out;
    };
    const auto first = play(4), again = play(4);
    ASSERT_TRUE(first.ended) << first.error;
    EXPECT_EQ(first.Summary(), again.Summary());
    play(5);
    EXPECT_EQ(layouts[0], layouts[1]);
    EXPECT_NE(layouts[0], layouts[2]);
    EXPECT_NE(layouts[0], Scrabble::DefaultAbc);
}

// ---- stones ------------------------------------------------------------------------------------

// Easy lays the alphabet in order with the upper half's letters turned to face across the table;
// Medium and Hard shuffle it and turn each letter by a multiple of 90 degrees.
TEST_F(ScrabbleHeadlessTest, TheStonesOrderAndTurnByDifficulty) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard}) {
        SCOPED_TRACE(int(difficulty));
        auto request = Row(1, difficulty, 2);
        request.maxSeconds = 1;
        bool checked = false;
        request.onFrame = [&](double) {
            Scrabble* level = Running();
            if (!level || checked) return;
            checked = true;
            std::string order;
            std::set<int> turns;
            for (auto& stone : level->letters) {
                order += stone->Char();
                EXPECT_EQ(stone->gameObject().Name(), std::string("Stone - ") + stone->Char());
                EXPECT_EQ(stone->text->text, std::string(1, stone->Char()));
                const float turn = stone->textBody->localEulerAngles().z;
                turns.insert(int(std::lround(turn)));
                if (difficulty == Difficult::Easy)
                    EXPECT_FLOAT_EQ(turn, stone->Body()->position().y > 0 ? 180.f : 0.f) << stone->Char();
                else
                    EXPECT_EQ(int(std::lround(turn)) % 90, 0);
            }
            ASSERT_EQ(order.size(), 26u);
            if (difficulty == Difficult::Easy) EXPECT_EQ(order, Scrabble::DefaultAbc);
            else {
                EXPECT_NE(order, Scrabble::DefaultAbc);
                EXPECT_GE(turns.size(), 3u);
            }
        };
        BotRun::Play(request);
        EXPECT_TRUE(checked);
    }
}

// A stone sinks on the first character's entry and rises only when the last one leaves; a word
// with a double letter needs the character to leave and enter again; a wrong stone presses but
// spells nothing.
TEST_F(ScrabbleHeadlessTest, AStonePressesUnderEveryCharacterAndEachEntryCountsOnce) {
    UseWordList("book\n");
    BotRun::Request request = Row(0, Difficult::Easy, 1);
    request.people = {Players::Blue, Players::Green};
    request.maxSeconds = 5;
    bool checked = false;
    request.onFrame = [&](double t) {
        Scrabble* level = Running();
        if (!level || checked || level->State() != MatchState::Running || t < 0.5) return;
        checked = true;
        auto& blue = ColliderOf(*level, Players::Blue);
        auto& green = ColliderOf(*level, Players::Green);
        Letter* b = StoneOf(*level, 'B');
        Letter* o = StoneOf(*level, 'O');
        ASSERT_TRUE(b && o);
        const auto progress = [&] { return level->FindData(Players::Blue)->currentChar; };
        EXPECT_EQ(level->FindData(Players::Blue)->words[0], "BOOK");

        b->OnTriggerEnter2D(blue);
        EXPECT_EQ(progress(), 1);
        b->OnTriggerExit2D(blue);
        o->OnTriggerEnter2D(blue);
        EXPECT_EQ(progress(), 2);
        // Two characters on the O: pressed from the first entry until the last one leaves.
        o->OnTriggerEnter2D(green);
        EXPECT_EQ(o->Counter(), 2);
        o->OnTriggerExit2D(green);
        EXPECT_EQ(o->Counter(), 1);
        EXPECT_EQ(progress(), 2);  // standing on it spells nothing more
        o->OnTriggerExit2D(blue);
        EXPECT_EQ(o->Counter(), 0);
        o->OnTriggerEnter2D(blue);
        EXPECT_EQ(progress(), 3);  // entered again: the second O
        o->OnTriggerExit2D(blue);
        o->OnTriggerEnter2D(blue);
        EXPECT_EQ(progress(), 3);  // a third entry is a wrong stone
        o->OnTriggerExit2D(blue);
    };
    BotRun::Play(request);
    EXPECT_TRUE(checked);
}

// A scene with more stones than its alphabet has letters letters only as many as there are,
// with the fault logged, and plays on instead of reading past the alphabet.
void BuildShortAlphabet(engine::Scene& scene) {
    Games::Scrabble::BuildScrabble(scene);
    engine::World::Find("Scrabble")->GetComponent<Scrabble>()->abc = "ABCDEFGHIJ";
}

TEST_F(ScrabbleHeadlessTest, MoreStonesThanLettersLetterOnlyTheAlphabet) {
    Games::LevelRegistry::Register("ScrabbleShort", {{"ScrabbleShort", &BuildShortAlphabet}});
    auto request = Row(2, Difficult::Hard, 3);
    request.level = "ScrabbleShort";
    request.maxSeconds = 2;
    request.afterBoot = [] {
        auto* data = General::Common::DataManager::Existing();
        auto levels = *data->GetLevels();
        General::Data::Level record;
        record.id = "ScrabbleShort";
        record.canAlone = true;
        record.scenes = {"ScrabbleShort"};
        levels.levels.push_back(record);
        data->SetLevels(levels);
    };
    std::string lettered;
    int blank = 0;
    request.onFrame = [&](double) {
        Scrabble* level = Running();
        if (!level || !lettered.empty()) return;
        for (auto& stone : level->letters) {
            if (stone->Char()) lettered += stone->Char();
            else ++blank;
        }
    };
    BotRun::Play(request);
    Games::LevelRegistry::Unregister("ScrabbleShort");
    std::sort(lettered.begin(), lettered.end());
    EXPECT_EQ(lettered, "ABCDEFGHIJ");
    EXPECT_EQ(blank, 16);
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find("26 stones but only 10 letters"), std::string::npos) << _errors[0];
}

// ---- letters, label and end ----------------------------------------------------------------------

// Two idle people: Blue spells through the level's entry point, Green never moves. Blue's last
// letter finishes him at the level's timer; the skip is offered and pressed, and Green, the one
// unfinished person, takes the loser's text.
TEST_F(ScrabbleHeadlessTest, LettersSpellTheWordsAndTheLastOneFinishesTheSeat) {
    BotRun::Request request = Row(0, Difficult::Medium, 6);
    request.people = {Players::Blue, Players::Green};
    request.skipAfter = 1;
    request.maxSeconds = 60;
    bool spelled = false;
    float finishTimer = -1, endTimer = -1;
    request.onFrame = [&](double t) {
        Scrabble* level = Running();
        if (!level) return;
        if (level->State() == MatchState::Ended && endTimer < 0) endTimer = level->Timer();
        if (spelled || level->State() != MatchState::Running || t < 1) return;
        spelled = true;
        const auto words = level->FindData(Players::Blue)->words;
        ASSERT_EQ(words.size(), std::size_t(level->wordsCount));
        ASSERT_GE(words.size(), 2u);
        engine::Color color;
        EXPECT_EQ(Label(*level, Players::Blue), "<color=#808080>" + words[0] + "</color>");

        // A wrong letter: false, nothing changes, but the seat's colour comes back.
        const char wrong = words[0][0] == 'Q' ? 'X' : 'Q';
        EXPECT_FALSE(level->OnPlayerLetter(Players::Blue, wrong, color));
        EXPECT_EQ(color, General::Enums::Global::ColorOf(Players::Blue));
        EXPECT_EQ(level->FindData(Players::Blue)->currentChar, 0);
        // A colour without a seat: white, false.
        EXPECT_FALSE(level->OnPlayerLetter(Players::Pink, words[0][0], color));
        EXPECT_EQ(color, engine::Color::White());

        EXPECT_TRUE(level->OnPlayerLetter(Players::Blue, words[0][0], color));
        EXPECT_EQ(Label(*level, Players::Blue),
                  "<size=100%>" + words[0].substr(0, 1) + "</size><color=#808080>" + words[0].substr(1) + "</color>");
        for (std::size_t w = 0; w < words.size(); ++w)
            for (std::size_t c = (w == 0 ? 1 : 0); c < words[w].size(); ++c) {
                if (w == words.size() - 1 && c == words[w].size() - 1) finishTimer = level->Timer();
                EXPECT_TRUE(level->OnPlayerLetter(Players::Blue, words[w][c], color)) << w << ":" << c;
                if (w + 1 < words.size() && c + 1 == words[w].size()) {
                    // A word done: the next shows wholly in the missing colour.
                    EXPECT_EQ(level->FindData(Players::Blue)->currentWord, int(w + 1));
                    EXPECT_EQ(Label(*level, Players::Blue), "<color=#808080>" + words[w + 1] + "</color>");
                }
            }
        const auto* seat = level->FindSeat(Players::Blue);
        EXPECT_TRUE(seat->finished);
        EXPECT_FLOAT_EQ(seat->time, finishTimer);
        EXPECT_EQ(level->FindData(Players::Blue)->currentWord, 0);
        EXPECT_EQ(level->FindData(Players::Blue)->currentChar, 0);
        EXPECT_TRUE(level->FindPawn(Players::Blue)->Finished());
        // A finished seat's gliding character spells nothing, whatever stone it crosses.
        EXPECT_FALSE(level->OnPlayerLetter(Players::Blue, words[0][0], color));
        EXPECT_EQ(level->FindData(Players::Blue)->currentChar, 0);
        // A seat whose colour has no flash colour cannot spell.
        level->colorsData.erase(level->colorsData.begin() + 1);
        EXPECT_FALSE(level->OnPlayerLetter(Players::Green, level->FindData(Players::Green)->words[0][0], color));
        EXPECT_EQ(level->FindData(Players::Green)->currentChar, 0);
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_TRUE(spelled);
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.skipsPressed, 1);
    ASSERT_EQ(out.game.players.size(), 2u);
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_EQ(out.RankOf(Players::Green), 1);
    EXPECT_EQ(out.game.FindPlayer(Players::Blue)->result.size(), 8u);
    EXPECT_EQ(out.game.FindPlayer(Players::Green)->result, "Not finished");
    EXPECT_TRUE(_errors.empty()) << _errors.front();
}

// The loser's text goes to every unfinished seat, bots too, once one unfinished person is left.
TEST_F(ScrabbleHeadlessTest, TheLoserTextReachesEveryUnfinishedSeat) {
    BotRun::Request request = Row(2, Difficult::Easy, 12);
    request.people = {Players::Blue};
    request.maxSeconds = 30;
    bool skipped = false;
    request.onFrame = [&](double t) {
        Scrabble* level = Running();
        if (skipped || !level || level->State() != MatchState::Running || t < 2) return;
        skipped = true;
        level->SkipGame();
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    ASSERT_EQ(out.game.players.size(), 3u);
    for (const auto& p : out.game.players) EXPECT_EQ(p.result, "Not finished") << int(p.player);
}

// Mid-pulse the label's last letter is between 100 and 120 per cent, written with a point; a
// new letter cuts the pulse, so the old text never comes back.
TEST_F(ScrabbleHeadlessTest, TheLastLetterPulsesAndANewLetterCutsThePulse) {
    BotRun::Request request = Row(0, Difficult::Medium, 8);
    request.people = {Players::Blue};
    request.maxSeconds = 5;
    int step = 0;
    std::string word;
    std::vector<std::string> labels;
    request.onFrame = [&](double t) {
        Scrabble* level = Running();
        if (!level || level->State() != MatchState::Running || t < 0.5) return;
        engine::Color color;
        if (step == 0) {
            word = level->FindData(Players::Blue)->words[0];
            EXPECT_TRUE(level->OnPlayerLetter(Players::Blue, word[0], color));
        } else if (step == 3) {
            EXPECT_TRUE(level->OnPlayerLetter(Players::Blue, word[1], color));
        }
        if (step >= 1 && step <= 20) labels.push_back(Label(*level, Players::Blue));
        ++step;
    };
    BotRun::Play(request);
    ASSERT_GE(labels.size(), 20u);
    const std::string prefix = "<size=";
    bool pulsed = false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i]);
        const auto& l = labels[i];
        // After the second letter the label holds two spelled letters, never the first state again.
        const bool second = i >= 2;
        const std::size_t at = l.find(prefix);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(at, second ? 1u : 0u);
        const float size = std::stof(l.substr(at + prefix.size()));
        EXPECT_GE(size, 100.f);
        EXPECT_LE(size, 120.f);
        pulsed = pulsed || (size > 100.f && l.find('.') != std::string::npos);
    }
    EXPECT_TRUE(pulsed);
    EXPECT_EQ(labels.back(), word.substr(0, 1) + "<size=100%>" + word.substr(1, 1) + "</size><color=#808080>" +
                                 word.substr(2) + "</color>");
}

// ---- the bot ----------------------------------------------------------------------------------

TEST(ScrabblerAITest, TheOddsOfTheNeededLetterAndThePausesFollowTheDifficulty) {
    struct Case {
        int difficult;
        int needed;  // of the 100 draws 0 to 99
        engine::Vec2 pause;
    };
    for (const Case& c : std::vector<Case>{{1, 36, {0.5f, 2.5f}}, {2, 66, {0.25f, 2.f}}, {3, 96, {0.1f, 1.5f}}, {0, 26, {0.75f, 3.f}}}) {
        SCOPED_TRACE(c.difficult);
        int needed = 0;
        for (int draw = 0; draw < 100; ++draw) needed += draw <= ScrabblerAI::NeededOdds(c.difficult);
        EXPECT_EQ(needed, c.needed);
        EXPECT_EQ(ScrabblerAI::PauseRange(c.difficult), c.pause);
    }
}

// A bot whose character cannot move drops its target once the follow time runs out and picks
// again; a bot standing on the stone of its next letter (a double letter) picks again at once.
TEST_F(ScrabbleHeadlessTest, ABotDropsATargetItCannotReachAndRepicksOnItsOwnStone) {
    UseWordList("book\n");
    auto request = Row(1, Difficult::Hard, 9);
    request.maxSeconds = 240;
    bool stuckChecked = false;
    float followStart = -1;
    double stuckSince = -1;
    int repicksOnO = 0;
    bool wasStaying = false;
    request.onFrame = [&](double t) {
        Scrabble* level = Running();
        if (!level || level->State() != MatchState::Running) return;
        ScrabblerAI* bot = level->FindBot(Players::Blue);
        auto* pawn = level->FindPawn(Players::Blue);
        if (!stuckChecked) {
            pawn->speed = 0;  // held in its corner
            if (bot->Started() && !bot->Staying() && followStart < 0) {
                followStart = bot->FollowTime();
                stuckSince = t;
            }
            if (followStart > 0 && bot->Staying()) {
                stuckChecked = true;
                EXPECT_NEAR(t - stuckSince, followStart, 0.1);
                pawn->speed = 4;
            }
            return;
        }
        const auto* data = level->FindData(Players::Blue);
        const bool staying = bot->Staying();
        // After B and O, the next O is the stone it stands on.
        if (data->currentChar == 2 && staying && !wasStaying) ++repicksOnO;
        wasStaying = staying;
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_TRUE(stuckChecked);
    EXPECT_GE(followStart, ScrabblerAI::FollowMin);
    EXPECT_LE(followStart, ScrabblerAI::FollowMax);
    EXPECT_GE(repicksOnO, 2);  // arrived on the O, and at least once more while standing on it
}

} // namespace
} // namespace steering
