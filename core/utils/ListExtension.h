#pragma once
#include <utility>

#include "engine/base/SystemRandom.h"

namespace Quorrel::Frolix::General::Common {

struct ListExtension {
    // Fisher-Yates with a generator of its own (time seed, or derived from the shared one on a
    // seeded run): every permutation equally likely.
    template <class List>
    static void Shuffle(List& list) {
        engine::SystemRandom rng;
        auto n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = rng.Next(n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

} // namespace Quorrel::Frolix::General::Common
