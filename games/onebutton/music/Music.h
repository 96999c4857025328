#pragma once
// Music: every seat's saucer flies right along its own lane at the tempo of one melody, over a
// row of note circles laid out from it. A tap over a circle scores up to 10 points by how near
// the saucer is, shows a timing tip and sounds the note (the first tap on a note, by any seat):
// the seats play the melody together. A tap right on the note boosts the saucer for a moment.
// When every saucer has passed its last circle the seats rank by points.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/math/Curve.h"
#include "engine/render/Camera.h"
#include "games/arena/ArenaBot.h"
#include "games/arena/ArenaLevel.h"
#include "games/onebutton/music/MusicPieces.h"
#include "games/onebutton/music/MusicTuning.h"

namespace Quorrel::Frolix::Games::Music {

// A note's sound: a clip of the engine's note clips by name.
struct NoteClip {
    Note note = Note::C;
    int octave = 1;
    std::string clip;  // "note/<pitch>"
    float pitch = 1;
};

struct AudioSourceInfo {
    Note note = Note::C;
    int octave = 1;
    engine::Ref<engine::AudioSource> source;
};

// The saucer is the seat's pawn; the bot is the seat's plan, kept here.
struct MusicPlayer : Arena::ArenaSeat<Ufo, Arena::ArenaBot> {
    using ArenaSeat::ArenaSeat;

    std::vector<engine::Ref<Circle>> Circles;  // in note order
    float Speed = 0;
    bool IsAccelerate = false;
    float Timer = 0;     // seconds left of the boost
    int NearIndex = -1;  // the circle that started the boost
    int score = 0;
    int aiClickIndex = -1;      // the circle the bot aims at next
    float aiClickPosition = 0;  // the saucer x at which it taps

    Ufo* ufo() const { return Pawn(); }
    bool isAI() const { return ai; }
    // There is no bot object: the seat's flag says who plays it.
    bool BotActive() const { return ai; }
    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class Music : public Arena::ArenaLevel<MusicPlayer> {
public:
    // The bot's plan once its row is done: farther than any saucer flies.
    static constexpr float PlanDone = 1000;
    // The end is looked at once every this many running frames.
    static constexpr int EndTestFrames = 60;

    // Designer-set.
    std::vector<NoteClip> noteClips;
    float noteVolume = 1;
    float lineLength = 7.5f;
    float accelerateMultiplier = 1.25f;
    float accelerateDuration = 0.25f;
    bool usePlayerColor = true;
    float stepDistance = 1.75f;
    float applyDistance = 1;
    float goodDistance = 0.25f;
    engine::TemplateBuilder circlePrefab;
    engine::Curve circleFadeCurve = engine::Curve::Linear(0, 0, 1, 1);
    float intro = 2;
    engine::Ref<engine::ParticleSystem> startsParticleSystem;
    engine::Ref<engine::Transform> poolParent;
    engine::TemplateBuilder tipPrefab;
    int tipCount = 3;
    std::string melodiesAssetReference = "Melodies";

    // With no melody the seats still sit and the match ends by its rule, unranked.
    bool StartsAfterFailedSetUp() const override { return true; }

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}

    // A tap of the seat of that colour.
    void PlayMusic(General::Enums::Players player);
    void PlayMusic(MusicPlayer& seat);
    // The active circle nearest the saucer (the earlier on a tie), -1 when none.
    static int GetNearNoteIndex(const MusicPlayer& seat, float& distance, bool& late);

    void Movement(float dt);
    void MovementEnd(float dt);
    void AnimateCircles();
    void LogicAI();

    const Melody& CurrentMelody() const { return _melody; }
    float SecondsPerBeat() const { return _temp; }
    float BaseSpeed() const { return _speed; }
    std::vector<MusicPlayer>& MutableSeats() { return _players; }
    const std::vector<engine::Ref<Tip>>& Tips() const { return _tips; }
    const std::vector<AudioSourceInfo>& Sources() const { return _sources; }
    // Notes sounded so far, in the order they sounded.
    int NotesSounded() const { return _notesSounded; }

protected:
    engine::Routine BeforeSeatsAsync() override;
    engine::Routine SetUpPawn(Ufo& ufo, const Game::Player& seat, const Arena::PlayerData& data) override;
    void AfterSeats() override;
    bool ShowsScoreLabels() const override { return true; }
    void ShowControlsAtPause(MusicPlayer& seat, bool pause) override;
    void UpdateAlways(float dt) override;
    void UpdateRunning(float dt) override;
    void UpdateSeat(MusicPlayer&, float) override {}
    void StopAtEnd() override;
    std::string SeatResult(const MusicPlayer& seat) override;

private:
    static engine::Routine SetUp(engine::Ref<Music> self);
    static engine::Routine SetUpUfo(engine::Ref<Music> self, engine::Ref<Ufo> ufo, std::string id,
                                    engine::Ref<UI::Joystick> joystick);
    engine::Routine PrepareAudioSources();
    engine::Routine PrepareMelody();
    void GeneratePools();
    void MakeCircles(MusicPlayer& seat);
    void ShowTip(engine::Vec2 position, Tip::Type type, General::Enums::Players player);
    bool TryGetAudioClip(const NoteInfo& note, const NoteClip*& clip, engine::AudioSource*& source) const;
    Tip* MakeTip();
    void DriveStars(bool moving);

    std::vector<AudioSourceInfo> _sources;
    std::vector<engine::Ref<Tip>> _tips;
    Melody _melody;
    float _temp = 0;
    float _speed = 0;
    int _gameEndCounter = 0;
    bool _endedMoving = false;
    int _lane = 0;
    int _notesSounded = 0;
};

} // namespace Quorrel::Frolix::Games::Music
