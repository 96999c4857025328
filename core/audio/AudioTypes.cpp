/*
 * Gives the names of sound and music types as text. Each enum's number is the index into its
 * table, and a number outside the table gives an empty string, not null.
 */
#include <array>

#include "core/audio/MusicType.h"
#include "core/audio/SoundType.h"

namespace Quorrel::Frolix::General::Common {

namespace {
// Order matters: the entry at index 4 is "Tap", so a new type needs its name at its own number.
// Too many names fail to compile, but too few leave null pointers at the end, which the range
// check would let through.
constexpr std::array<const char*, SoundTypeCount> kSoundNames{
    "Flip", "Good", "Bad", "Pencil", "Tap", "Train", "Slide", "StartLevel", "EndLevel", "LoseLevel", "StackCry",
    "Button", "Pop", "Whistle", "Shot", "Explosion", "Jump", "Turn", "VoiceIdle", "VoiceBeCareful", "VoiceMayDay",
    "VoiceNo", "VoiceOh", "VoiceCanStopMe", "VoiceWin", "TankShot", "TankExplosion", "RatingOne", "RatingTwo",
    "RatingThree", "TapHex", "Splash", "TurnPipe", "Cup", "Positive", "Coin", "Open", "Win", "LightShine", "Ice",
    "BarrelDestroy", "Crash", "Heart", "Error", "Stinger", "StartLevel8Bit", "Bonus8Bit", "BrickHit8Bit",
    "ExplosionBullet8Bit", "ExplosionTank8Bit", "ShieldHit8Bit", "Shoot8Bit", "SteelHit8Bit", "Platform",
    "PuzzleEnd", "Punch", "TaDaa", "GoGoGo", "Metal", "Prrrrn", "Boom"};
constexpr std::array<const char*, MusicTypeCount> kMusicNames{
    "Default", "Fast", "Football", "Normal", "Table", "Tanks", "Traffic",
    "Pirate", "Egypt", "Cosmo", "Drive", "Dance", "Sad", "BattleCity"};
} // namespace

const char* SoundTypeName(SoundType type) {
    const int i = static_cast<int>(type);
    // The check is made on the signed number; a negative one cast to size_t first would become a
    // huge index.
    return i >= 0 && i < SoundTypeCount ? kSoundNames[std::size_t(i)] : "";
}

const char* MusicTypeName(MusicType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < MusicTypeCount ? kMusicNames[std::size_t(i)] : "";
}

} // namespace Quorrel::Frolix::General::Common
