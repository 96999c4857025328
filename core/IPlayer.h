#pragma once
#include <optional>

namespace Quorrel::Frolix::General::Common {

// A minigame's seat record as the ranking sees it.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual double Score() const = 0;
    // The tie-break; absent for games that have none.
    virtual std::optional<double> SubScore() const = 0;
};

} // namespace Quorrel::Frolix::General::Common
