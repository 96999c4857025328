#pragma once
// Mathematics: an arithmetic race. The centre display counts down and shows a problem; every
// seat presses one of four answers on its pin pad, the first correct press wins the problem.
// The first seat to win problemWinCount problems ends the game; seats rank by problems won.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/LocalizedString.h"
#include "engine/base/Types.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "games/table/StationRace.h"
#include "games/table/mathematics/MathProblems.h"
#include "games/table/mathematics/PinPad.h"
#include "games/table/mathematics/PinPadAI.h"

namespace engine {
class Scene;
class SpriteRenderer;
class TextMeshRenderer;
class Transform;
} // namespace engine

namespace Quorrel::Frolix::Games::Mathematics {

struct ProblemInfo {
    Problem problem;
    int Winner = -1;  // colour of the seat that won it
    bool Completed = false;
    int Tries = 0;    // presses counted
    float Time = 0;   // seconds from the answers to the winning press
};

struct MathPlayer : StationRace::StationSeat<PinPad, PinPadAI> {
    int score = 0;     // problems won
    float time = 0;    // the same for every seat, so equal scores share a rank
    engine::Sequence LightAnim;

    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return time; }
};

// The centre display: countdown and the question in two copies, top and bottom.
struct ScreenInfo {
    engine::Ref<engine::TextMeshRenderer> timerText;
    engine::Ref<engine::Transform> timerTextBody;
    float tickTime = 1;  // seconds each countdown number stays
    engine::Vec3 punchScale{0.3f, 0.3f, 0};
    float punchTime = 0.3f;
    float animateTime = 0.3f;  // question fade in and out
    engine::Ref<engine::TextMeshRenderer> topText;
    engine::Ref<engine::TextMeshRenderer> bottomText;
    engine::Ref<engine::SpriteRenderer> line;
    float lineWidth = 10;

    // Both copies at this alpha; the divider grows with it and hides below 0.05.
    void Animate(float value);
    void Timer(const std::string& text, bool punch);
};

class Mathematics : public StationRace::StationRaceLevel<MathPlayer, PinPad, PinPadAI, PinPadButton> {
public:
    // Designer-set.
    std::vector<engine::Ref<PinPad>> pinPads;
    std::vector<engine::Ref<PinPadAI>> pinPadAis;
    ScreenInfo screenInfo;
    int problemWinCount = 10;
    engine::Color disabledColor{0.35f, 0.35f, 0.4f, 1};
    engine::Color goodColor{0.2f, 0.8f, 0.3f, 1};
    engine::Color normalColor{0.95f, 0.8f, 0.2f, 1};
    engine::Color badColor{0.9f, 0.2f, 0.2f, 1};
    std::vector<OperationData> operationsData;
    General::Common::LocalizedString resultText{"Mathematics", "result"};  // with the variable "score"

    bool GameEnded() override;
    bool CanSkip() override { return false; }
    void SkipGame() override {}

    // A pad's press reaches the game.
    void OnPinPadClick(Players player, const std::string& answer);
    // Prepares and shows the next problem.
    engine::Routine StartRoundAsync(bool restart);
    // When a problem's closing light has run: the end, or the next problem.
    void RestartRound();
    // To `to` in 0.1 s, five blinks of `from` and `to`, then a 1 s hold: 2.1 s.
    engine::Sequence LightAnimate(engine::SpriteRenderer* lightDi, engine::Color from, engine::Color to);
    std::optional<Problem> GenerateSync(Operation operation, Difficult difficult);

    const std::vector<ProblemInfo>& GameProblems() const { return _gameProblems; }
    int Round() const { return _round; }
    bool IsRefreshing() const { return _refreshing; }
    ProblemGenerator* Generator() { return _generator.get(); }

protected:
    std::vector<engine::Ref<PinPad>>& Stations() override { return pinPads; }
    std::vector<engine::Ref<PinPadAI>>& Bots() override { return pinPadAis; }
    void OnLevelStart() override;
    void DeactivateStation(PinPad& station) override;
    engine::Routine PrepareSeat(MathPlayer& seat, const Game::Player& player) override;
    engine::Routine SeatsBound() override;
    void OnPlayStart() override;
    bool CanDriveBots() const override { return !_refreshing; }
    void OnPause(bool pause) override;
    void BeforeRanking() override;
    std::string ResultText(const MathPlayer& seat) override;

private:
    void ShowScores(bool show);

    std::unique_ptr<ProblemGenerator> _generator;
    std::vector<ProblemInfo> _gameProblems;
    int _round = -1;
    float _roundTimer = 0;
    bool _refreshing = false;
    engine::RoutineHandle _showScores;
};

// The designer's operand ranges of the scene.
std::vector<OperationData> OperationsTable();
// The scene builder (registered as "Mathematics").
void BuildMathematics(engine::Scene& scene);

} // namespace Quorrel::Frolix::Games::Mathematics
