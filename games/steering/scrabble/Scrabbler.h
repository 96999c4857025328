#pragma once
// A seat's character in Scrabble: a walker that runs where its drag joystick or its bot points,
// reports every stone it enters to the level, and glides to a stop once its seat has spelled
// its last word.
#include "engine/base/Types.h"
#include "games/survival/Walker.h"

namespace Quorrel::Frolix::Games::Scrabble {

class Scrabbler : public Survival::Walker {
public:
    // Whether the stone's letter was the seat's next one; `color` the seat's flash colour.
    bool OnLetter(char letter, engine::Color& color);
    // The seat's last word is spelled: the character stops taking input and glides to rest.
    void Finish();
    bool Finished() const { return _finished; }

protected:
    bool Stopped() const override { return _finished; }
    void ResetState() override;
    // A release once finished changes nothing either.
    void OnRelease(bool playing) override {
        if (!_finished) Walker::OnRelease(playing);
    }

private:
    bool _finished = false;
};

} // namespace Quorrel::Frolix::Games::Scrabble
