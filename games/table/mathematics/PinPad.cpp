/*
 * Turns one press per problem, by touch or by a bot, into an answer handed to the game. Init ties
 * the buttons to the pad and the pad to the game, so it must run before a press can reach either.
 * Clear leaves the pad idle, SetAnswers arms it, and the first press disarms the whole pad through
 * IsActive until the next SetAnswers.
 */
#include "games/table/mathematics/PinPad.h"

#include "core/Global.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/utils/ListExtension.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"
#include "games/table/mathematics/Mathematics.h"

namespace Quorrel::Frolix::Games::Mathematics {

using General::Common::SoundOneShot;
using General::Common::SoundType;

void PinPadButton::SetAnswer(std::string answer) {
    _answer = std::move(answer);
    if (auto* l = label.Get()) l->SetText(_answer.empty() ? EmptySymbol : _answer);
}

void PinPadButton::Click() {
    if (!IsActive) return;
    if (auto* shadow = shadowSpriteRenderer.Get()) shadow->SetEnabled(false);
    if (auto* main = mainSpriteRenderer.Get()) main->color = PressedColor;
    if (auto* pad = Pad.Get()) pad->Click(_answer);
}

void PinPadButton::Clear() {
    if (auto* shadow = shadowSpriteRenderer.Get()) shadow->SetEnabled(true);
    if (auto* main = mainSpriteRenderer.Get()) main->color = defaultColor;
}

void PinPad::Init(Mathematics* game, bool isAi) {
    gameObject().SetActive(true);
    _game = game;
    for (auto& ref : buttons) {
        auto* button = ref.Get();
        if (!button) continue;
        button->Pad = this;
        button->PressedColor = General::Enums::Global::ColorOf(player);
        // A bot calls Click on the button itself, so its pad works with the colliders off.
        if (auto* collider = button->boxCollider2D.Get()) collider->SetEnabled(!isAi);
    }
    Clear();
}

void PinPad::Clear() {
    General::Common::ListExtension::Shuffle(symbols);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = buttons[i].Get();
        if (!button) continue;
        // Set before SetAnswer, which puts the symbol on the label when the answer is empty.
        button->EmptySymbol = i < symbols.size() ? symbols[i] : std::string();
        button->IsActive = false;
        button->SetAnswer("");
        button->Clear();
    }
}

void PinPad::SetAnswers(std::array<std::string, ButtonCount>& answers) {
    // Without exactly ButtonCount buttons the pad is left as it was, which keeps answers[i] in
    // range below.
    if (answers.size() != buttons.size()) return;
    General::Common::ListExtension::Shuffle(answers);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = buttons[i].Get();
        if (!button) continue;
        button->IsActive = true;
        button->SetAnswer(answers[i]);
    }
}

void PinPad::Click(const std::string& answer) {
    SoundOneShot::Play(SoundType::Button, 0.5f);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Tap);
    // Disarmed before the game is told, so a second press on this problem stops at IsActive in
    // PinPadButton::Click. The pressed colour stays until Clear.
    for (auto& ref : buttons)
        if (auto* button = ref.Get()) button->IsActive = false;
    if (auto* game = _game.Get()) game->OnPinPadClick(player, answer);
}

// The draw can land on the correct answer too: with four buttons and one of them right, that is
// one press in four.
void PinPad::ClickButton() {
    if (buttons.empty()) return;
    if (auto* button = buttons[std::size_t(engine::Random::Range(0, int(buttons.size())))].Get()) button->Click();
}

void PinPad::ClickButton(const std::string& correct) {
    for (auto& ref : buttons)
        if (auto* button = ref.Get(); button && button->Answer() == correct) {
            button->Click();
            return;
        }
    ClickButton();
}

} // namespace Quorrel::Frolix::Games::Mathematics
