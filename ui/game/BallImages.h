#pragma once
// A row of ball icons that shows how many shots a seat has left.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Quorrel::Frolix::UI {

class BallImages : public engine::Behaviour {
public:
    // Designer-set, in display order.
    std::vector<engine::Ref<engine::ui::Image>> images;

    // Icon i fades in when i < count, out otherwise, over `duration` unscaled seconds.
    void SetCount(int count, float duration);
    // Counting then fills the row from the other end.
    void Reverse();
};

} // namespace Quorrel::Frolix::UI
