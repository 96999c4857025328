#pragma once
// The music tracks; None plays nothing and is the state before the first track.
namespace Quorrel::Frolix::General::Common {

enum class MusicType : int {
    None = -1, Default = 0, Fast = 1, Football = 2, Normal = 3, Table = 4, Tanks = 5, Traffic = 6, Pirate = 7,
    Egypt = 8, Cosmo = 9, Drive = 10, Dance = 11, Sad = 12, BattleCity = 13,
};

inline constexpr int MusicTypeCount = 14;  // None excluded

// "Table" for MusicType::Table; empty for None and numbers outside the enumeration.
const char* MusicTypeName(MusicType type);

} // namespace Quorrel::Frolix::General::Common
