/*
 * Draws ids by random index, relying on an integer Range that excludes its upper bound.
 */
#include "core/data/CataloguePicks.h"

#include "engine/base/Random.h"

namespace Quorrel::Frolix::General::Data {

std::optional<std::string> PickOne(const std::vector<std::string>& eligible) {
    if (eligible.empty()) return std::nullopt;
    return eligible[std::size_t(engine::Random::Range(0, int(eligible.size())))];
}

std::vector<std::string> PickMany(std::vector<std::string> eligible) {
    const int n = int(eligible.size());
    // For n = 5 the count is 2, 3 or 4; for n = 3 it is 2.
    const int count = n <= 2 ? n : engine::Random::Range(2, n);
    std::vector<std::string> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const auto k = std::size_t(engine::Random::Range(0, int(eligible.size())));
        // The vector is this function's own copy, so an id can be moved out, and erasing its slot
        // keeps it from being drawn again.
        out.push_back(std::move(eligible[k]));
        eligible.erase(eligible.begin() + std::ptrdiff_t(k));
    }
    return out;
}

} // namespace Quorrel::Frolix::General::Data
