#pragma once
// The base of the dice boards: the running board is the scene's single Map. The challenge flow
// waits for IsReady after a board scene is in place, then calls StartPuzzle once.
#include "core/Singleton.h"

namespace Quorrel::Frolix::Puzzles {

class Map : public Framework::Singleton<Map> {
public:
    // False until the board has rebuilt itself from the challenge's board state.
    virtual bool IsReady() const { return _isReady; }
    bool IsStarted() const { return _started; }

    // Marks the board started; boards also show their screen and begin their rounds.
    virtual void StartPuzzle();
    // At each new round of a board without minigames: paces an interstitial.
    virtual void NextRound();
    // Sets the prize, the finished flag and the seats' final standing, then asks for the podium.
    virtual void EndPuzzle();

protected:
    // Board-specific end: each seat's win and rank.
    virtual void RankSeats() {}

    bool _isReady = false;
    bool _started = false;
};

} // namespace Quorrel::Frolix::Puzzles
