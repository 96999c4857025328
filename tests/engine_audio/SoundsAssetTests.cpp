// assets/sounds.json: every sound and music type the game names has a voice, and every recipe renders.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

// The game's SoundType and MusicType names (MusicType.None has no track).
constexpr const char* kSoundTypes[] = {
    "Flip", "Good", "Bad", "Pencil", "Tap", "Train", "Slide", "StartLevel", "EndLevel", "LoseLevel", "StackCry",
    "Button", "Pop", "Whistle", "Shot", "Explosion", "Jump", "Turn", "VoiceIdle", "VoiceBeCareful", "VoiceMayDay",
    "VoiceNo", "VoiceOh", "VoiceCanStopMe", "VoiceWin", "TankShot", "TankExplosion", "RatingOne", "RatingTwo",
    "RatingThree", "TapHex", "Splash", "TurnPipe", "Cup", "Positive", "Coin", "Open", "Win", "LightShine", "Ice",
    "BarrelDestroy", "Crash", "Heart", "Error", "Stinger", "StartLevel8Bit", "Bonus8Bit", "BrickHit8Bit",
    "ExplosionBullet8Bit", "ExplosionTank8Bit", "ShieldHit8Bit", "Shoot8Bit", "SteelHit8Bit", "Platform",
    "PuzzleEnd", "Punch", "TaDaa", "GoGoGo", "Metal", "Prrrrn", "Boom"};
constexpr const char* kMusicTypes[] = {"Default", "Fast",  "Football", "Normal", "Table", "Tanks", "Traffic",
                                       "Pirate",  "Egypt", "Cosmo",    "Drive",  "Dance", "Sad",   "BattleCity"};

// The sounds file is read once for the whole suite, both as plain JSON and as a bank. The tests
// share that bank, so a clip made in one of them is already there for the next.
class SoundsAsset : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(AudioSystem::DefaultSoundsFile());
        ASSERT_TRUE(in) << AudioSystem::DefaultSoundsFile();
        // By default the parser throws on malformed JSON, so a broken file stops the suite here,
        // before the bank is loaded.
        json = nlohmann::json::parse(in);
        std::string error;
        ASSERT_TRUE(bank.LoadFile(AudioSystem::DefaultSoundsFile(), &error)) << error;
    }
    // Inline static members are defined right here in the class and need no definition outside it.
    static inline nlohmann::json json;
    static inline SoundBank bank;
};

TEST_F(SoundsAsset, EveryTypeHasAClip) {
    // The counts are fixed at compile time: whoever adds or removes a name must change the number
    // too, so a name cannot drop out unnoticed.
    static_assert(std::size(kSoundTypes) == 61 && std::size(kMusicTypes) == 14);
    const auto& clips = json.at("clips");
    // Looks only for the name in the plain JSON; whether the recipe behind it works is left to the
    // tests below.
    for (const char* t : kSoundTypes) EXPECT_TRUE(clips.contains(std::string("sfx/") + t)) << t;
    for (const char* t : kMusicTypes) EXPECT_TRUE(clips.contains(std::string("music/") + t)) << t;
}

TEST_F(SoundsAsset, EveryRecipeParses) {
    // ADD_FAILURE does not end the test, so one run lists every broken recipe with its reason.
    for (auto& [name, error] : bank.RecipeErrors()) ADD_FAILURE() << name << ": " << error;
    EXPECT_TRUE(bank.HasNotes());
}

TEST_F(SoundsAsset, EffectsAreShortAndAudible) {
    for (const std::string& name : bank.ClipNames()) {
        if (!name.starts_with("sfx/")) continue;
        auto clip = bank.Make(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.01f) << name;
        EXPECT_LT(clip->Length(), 3.0f) << name;
        float peak = 0;
        for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
        // A recipe can parse and still come out silent, for example through a volume of zero; the
        // peak catches that.
        EXPECT_GT(peak, 0.05f) << name;
    }
}

TEST_F(SoundsAsset, MusicTracksAreLoopsOfAFewSeconds) {
    for (const char* t : kMusicTypes) {
        const std::string name = std::string("music/") + t;
        // The loop flag and the length are in the parsed recipe, so they are checked before the
        // clip is made.
        auto recipe = bank.Recipe(name);
        ASSERT_TRUE(recipe) << name;
        EXPECT_TRUE(recipe->loop) << name;
        EXPECT_GE(recipe->length, 3.0f) << name;
        EXPECT_LE(recipe->length, 15.0f) << name;
        auto clip = bank.Make(name);
        ASSERT_TRUE(clip) << name;
        // Clipping more than now and then would sound harsh on a loop.
        int clipped = 0;
        for (float s : clip->Samples()) clipped += std::abs(s) >= 0.999f;
        // The limit is one sample in a thousand, in whole numbers: a clip of 132300 samples may
        // have at most 131 at the limit.
        EXPECT_LT(clipped, clip->SampleCount() / 1000) << name;
    }
}

// A clip tells its length before it has samples, and renders on first read the very samples
// the synthesiser gives for its recipe at once.
TEST_F(SoundsAsset, EveryClipRendersOnFirstReadAsItWouldEagerly) {
    // A bank of its own is needed: the shared one may hold clips that other tests have already
    // rendered, and the first check on each clip would then fail.
    SoundBank fresh;
    ASSERT_TRUE(fresh.LoadFile(AudioSystem::DefaultSoundsFile()));
    auto names = fresh.ClipNames();
    // Notes come from a template and not from the list of clips, so one is added by hand to cover
    // that path as well.
    names.push_back("note/F#5");
    for (const std::string& name : names) {
        // The counter runs over all clips of the process, so it is read anew for each clip and
        // only its change is checked.
        const auto renders = AudioClip::RenderCount();
        auto clip = fresh.Make(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_FALSE(clip->IsRendered()) << name;
        // The direct call to the synthesiser gives the reference samples and must not move the
        // counter of the clips.
        const std::vector<float> eager = SoundSynth::Render(*fresh.Recipe(name), fresh.SampleRate());
        // The count is asked before the samples are read, so it has to be worked out from the
        // recipe alone and still match the rendered size.
        EXPECT_EQ(std::size_t(clip->SampleCount()), eager.size()) << name;
        EXPECT_EQ(AudioClip::RenderCount(), renders) << name << ": made, not read: nothing rendered yet";
        // This is the first read and the one that renders. The comparison sits inside EXPECT_TRUE,
        // so a mismatch prints the name and not long lists of samples.
        EXPECT_TRUE(clip->Samples() == eager) << name;
        EXPECT_EQ(AudioClip::RenderCount(), renders + 1) << name;
        EXPECT_EQ(fresh.Make(name), clip) << name << ": made once, shared after";
        // Stops at the first clip that fails, since a fault in the synthesiser would otherwise
        // repeat for every name.
        if (HasFailure()) break;
    }
}

TEST_F(SoundsAsset, NotesCoverTheMelodyOctaves) {
    // Seven octaves of twelve notes make 84 names, built with the same spelling helper that turns
    // Cs into C#.
    for (int octave = 1; octave <= 7; ++octave)
        for (const char* note : {"C", "Cs", "D", "Ds", "E", "F", "Fs", "G", "Gs", "A", "As", "B"})
            EXPECT_TRUE(bank.Contains(SoundBank::NoteClipName(note, octave))) << note << octave;
    auto c4 = bank.Make("note/C4");
    ASSERT_TRUE(c4);
    EXPECT_GT(c4->Length(), 0.1f);
}

} // namespace
} // namespace engine
