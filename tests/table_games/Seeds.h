#pragma once
// Spreads small test seeds over 32 bits: a xorshift stream from a tiny seed starts near zero.
#include <cstdint>

inline std::uint32_t SpreadSeed(std::uint32_t i) { return i * 2654435761u + 0x9E3779B9u; }
