#pragma once
// The Music scene's builder, registered as "Music".
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::Games::Music {

void BuildMusic(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Music
