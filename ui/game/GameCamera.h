#pragma once
// The camera that shows the running minigame's world. The touch panel turns taps into world
// points through it and the hand turns world points back into screen points.
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace Quorrel::Frolix::UI {

struct GameCamera {
    // The cached camera while it lives; otherwise the main camera, else the first enabled base
    // camera that draws to the screen, else any enabled one. The cache is refilled, so the next
    // minigame's camera is found after a scene change; null when no camera is enabled.
    static engine::Camera* Find(engine::Ref<engine::Camera>& cache);
};

} // namespace Quorrel::Frolix::UI
