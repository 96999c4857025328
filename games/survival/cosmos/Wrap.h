#pragma once
// The field wraps: a point past one side of a rectangle centred on the origin comes back a full
// width (or height) further on the other side. Used by the UFOs and the planets alike.
#include "engine/base/Types.h"

namespace Quorrel::Frolix::Games::Cosmos {

// `size`: the rectangle's width and height.
inline engine::Vec2 Wrap(engine::Vec2 p, engine::Vec2 size) {
    if (p.x > size.x / 2) p.x -= size.x;
    else if (p.x < -size.x / 2) p.x += size.x;
    if (p.y > size.y / 2) p.y -= size.y;
    else if (p.y < -size.y / 2) p.y += size.y;
    return p;
}

} // namespace Quorrel::Frolix::Games::Cosmos
