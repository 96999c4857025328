#include "ui/UISound.h"

namespace Quorrel::Frolix::UI {

// The sound managers of the game own the clips; until they are in the build the UI is silent.
void UISound::Play(General::Common::SoundType, float) {}

} // namespace Quorrel::Frolix::UI
