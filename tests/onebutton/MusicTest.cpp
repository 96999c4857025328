// Music: the melody check, the layout, the points and the bot's odds as tables; the level in the
// whole app on the simulated clock: lanes, rests, taps, the boost, shared notes; and a melody
// file that cannot be played, which ends a bot run unranked.
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Assets.h"
#include "games/onebutton/music/Music.h"
#include "games/onebutton/music/MusicScene.h"
#include "tests/arena/ArenaFixture.h"
#include "tests/support/BotRun.h"

namespace arena {
namespace {

using Games::Music::Circle;
using Games::Music::Melody;
using Games::Music::MusicPlayer;
using Games::Music::Note;
using General::Enums::Difficult;
namespace M = Games::Music;

// Octave and time are fixed at 1, so the cases in the document below differ by note names, tempo
// and value types alone.
nlohmann::json Notes(std::initializer_list<const char*> names) {
    auto out = nlohmann::json::array();
    for (const char* n : names) out.push_back({{"note", n}, {"octave", 1}, {"time", 1}});
    return out;
}

// Six melodies go in, one comes out playable and five are refused with a reason. The pair of
// tempos 41 and 40 pins the limit: 41 passes, 40 does not. The text "fast" in place of a number
// has to end as a refusal too, since an exception out of the check would fail the test.
TEST(MusicMelodies, TheCheckRefusesOnlyWhatCannotBePlayed) {
    nlohmann::json doc = {{"melodies",
                           {{{"name", "fine"}, {"temp", 41}, {"notes", Notes({"C", "P", "As"})}},
                            {{"name", "slow"}, {"temp", 40}, {"notes", Notes({"C"})}},
                            {{"name", "rests"}, {"temp", 120}, {"notes", Notes({"P", "P"})}},
                            {{"name", "empty"}, {"temp", 120}, {"notes", nlohmann::json::array()}},
                            {{"name", "odd"}, {"temp", 120}, {"notes", Notes({"C", "H"})}},
                            {{"name", "typed"}, {"temp", "fast"}, {"notes", Notes({"C"})}}}}};
    const auto load = M::ReadMelodies(doc);
    ASSERT_EQ(load.melodies.size(), 1u);
    EXPECT_EQ(load.melodies[0].name, "fine");
    // The third note is read after a rest, so this also shows that a rest keeps its place in the
    // list instead of being dropped.
    EXPECT_EQ(load.melodies[0].notes[2].note, Note::As);
    ASSERT_EQ(load.refused.size(), 5u);
    const char* expected[] = {"\"slow\" has a tempo of 40", "\"rests\" has no sounding note",
                              "\"empty\" has no sounding note", "\"odd\" has an unknown note \"H\"", "\"typed\""};
    // The refusals are compared by index, so they must come in the order of the document. A
    // fragment of each message is enough, which leaves the rest of its wording free to change.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NE(load.refused[i].find(expected[i]), std::string::npos) << load.refused[i];
    // A document without the "melodies" key gives an empty list and does not throw.
    EXPECT_EQ(M::ReadMelodies(nlohmann::json::object()).melodies.size(), 0u);
}

TEST(MusicLayout, TheTempoSetsTheCirclesAndADotLastsHalfAsLongAgain) {
    // LayOut writes each note's Position into the melody it is given, so the melody cannot be
    // const. The rest in third place gets a position like the sounding notes.
    Melody melody{"m", 120, {{Note::C, 1, 1, false}, {Note::D, 1, 2, true}, {Note::P, 1, 1, false}, {Note::E, 1, 1, false}}};
    const auto tempo = M::LayOut(melody, Difficult::Medium, 1.75f, 2);
    // The expected beat lengths fit 60 / (tempo - cut), with a cut of 40 on Easy, 20 on Medium and
    // 0 on Hard. For 120 that is 60/80 = 0.75, 60/100 = 0.6 and 60/120 = 0.5 seconds. With the
    // Easy cut, a tempo of 40 would leave zero to divide by.
    EXPECT_NEAR(tempo.temp, 0.6f, 1e-6);
    // One step per beat: 1.75 / 0.6 = 2.91667 units a second.
    EXPECT_NEAR(tempo.speed, 2.91667f, 1e-4);
    // The first note lies two seconds of travel ahead: 2 * 2.91667 = 5.8333.
    EXPECT_NEAR(melody.notes[0].Position, 5.8333f, 1e-3);
    // A beat is stepDistance apart; the dotted half note lasts three beats.
    EXPECT_NEAR(melody.notes[1].Position - melody.notes[0].Position, 1.75f, 1e-4);
    EXPECT_NEAR(melody.notes[2].Position - melody.notes[1].Position, 3 * 1.75f, 1e-4);
    EXPECT_NEAR(M::LayOut(melody, Difficult::Easy, 1.75f, 2).temp, 0.75f, 1e-6);
    EXPECT_NEAR(M::LayOut(melody, Difficult::Hard, 1.75f, 2).temp, 0.5f, 1e-6);
}

TEST(MusicLayout, LanesSpreadEvenlyOverTheLine) {
    // The gap between lanes is 7.5 / (seats + 1), centred on zero. Two seats have a gap of 2.5 and
    // stand at -1.25 and 1.25; four have 1.5 and start at -3.75 + 1.5 = -2.25.
    const std::vector<std::vector<float>> lanes = {{0}, {-1.25f, 1.25f}, {-1.875f, 0, 1.875f}, {-2.25f, -0.75f, 0.75f, 2.25f}};
    for (std::size_t n = 0; n < lanes.size(); ++n)
        for (std::size_t i = 0; i < lanes[n].size(); ++i)
            EXPECT_NEAR(M::LaneY(int(i), int(n + 1), 7.5f), lanes[n][i], 1e-5) << n + 1 << " seats, lane " << i;
}

TEST(MusicScoring, PointsFallWithDistanceRoundedHalfToEven) {
    // The points are 10 * (1 - |d| / reach), rounded. The two ties show the rounding: 0.25 gives
    // 7.5 and goes up to 8, while 0.75 gives 2.5 and goes down to 2, where rounding half up would
    // give 3. The sign of the distance has no effect.
    const std::pair<float, int> cases[] = {{0, 10}, {0.125f, 9}, {0.25f, 8}, {0.5f, 5}, {0.75f, 2}, {1, 0}, {-0.5f, 5}};
    for (auto [d, points] : cases) EXPECT_EQ(M::TapPoints(d, 1), points) << d;
}

TEST(MusicBotOdds, EachStrengthLeavesOutItsShareAndAimsWithinItsBound) {
    struct Case {
        Difficult difficult;
        int leftOut;  // rolls of 0..99 that leave a note out
        float scale;
    };
    // A difficulty outside the three named ones leaves no note out and keeps the error scale at 1.
    const Case cases[] = {{Difficult::Easy, 39, 1.5f}, {Difficult::Medium, 19, 1}, {Difficult::Hard, 4, 0.75f},
                          {Difficult(7), 0, 1}};
    for (const auto& c : cases) {
        int n = 0;
        // Every roll from 0 to 99 is tried once, so the count is exact and needs no random source.
        for (int r = 0; r < 100; ++r) n += M::BotLeavesOut(r, c.difficult);
        EXPECT_EQ(n, c.leftOut) << int(c.difficult);
        EXPECT_FLOAT_EQ(M::BotErrorScale(c.difficult), c.scale);
    }
}

class MusicTest : public ArenaTest {
protected:
    // The cast is dereferenced unchecked, so this and SeatOf may be called only once the Music
    // level is loaded.
    static M::Music& Level() { return *dynamic_cast<M::Music*>(Games::Level::Existing()); }
    static MusicPlayer& SeatOf(Players colour) { return *Level().FindSeat(colour); }
    static float UfoX(const MusicPlayer& seat) { return seat.ufo()->Body()->position().x; }
    // Moves the saucer along its lane and keeps its height and depth. With no frame run between
    // this and a tap, the tap is judged at exactly the distance set here.
    static void PutUfo(MusicPlayer& seat, float x) {
        auto p = seat.ufo()->Body()->position();
        seat.ufo()->Body()->SetPosition({x, p.y, p.z});
    }
    // The index of the first sounding note with a sounding note after it.
    static int FirstSounding() {
        const auto& notes = Level().CurrentMelody().notes;
        // The bound stops one short of the end, so that the look at the following note stays in
        // range.
        for (int i = 0; i + 1 < int(notes.size()); ++i)
            if (notes[std::size_t(i)].note != Note::P && notes[std::size_t(i) + 1].note != Note::P) return i;
        return -1;
    }
    // One flag per seat, true for a bot. Returns null if loading, readying up or reaching Running
    // fails, so callers assert on the result before they touch the level.
    GameManager* PlayMusic(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Music");
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        return m;
    }
};

TEST_F(MusicTest, EveryShippedMelodyPassesTheCheckAndLastsHalfAMinuteOrSo) {
    ASSERT_TRUE(Boot());
    nlohmann::json doc;
    ASSERT_TRUE(engine::Assets::LoadJson("Melodies", doc));
    auto load = M::ReadMelodies(doc);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(load.refused.empty()) << load.refused.front();
    EXPECT_GE(load.melodies.size(), 8u);
    for (auto& melody : load.melodies) {
        EXPECT_GE(melody.temp, 100) << melody.name;
        EXPECT_LE(melody.temp, 140) << melody.name;
        M::LayOut(melody, Difficult::Medium, 1.75f, 2);
        // Travel time at the Medium speed. At a tempo of 120 the speed is 1.75 * 100 / 60 =
        // 2.9167, so a last note at 87.5 is reached after 30 seconds, the two seconds of lead-in
        // included.
        const float seconds = melody.notes.back().Position / (1.75f * float(melody.temp - 20) / 60);
        EXPECT_GE(seconds, 25) << melody.name;
        EXPECT_LE(seconds, 50) << melody.name;
        for (const auto& note : melody.notes) {
            EXPECT_GE(note.octave, 0) << melody.name;
            EXPECT_LE(note.octave, 2) << melody.name;
        }
    }
}

TEST_F(MusicTest, LanesHoldTheCirclesAtTheNotesAndRestsAreHidden) {
    ASSERT_TRUE(PlayMusic({false, false, false}));
    const auto& notes = Level().CurrentMelody().notes;
    const float lanes[] = {-1.875f, 0, 1.875f};
    for (int i = 0; i < 3; ++i) {
        const auto& seat = SeatOf(Players(i));
        EXPECT_NEAR(seat.ufo()->Body()->position().y, lanes[i], 1e-4);
        // Rests have circles too, so one index serves both the notes and the circles. The
        // assertion guards the indexing below.
        ASSERT_EQ(seat.Circles.size(), notes.size());
        for (std::size_t n = 0; n < notes.size(); ++n) {
            const Circle* c = seat.Circles[n].Get();
            EXPECT_NEAR(c->X(), notes[n].Position, 1e-4);
            EXPECT_NEAR(c->Body()->position().y, lanes[i], 1e-4);
            EXPECT_EQ(c->IsActive(), notes[n].note != Note::P);
        }
    }
    EXPECT_EQ(Level().Tips().size(), 9u);
    EXPECT_EQ(Level().Sources().size(), 36u);
}

TEST_F(MusicTest, ATapScoresByDistanceOnceAndTwoSeatsSoundANoteOnce) {
    // The note clips come from the game's sound descriptions.
    ASSERT_TRUE(engine::AudioSystem::LoadBank(engine::AudioSystem::DefaultSoundsFile()));
    // Empties the sound bank on every way out, including the early return of a failed assertion,
    // so that later tests do not inherit it.
    struct Unload {
        ~Unload() { engine::AudioSystem::SetBank({}); }
    } unload;
    ASSERT_TRUE(PlayMusic({false, false}));
    const int i = FirstSounding();
    // Checked before the casts below, which would turn -1 into a huge index.
    ASSERT_GE(i, 0);
    auto& blue = SeatOf(Players::Blue);
    auto& green = SeatOf(Players::Green);
    const float x = blue.Circles[std::size_t(i)]->X();
    // Half the reach away, hence 10 * 0.5 = 5 points.
    PutUfo(blue, x - 0.5f);
    Level().PlayMusic(Players::Blue);
    EXPECT_EQ(blue.score, 5);
    EXPECT_FALSE(blue.IsAccelerate);  // Early, no boost
    EXPECT_EQ(Level().NotesSounded(), 1);
    EXPECT_EQ(blue.data.scores->text(), "5");
    // The punched circle is still the nearest: a second tap on it is ignored.
    Level().PlayMusic(Players::Blue);
    EXPECT_EQ(blue.score, 5);
    // The other seat scores by its own distance; the note does not sound again.
    PutUfo(green, x + 0.125f);
    // At a distance of 0.125 the points are 8.75, rounded to 9.
    Level().PlayMusic(Players::Green);
    EXPECT_EQ(green.score, 9);
    EXPECT_TRUE(green.IsAccelerate);
    EXPECT_EQ(Level().NotesSounded(), 1);
    // Out of reach: nothing.
    PutUfo(blue, blue.Circles[std::size_t(i) + 1]->X() - 1.01f);
    const float before = blue.score;
    // The saucer stands 1.01 short of the next circle, just past the reach of 1.
    Level().PlayMusic(Players::Blue);
    EXPECT_EQ(blue.score, before);
}

TEST_F(MusicTest, ARestNeverScoresAndABoostMovesOnlyTheLaterCircles) {
    ASSERT_TRUE(PlayMusic({false}));
    auto& blue = SeatOf(Players::Blue);
    const auto& notes = Level().CurrentMelody().notes;
    for (std::size_t n = 0; n < notes.size(); ++n)
        if (notes[n].note == Note::P) {
            // Standing on a rest: the nearest active circle is farther than the reach or another note.
            PutUfo(blue, notes[n].Position);
            float d = 0;
            bool late = false;
            // This looks up the nearest circle without tapping it, so the seat's score and boost
            // stay as they were for the steps below.
            const int near = M::Music::GetNearNoteIndex(blue, d, late);
            EXPECT_NE(near, int(n));
        }
    const int i = FirstSounding();
    // The positions are copied because the boost is about to shift the circles themselves.
    std::vector<float> before;
    for (auto& c : blue.Circles) before.push_back(c->X());
    // Distance zero, which earns the full 10 points.
    PutUfo(blue, before[std::size_t(i)]);
    Level().PlayMusic(Players::Blue);
    EXPECT_EQ(blue.score, 10);
    ASSERT_TRUE(blue.IsAccelerate);
    EXPECT_EQ(blue.NearIndex, i);
    Frames(5);
    for (std::size_t n = 0; n < blue.Circles.size(); ++n) {
        // Hidden circles up to the tapped one are passed over. Hidden rests after it are still
        // checked, since they have to shift along with the sounding notes.
        if (!blue.Circles[n]->IsActive() && int(n) <= i) continue;
        if (int(n) <= i) EXPECT_FLOAT_EQ(blue.Circles[n]->X(), before[n]) << n;
        else EXPECT_GT(blue.Circles[n]->X(), before[n] + 1e-3f) << n;
    }
    Frames(30);
    EXPECT_FALSE(blue.IsAccelerate);
    EXPECT_FLOAT_EQ(blue.Speed, Level().BaseSpeed());
}

TEST_F(MusicTest, TheMatchEndsOnceEverySaucerIsPastItsLastCircle) {
    auto* m = PlayMusic({false, false});
    ASSERT_TRUE(m);
    auto& blue = SeatOf(Players::Blue);
    auto& green = SeatOf(Players::Green);
    const float last = blue.Circles.back()->X();
    PutUfo(blue, last + 5);
    // Longer than the 61 frames that suffice further down, so the match is still going because
    // Green is behind and not because the wait was too short.
    Frames(70);
    EXPECT_NE(Level().State(), MatchState::Ended);
    PutUfo(green, last + 5);
    Frames(61);
    EXPECT_EQ(Level().State(), MatchState::Ended);
    RunToHandOver(m);
    EXPECT_EQ(LastGame(m).players.size(), 2u);
    EXPECT_EQ(RankOf(LastGame(m), Players::Blue), -1);  // both at 0: all tied
    // The saucers coast to a stop.
    EXPECT_GT(UfoX(blue), last + 5);
}

// A melody file that cannot be played: the seats still sit, the core starts the match after its
// wait and it ends by its rule, every seat unranked.
void BuildBrokenMusic(engine::Scene& scene) {
    // The scene is built first because the loop searches for the level objects that the build
    // creates.
    M::BuildMusic(scene);
    for (auto* level : engine::World::FindObjectsOfType<M::Music>()) level->melodiesAssetReference = "NoSuchMelodies";
}

// The bot runs need a different base from MusicTest, and a test suite may use just one fixture
// class.
class MusicBotRunTest : public Testing::BotRunTest {};

// The catalogue record of a level of the tests.
void AddLevelRecord(const std::string& levelId) {
    auto* data = General::Common::DataManager::Existing();
    if (!data) return;
    // Works on a copy of the whole list and hands it back with the new record at its end, so the
    // existing levels stay in the catalogue.
    General::Data::LevelsData levels = *data->GetLevels();
    General::Data::Level record;
    record.id = levelId;
    record.canAlone = true;
    record.scenes = {levelId};
    levels.levels.push_back(record);
    data->SetLevels(levels);
}

TEST_F(MusicBotRunTest, ABrokenMelodyFileEndsABotRunUnranked) {
    // Registered under a name of its own, which leaves the entry of the real Music level
    // untouched.
    Games::LevelRegistry::Register("MusicBroken", {{"MusicBroken", &BuildBrokenMusic}});
    Testing::BotRun::Request request;
    request.level = "MusicBroken";
    request.bots = 3;
    request.maxSeconds = 60;
    // The record is added after the boot because AddLevelRecord returns without doing anything
    // while there is no data manager.
    request.afterBoot = [] { AddLevelRecord("MusicBroken"); };
    const auto out = Testing::BotRun::Play(request);
    // Done before the assertions, as a failed ASSERT leaves the test at once and the level would
    // stay registered.
    Games::LevelRegistry::Unregister("MusicBroken");
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    ASSERT_EQ(out.game.players.size(), 3u);
    for (const auto& p : out.game.players) EXPECT_EQ(p.rank, -1);
    bool named = false;
    // One matching message among the errors is enough, whatever its position and whatever else was
    // reported.
    for (const auto& e : out.errors) named = named || e.find("no melody can be played") != std::string::npos;
    EXPECT_TRUE(named);
}

} // namespace
} // namespace arena
