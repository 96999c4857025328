#pragma once
// The bot of a Mathematics seat: armed when the answers appear, it may first wait for a person's
// press, then waits its answer delay and presses the correct button or a random one, by the bot
// difficulty.
#include <string>

#include "core/Difficult.h"
#include "core/Players.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Quorrel::Frolix::Games::Mathematics {

using General::Enums::Difficult;
using General::Enums::Players;

class PinPad;

class PinPadAI : public engine::Behaviour {
public:
    // Designer-set.
    Players player = Players::Blue;
    bool isActive = false;  // the seat is a bot
    engine::Ref<PinPad> pinPad;

    // Driven by the level each frame; acts only for an active bot of a started, running game.
    void OnUpdate(float deltaTime);
    void OnUpdateAI(float deltaTime);
    // The answers appeared.
    void RoundStarted(const std::string& correct);
    // Whether the bot first waits for a person.
    bool SetWaiter() const;
    // Seconds from the end of the wait to the press.
    float SetTimer() const;
    // The longest wait for a person.
    float SetWaitPlayerTimer() const;
    void ClickAnswer();

    // A person pressed: stop waiting and draw the answer delay anew.
    void StopWaiting();

    bool IsArmed() const { return _active; }
    bool IsWaitingPlayer() const { return _waitPlayer; }
    void Disarm() { _active = false; }

    // The bot difficulty in use (the settings).
    static Difficult CurrentDifficult();
    // Out of 100 draws 0..99, the press is the correct one when the draw is at most this; -1 never.
    static int CorrectThreshold(Difficult difficult);

private:
    std::string _correct;
    bool _active = false;
    float _timer = 0;
    bool _waitPlayer = false;
    float _waitPlayerTimer = 0;
};

} // namespace Quorrel::Frolix::Games::Mathematics
