#pragma once
// A seat's station in Mathematics: four answer buttons and a light. A seat presses once per
// problem, a person by touch through the level's panel and a bot through the same Click.
#include <array>
#include <string>
#include <vector>

#include "core/Players.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
class TextMeshRenderer;
} // namespace engine

namespace Quorrel::Frolix::Games::Mathematics {

using General::Enums::Players;

class Mathematics;
class PinPad;

// One answer button: the touch target of the pad.
class PinPadButton : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::SpriteRenderer> mainSpriteRenderer;
    engine::Color defaultColor = engine::Color::White();
    engine::Ref<engine::SpriteRenderer> shadowSpriteRenderer;
    engine::Ref<engine::TextMeshRenderer> label;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;

    engine::Ref<PinPad> Pad;                        // the owner, set by PinPad::Init
    std::string EmptySymbol;                        // shown while there is no answer
    bool IsActive = false;                          // takes a press
    engine::Color PressedColor = engine::Color::White();

    const std::string& Answer() const { return _answer; }
    // The label shows the answer, or the symbol when it is empty.
    void SetAnswer(std::string answer);

    // A press: an inactive button ignores it.
    void Click();
    // Shadow back and the idle colour.
    void Clear();

private:
    std::string _answer;
};

class PinPad : public engine::Behaviour {
public:
    static constexpr int ButtonCount = 4;

    // Designer-set.
    Players player = Players::Blue;
    engine::Ref<engine::SpriteRenderer> lightDi;
    std::vector<engine::Ref<PinPadButton>> buttons;
    std::array<std::string, ButtonCount> symbols{"+", "-", "\u00d7", "\u00f7"};

    // Activates the pad for a seat; a bot's buttons take no touches.
    void Init(Mathematics* game, bool isAi);
    // Every button idle with a shuffled decoration symbol.
    void Clear();
    // Shuffles the shared answers in place (each pad sees its own order) and shows them.
    void SetAnswers(std::array<std::string, ButtonCount>& answers);
    // A press of one button: one press per seat and problem.
    void Click(const std::string& answer);
    // Presses a random button.
    void ClickButton();
    // Presses the button showing the answer, or a random one when none does.
    void ClickButton(const std::string& correct);

    Mathematics* Game() const { return _game.Get(); }

private:
    engine::Ref<Mathematics> _game;
};

} // namespace Quorrel::Frolix::Games::Mathematics
