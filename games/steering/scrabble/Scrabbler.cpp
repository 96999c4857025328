/*
 * Passes stone letters on to the level and brings a finished character to rest. OnLetter leaves
 * the judging to the running Scrabble level, which holds the words. Finish sets the flag that the
 * header's overrides read to shut out input, and ResetState clears it.
 */
#include "games/steering/scrabble/Scrabbler.h"

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/level/Level.h"
#include "engine/base/Random.h"
#include "games/steering/scrabble/Scrabble.h"

namespace Quorrel::Frolix::Games::Scrabble {

void Scrabbler::ResetState() {
    Walker::ResetState();
    _finished = false;
}

bool Scrabbler::OnLetter(char letter, engine::Color& color) {
    // Set before the level is looked up, so the caller has a defined colour even when no Scrabble
    // level is running.
    color = engine::Color::White();
    auto* level = dynamic_cast<Scrabble*>(Level::Existing());
    return level && level->OnPlayerLetter(player, letter, color);
}

void Scrabbler::Finish() {
    // A second call would double the drag again, from 4 to 8, and replay the voice.
    if (_finished) return;
    _finished = true;
    SetDirection({});
    if (auto* rb = RigidBody2D()) {
        rb->SetAngularDrag(rb->angularDrag() * 2);
        rb->SetDrag(rb->drag() * 2);
    }
    if (auto* avatar = GetAvatar())
        if (auto* animator = avatar->GetAnimator()) {
            animator->SetBool("Run", false);
            animator->SetTrigger("Win");
        }
    const auto voice = engine::Random::Range(0, 2) == 0 ? General::Common::SoundType::VoiceWin
                                                        : General::Common::SoundType::VoiceCanStopMe;
    General::Common::SoundOneShot::Play(voice, engine::Random::Range(0.55f, 0.95f), 0);
    General::Common::VibrationManager::Play(General::Common::VibrationType::Good);
}

} // namespace Quorrel::Frolix::Games::Scrabble
