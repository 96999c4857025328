#include "games/arena/bombers/BomberAI.h"

#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

void BomberAI::Init(Bombers& level) { _level = &level; }

} // namespace Quorrel::Frolix::Games::Bomber
