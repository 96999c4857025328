/*
 * Looks up the camera of the running game and remembers it in a cache the caller owns, so each
 * holder refreshes its own.
 */
#include "ui/game/GameCamera.h"

namespace Quorrel::Frolix::UI {

engine::Camera* GameCamera::Find(engine::Ref<engine::Camera>& cache) {
    if (cache.IsLive()) return cache.Get();
    cache.Reset();
    engine::Camera* found = engine::Camera::main();
    const auto cameras = engine::Camera::allCameras();
    for (engine::Camera* c : cameras) {
        // A main camera ends the search at once; otherwise the first match wins.
        if (found) break;
        if (c->renderType == engine::CameraRenderType::Base && !c->HasTargetTexture()) found = c;
    }
    if (!found && !cameras.empty()) found = cameras.front();
    // A null result is stored too, and the next call searches again.
    cache = found;
    return found;
}

} // namespace Quorrel::Frolix::UI
