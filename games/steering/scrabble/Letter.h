#pragma once
// A letter stone of Scrabble: a character running onto it reports the letter to its level and,
// when it was the seat's next letter, the stone flashes in the seat's colour. Every character on
// it presses it down; it springs back when the last one leaves.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"

namespace Quorrel::Frolix::Games::Scrabble {

class Letter : public engine::Behaviour {
public:
    enum class LetterRotation : int { Disabled = 0, RandomAngle90 = 1, RandomAngle180 = 2, TopDown = 3 };

    // Designer-set.
    engine::Ref<engine::Transform> body;       // the stone's place, where bots steer
    engine::Ref<engine::Transform> stoneBody;  // scaled while pressed
    float scaleTime = 0.15f;
    engine::Vec3 normalSize{1.05f, 1.05f, 1.05f};
    engine::Vec3 downSize{1, 1, 1};
    engine::Ref<engine::TextMeshRenderer> text;
    engine::Ref<engine::Transform> textBody;  // turned by the rotation rule
    engine::Ref<engine::SpriteRenderer> stoneSpriteRenderer;
    std::vector<std::string> stoneSprites;
    float colorTime = 0.15f;
    engine::Ref<engine::BoxCollider2D> boxCollider;

    char Char() const { return _letter; }
    engine::Transform* Body() const { return body ? body.Get() : &transform(); }
    int Counter() const { return _counter; }

    void SetLetter(char letter, LetterRotation letterRotation);

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Scale(engine::Vec3 to, bool sounded);
    engine::Routine Scaler(engine::Vec3 to, bool sounded);

    char _letter = 0;
    int _counter = 0;
    engine::RoutineHandle _scalerCoroutine;
};

} // namespace Quorrel::Frolix::Games::Scrabble
