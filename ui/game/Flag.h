#pragma once
// A seat's turn flag in the table games: the seat's face and a count (pairs, cells, lines,
// blocks) that gives a short punch whenever it changes.
#include <string>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Quorrel::Frolix::UI {

class Flag : public engine::Behaviour {
public:
    struct AnimationInfo {
        enum class Type : int { None = 0, Move = 1, Rotate = 2, Scale = 3 };
        Type animationType = Type::None;
        float animationDelay = 0;     // seconds
        float animationDuration = 0;  // seconds
        int animationVibration = 0;
        float animationElasticity = 0;
        engine::Vec3 animationValue{};  // punch strength
        engine::Ease animationEase = engine::Ease::OutQuad;
    };

    // Designer-set.
    engine::Ref<engine::ui::Image> icon;  // keeps the face's proportions inside its frame
    engine::Ref<engine::ui::Text> count;
    engine::Ref<engine::ui::RectTransform> countRT;
    AnimationInfo punch;

    void SetFace(const engine::Sprite& sprite);
    void SetFace(const std::string& spriteName);
    // Shows the number and plays the punch; a punch still running is not stopped first.
    void SetCount(int number);
};

} // namespace Quorrel::Frolix::UI
