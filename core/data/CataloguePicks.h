#pragma once
// Random picks shared by the minigame and board catalogues, on the shared generator.
#include <optional>
#include <string>
#include <vector>

namespace Quorrel::Frolix::General::Data {

// One of the ids, or none when there is none.
std::optional<std::string> PickOne(const std::vector<std::string>& eligible);
// Distinct ids in the order drawn: a count from 2 up to but not including n when n is 3 or more,
// so a tournament never gets the whole pool; both when n is 2; what there is below that.
std::vector<std::string> PickMany(std::vector<std::string> eligible);

} // namespace Quorrel::Frolix::General::Data
