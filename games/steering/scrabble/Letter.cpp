/*
 * Gives a stone its letter and look, and answers the characters that walk over it. An entry hands
 * the letter to the Scrabbler and, if it is accepted, flashes the stone. Meanwhile _counter tracks
 * the tagged bodies on the stone, so that just the first entry and the last exit start the Scaler
 * routine.
 */
#include "games/steering/scrabble/Letter.h"

#include <algorithm>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "games/steering/scrabble/Scrabbler.h"

namespace Quorrel::Frolix::Games::Scrabble {

void Letter::SetLetter(char letter, LetterRotation letterRotation) {
    _letter = letter;
    gameObject().SetName(std::string("Stone - ") + letter);
    if (auto* t = text.Get()) t->SetText(std::string(1, letter));
    if (auto* turn = textBody.Get()) {
        switch (letterRotation) {
        case LetterRotation::RandomAngle90: turn->SetLocalEulerAngles({0, 0, 90.f * float(engine::Random::Range(0, 4))}); break;
        case LetterRotation::RandomAngle180: turn->SetLocalEulerAngles({0, 0, 180.f * float(engine::Random::Range(0, 2))}); break;
        // A stone above y = 0 is turned by 180 degrees, so it reads upright from the top side of
        // the field.
        case LetterRotation::TopDown: turn->SetLocalEulerAngles({0, 0, Body()->position().y > 0 ? 180.f : 0.f}); break;
        case LetterRotation::Disabled: break;
        }
    }
    if (auto* sprite = stoneSpriteRenderer.Get()) {
        const int pick = engine::Random::Range(0, int(stoneSprites.size()));
        if (!stoneSprites.empty()) sprite->SetSpriteName(stoneSprites[std::size_t(pick)]);
        sprite->flipX = engine::Random::Range(0, 2) == 0;
    }
}

void Letter::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (auto* scrabbler = other.gameObject().GetComponent<Scrabbler>()) {
        engine::Color color = engine::Color::White();
        if (scrabbler->OnLetter(_letter, color))
            if (auto* sprite = stoneSpriteRenderer.Get()) {
                auto flash = engine::Tween::NewSequence();
                flash.Append(engine::Tween::Color(sprite, color, colorTime).SetEase(engine::Ease::Linear));
                flash.Append(engine::Tween::Color(sprite, engine::Color::White(), 2 * colorTime).SetEase(engine::Ease::Linear));
                flash.SetLink(&gameObject());
                flash.Play();
            }
    }
    // Two characters take the count through 0, 1, 2, 1, 0: the stone is pressed on the first step
    // and released on the last, and the steps between leave its scale alone.
    if (_counter == 0) Scale(downSize, true);
    ++_counter;
}

void Letter::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (_counter == 1) Scale(normalSize, false);
    _counter = std::max(0, _counter - 1);
}

void Letter::Scale(engine::Vec3 to, bool sounded) {
    // Stopped first, or two routines would write the same scale. The new one starts from the scale
    // reached so far, so a quick leave doesn't make the stone jump.
    _scalerCoroutine.Stop();
    if (enabled() && gameObject().activeInHierarchy()) _scalerCoroutine = StartRoutine(Scaler(to, sounded));
}

engine::Routine Letter::Scaler(engine::Vec3 to, bool sounded) {
    engine::Transform* stone = stoneBody ? stoneBody.Get() : &transform();
    const engine::Vec3 from = stone->localScale();
    if (sounded) General::Common::SoundOneShot::Play(General::Common::SoundType::Heart, 0.25f, 0);
    for (float t = 0; t <= scaleTime;) {
        // The extra 0.001 keeps a scaleTime of 0 from dividing by zero. It also leaves k just
        // short of 1 (0.15 / 0.151 is about 0.993), hence the exact target set after the loop.
        const float k = std::clamp(t / (scaleTime + 0.001f), 0.f, 1.f);
        stone->SetLocalScale(from + (to - from) * k);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    stone->SetLocalScale(to);
}

} // namespace Quorrel::Frolix::Games::Scrabble
