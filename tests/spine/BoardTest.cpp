/*
 * Runs a board that becomes ready only after a set delay through the normal challenge start, and
 * counts the time-out warnings in the log. StartBoard stores the delay before the scene creates
 * the board, and a log sink does the counting. A delay of 12 seconds must bring one warning and 5
 * seconds none, and in both cases the board must start exactly once.
 */
#include "puzzles/Map.h"
#include "tests/core/TestCatalogues.h"
#include "tests/spine/SpineFixture.h"

namespace spine {
namespace {

// A board that gets ready `readyAfter` seconds after it starts.
class TestBoard : public Puzzles::Map {
public:
    // Static because the scene callback creates the component, so a test has no instance on which
    // to set the delay beforehand.
    static inline float readyAfter = 0;
    static inline int starts = 0;
    float elapsed = 0;
    void Update() override {
        // Unscaled time keeps the delay independent of the game's time scale.
        elapsed += engine::Time::unscaledDeltaTime();
        if (elapsed >= readyAfter) _isReady = true;
    }
    void StartPuzzle() override {
        Map::StartPuzzle();
        ++starts;
    }
    General::Common::Puzzle* GetPuzzle() override { return CurrentPuzzle(); }
    engine::Routine CreatePuzzle() override { co_return; }
    void SkipMove() override {}
};

class BoardTest : public SpineTest {
protected:
    int warnings = 0;
    int sink = 0;
    void SetUp() override {
        SpineTest::SetUp();
        TestBoard::starts = 0;
        engine::SceneManager::Register("TestBoardScene", [](engine::Scene&) {
            engine::GameObject::Create("Board")->AddComponent<TestBoard>();
        });
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) {
            if (line.find("Time-out for waiting puzzle ready state!") != std::string_view::npos) ++warnings;
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Log::RemoveSink(sink);
        SpineTest::TearDown();
    }
    GameManager* StartBoard(float readyAfter) {
        TestBoard::readyAfter = readyAfter;
        auto* m = Boot();
        General::Data::PuzzlesData puzzles;
        puzzles.puzzles.push_back(MakePuzzleRecord("Board", General::Common::Puzzle::Type::Classic, {"TestBoardScene"}));
        General::Common::DataManager::Existing()->SetPuzzles(puzzles);
        for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, true);
        Challenge c(Challenge::Type::Puzzle);
        c.CreatePuzzle(puzzles.puzzles.front(), true);
        m->SetChallenge(std::move(c));
        m->StartChallenge();
        return m;
    }
};

TEST_F(BoardTest, ASlowBoardStartsWhenReadyWithTheWarning) {
    // The tools' gated log writes nothing unless its debug mode is on.
    Quorrel::MobileTools::ToolsSettings::Instance()->debugMode = Quorrel::MobileTools::ToolsSettings::DebugMode::Enabled;
    auto* m = StartBoard(12);
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading(); }, 60));
    EXPECT_EQ(TestBoard::starts, 1);
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(HasEvent("start_puzzle"));
}

TEST_F(BoardTest, AQuickBoardStartsWithoutTheWarning) {
    // Needed here too: with the gated log silent, the count would be 0 even if the board had timed
    // out.
    Quorrel::MobileTools::ToolsSettings::Instance()->debugMode = Quorrel::MobileTools::ToolsSettings::DebugMode::Enabled;
    auto* m = StartBoard(5);
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading(); }, 60));
    EXPECT_EQ(TestBoard::starts, 1);
    EXPECT_EQ(warnings, 0);
}

} // namespace
} // namespace spine
