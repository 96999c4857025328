#pragma once

namespace app {
// Registers the scene "EngineTest".
void RegisterTestScene();
}
