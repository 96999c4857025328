#pragma once
// Every sound effect the game asks for. Designer data stores the numbers, so they never move.
#include <string>

namespace Quorrel::Frolix::General::Common {

enum class SoundType : int {
    Flip = 0, Good = 1, Bad = 2, Pencil = 3, Tap = 4, Train = 5, Slide = 6, StartLevel = 7, EndLevel = 8,
    LoseLevel = 9, StackCry = 10, Button = 11, Pop = 12, Whistle = 13, Shot = 14, Explosion = 15, Jump = 16,
    Turn = 17, VoiceIdle = 18, VoiceBeCareful = 19, VoiceMayDay = 20, VoiceNo = 21, VoiceOh = 22,
    VoiceCanStopMe = 23, VoiceWin = 24, TankShot = 25, TankExplosion = 26, RatingOne = 27, RatingTwo = 28,
    RatingThree = 29, TapHex = 30, Splash = 31, TurnPipe = 32, Cup = 33, Positive = 34, Coin = 35, Open = 36,
    Win = 37, LightShine = 38, Ice = 39, BarrelDestroy = 40, Crash = 41, Heart = 42, Error = 43, Stinger = 44,
    StartLevel8Bit = 45, Bonus8Bit = 46, BrickHit8Bit = 47, ExplosionBullet8Bit = 48, ExplosionTank8Bit = 49,
    ShieldHit8Bit = 50, Shoot8Bit = 51, SteelHit8Bit = 52, Platform = 53, PuzzleEnd = 54, Punch = 55, TaDaa = 56,
    GoGoGo = 57, Metal = 58, Prrrrn = 59, Boom = 60,
};

inline constexpr int SoundTypeCount = 61;

// "Pop" for SoundType::Pop; empty for a number outside the enumeration.
const char* SoundTypeName(SoundType type);

} // namespace Quorrel::Frolix::General::Common
