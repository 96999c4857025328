/*
 * Animates a card's turn, mismatch and match as tween sequences, one at a time per card. Flip,
 * UnFlip and Open each take a fresh sequence from Begin, fill it with steps of kTurn and end it
 * with Done, which frees _sequence and then calls back. The tweens move just the transforms; which
 * side is drawn follows from the angle, checked again in LateUpdate.
 */
#include "games/table/memory/Card.h"

#include <cmath>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Memory {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;
using engine::Tween;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
// Fruit returns a reference, so its fallback must outlive the call.
const std::string kNoFace;
} // namespace

const std::string& Card::Fruit() const {
    auto* face = cardR.Get();
    return face ? face->spriteName() : kNoFace;
}

void Card::Fill(const std::string& spriteName) {
    if (auto* face = cardR.Get()) {
        face->gameObject().SetName(spriteName);
        face->SetSpriteName(spriteName);
    }
    ShowSide();
}

bool Card::FaceUp() const {
    auto* t = cardT.Get();
    // The cosine falls below 0 past edge-on: 60 degrees gives 0.5 and the back, 120 gives -0.5 and
    // the face. It reads 180 and -180 alike, so the form of the angle doesn't matter.
    return t && std::cos(t->localEulerAngles().y * kDegToRad) < 0;
}

engine::Sequence Card::Begin() {
    // Let go of the running one first: completing it fires its last step, which lets go too.
    engine::Sequence running = _sequence;
    _sequence = engine::Sequence();
    // Completing runs the old animation's callback here, inside Begin, so a caller waiting for a
    // cut-short Flip still hears of it.
    if (running.IsActive()) running.Kill(true);
    _sequence = Tween::NewSequence();
    _sequence.SetLink(&gameObject());
    return _sequence;
}

void Card::Flip(std::function<void()> callback) {
    VibrationManager::Play(VibrationType::Tap);
    SoundOneShot::Play(SoundType::Flip, 1, 0);
    auto s = Begin();
    if (auto* t = cardT.Get()) {
        s.Append(Tween::LocalRotate(t, _openedRotation, kTurn));
        s.Join(Tween::PunchScale(t, _cardScale, kTurn, 2, 0.5f));
    } else {
        // Without a card transform the interval keeps the timing, so the callback still comes
        // after kTurn.
        s.AppendInterval(kTurn);
    }
    if (auto* shadow = shadowT.Get()) s.Join(Tween::PunchScale(shadow, _shadowScale, kTurn, 2, 0.5f));
    s.AppendCallback(Done(std::move(callback)));
}

void Card::UnFlip(std::function<void()> callback) {
    VibrationManager::Play(VibrationType::Bad);
    SoundOneShot::Play(SoundType::Bad, 1, 0);
    auto s = Begin();
    auto* t = cardT.Get();
    auto* shadow = shadowT.Get();
    // The interval reserves the first 0.3 s for the shake, which is inserted over it at 0. The
    // flip sound and the turn back are appended after it, from 0.3 to 0.6 s.
    s.AppendInterval(kTurn);
    if (t) s.Insert(0, Tween::PunchScale(t, _badScale, kTurn, 8, 0.5f));
    if (shadow) s.Insert(0, Tween::PunchScale(shadow, _badScale, kTurn, 8, 0.5f));
    s.AppendCallback([] { SoundOneShot::Play(SoundType::Flip, 1, 0); });
    if (t) {
        s.Append(Tween::LocalRotate(t, {0, 0, 0}, kTurn));
        s.Join(Tween::PunchScale(t, _cardScale, kTurn, 2, 0.5f));
    } else {
        s.AppendInterval(kTurn);
    }
    if (shadow) s.Join(Tween::PunchScale(shadow, _shadowScale, kTurn, 2, 0.5f));
    s.AppendCallback(Done(std::move(callback)));
}

void Card::Open() {
    VibrationManager::Play(VibrationType::Good);
    SoundOneShot::Play(SoundType::Good, 1, 0);
    auto s = Begin();
    s.AppendInterval(kTurn);
    if (auto* t = cardT.Get()) s.Insert(0, Tween::PunchScale(t, _goodScale, kTurn, 8, 0.5f));
    if (auto* shadow = shadowT.Get()) s.Insert(0, Tween::PunchScale(shadow, _goodScale, kTurn, 8, 0.5f));
    s.AppendCallback(Done(nullptr));
}

std::function<void()> Card::Done(std::function<void()> callback) {
    engine::Ref<Card> self(this);
    return [self, callback = std::move(callback)] {
        // Over by now: an animation the callback starts on this card must not complete this one.
        if (self) self->_sequence = engine::Sequence();
        // Runs even when the card is gone, so a callback has to check its own owner, as the one in
        // Memory::TapCard does.
        if (callback) callback();
    };
}

void Card::ShowSide() {
    // Fill calls this as well, so a newly dealt card shows the right side before its first
    // LateUpdate.
    const bool up = FaceUp();
    if (auto* face = cardR.Get()) face->SetEnabled(up);
    if (auto* back = backR.Get()) back->SetEnabled(!up);
}

void Card::LateUpdate() { ShowSide(); }

} // namespace Quorrel::Frolix::Games::Memory
