#pragma once
// The scene look of a shark swimmer, shared by the games that keep one as decor.
#include <string>

#include "core/utils/SceneSprite.h"
#include "games/arena/Swimmer.h"

namespace Quorrel::Frolix::Games::Arena {

// The head and four bones 0.6 apart under the swimmer's object (a body of 2.4), each bending a
// little more than the one before and all but the first waving; the pictures "<prefix>_head",
// "<prefix>_body" and "<prefix>_tail" draw at `order` and below, on `layer` when given.
inline void AddSharkLook(Swimmer& shark, const std::string& prefix, int order, const std::string& layer = {}) {
    using General::Common::AddSizedSprite;
    using General::Common::SceneChild;
    engine::Transform* root = &shark.gameObject().transform();
    auto* head = AddSizedSprite(SceneChild("Head", root), prefix + "_head", {0.9f, 1.1f}, {64, 80}, order + 1);
    if (!layer.empty()) head->sortingLayerName = layer;
    engine::Transform* previous = root;
    const float limits[] = {20, 25, 30, 35};
    for (int i = 0; i < 4; ++i) {
        auto* bone = SceneChild("Bone " + std::to_string(i), previous, {0, -0.6f, 0});
        const bool tail = i == 3;
        auto* look = AddSizedSprite(SceneChild("Look", &bone->transform()), prefix + (tail ? "_tail" : "_body"),
                                    tail ? engine::Vec2{0.9f, 0.7f} : engine::Vec2{0.85f - 0.12f * float(i), 0.8f},
                                    {64, 64}, order - i);
        if (!layer.empty()) look->sortingLayerName = layer;
        shark.bones.push_back({&bone->transform(), limits[i], i > 0});
        previous = &bone->transform();
    }
}

} // namespace Quorrel::Frolix::Games::Arena
