/*
 * Runs a small board match under the real round frame, so tests can check turns, ranks and camera
 * without a shipped board. BuildTestBoard lays out the scene, and CreatePuzzle then binds the
 * running puzzle and makes a walker for each of its seats. For a turn, WantSide supplies the face,
 * CanMove accepts or refuses it, ChooseMove waits for a tap or a delay, and Move walks the piece
 * and books the result. The seat's position is what the rules read, while walkers only show it.
 * The scripting statics are shared by all boards and outlive them.
 */
#pragma once
// A board of the tests and benchmarks: ten spots in a row, one walker per seat, the plain round
// frame. A roll walks the seat that many spots; without minigames the last spot must be reached
// exactly (a larger roll is no move), with minigames a larger roll stops on it. The first seat
// on the last spot wins. Tests script the die and take pieces away through the statics.
#include <algorithm>
#include <deque>
#include <set>
#include <vector>

#include "core/DataManager.h"
#include "core/Global.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/data/PuzzlesData.h"
#include "core/level/LevelRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzles/BoardSlots.h"
#include "puzzles/BoardWalker.h"
#include "puzzles/RoundFrame.h"
#include "puzzles/ScreenPuzzle.h"

namespace Quorrel::Frolix::Testing {

class TestBoard : public Puzzles::RoundFrame {
public:
    static constexpr const char* Id = "TestBoard";
    static constexpr const char* RecordId = "test-board";
    static constexpr int Spots = 10;
    using PuzzleClassic = General::Common::PuzzleClassic;

    // One entry per roll that was refused or played: CanMove logs only refusals and Move logs only
    // moves, so a roll that goes through both appears once.
    struct Turn {
        General::Enums::Players player;
        int roll = 0;
        bool moved = false;
        int bonus = 0;  // bonus rolls before this one
    };

    // Test scripting, cleared by Reset.
    static inline std::deque<int> scriptedRolls;         // faces the next rolls show, in order
    // Seats for which SelectDefault answers false.
    static inline std::set<General::Enums::Players> withoutPiece;
    static inline std::vector<Turn> turns;
    static inline int createdBoards = 0;
    static inline int bonusFace = 6;  // the roll that earns another
    // Statics survive the board and its scene, so a test that skips this inherits the faces, seats
    // and turns left by the one before.
    static void Reset() {
        bonusFace = 6;
        scriptedRolls.clear();
        withoutPiece.clear();
        turns.clear();
        createdBoards = 0;
    }

    std::vector<engine::Ref<engine::Transform>> spots;  // spot 1 to 10; the start area before
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> walkerParent;
    engine::Ref<engine::NavSurface> surface;
    std::vector<engine::Ref<Puzzles::BoardWalker>> walkers;

    General::Common::Puzzle* GetPuzzle() override { return _puzzle; }
    // Null when the seat has no walker or its walker is gone, so callers test the result.
    Puzzles::BoardWalker* WalkerOf(General::Enums::Players p) const {
        for (const auto& w : walkers)
            if (w && w->player == p) return w.Get();
        return nullptr;
    }

    // A board that is not the current instance stops after the base start: it makes no walkers and
    // does not count in createdBoards.
    void Start() override {
        Map::Start();
        if (Instance() != this) return;
        if (auto* screen = Screen()) screen->SetDiceType(Dice::DiceController::DiceType::Classic);
        StartRoutine(CreatePuzzle());
    }

    // Walkers are set up one after another, each Init awaited, at the slot of the position the
    // seat already holds; position 0 means the start area. _isReady comes last, after the camera
    // has been pointed and half a second has passed.
    engine::Routine CreatePuzzle() override {
        auto& puzzle = PuzzleAs<PuzzleClassic>("Puzzle is not PuzzleClassic!");
        _puzzle = &puzzle;
        ++createdBoards;
        if (auto* s = surface.Get()) s->BuildNow();
        for (auto& seat : puzzle.players) {
            auto* walker = Puzzles::BoardWalker::Create(walkerParent.Get(), seat.player);
            walker->stayPose = true;
            walkers.emplace_back(walker);
            const engine::Vec2 at = SlotOf(seat.position, seat.player);
            co_await walker->Init(seat.id, at.x, at.y, 0);
        }
        std::vector<engine::Transform*> all;
        for (auto& w : walkers) all.push_back(w->Body());
        PointCamera(all, true);
        co_await engine::Seconds(0.5f);
        _isReady = true;
    }

    // Only walkers still under way are placed. Move is not cancelled by this: it still waits for
    // the walker to report completion and then books the position.
    void SkipMove() override {
        for (auto& w : walkers)
            if (w && !w->IsCompleted()) w->PlaceTo(w->Point(), w->Rotation());
    }

    // The board drives its walkers by hand, here and in FixedUpdate; without these calls an
    // unfinished walker would get no steps from it and Move could wait on.
    void Update() override {
        RoundFrame::Update();
        for (auto& w : walkers)
            if (w && !w->IsCompleted()) w->OnUpdate(engine::Time::deltaTime());
    }
    void FixedUpdate() override {
        for (auto& w : walkers)
            if (w && !w->IsCompleted()) w->OnFixedUpdate(engine::Time::fixedDeltaTime());
    }
    // Where the tap lands does not matter. The flag is cleared before SetMoving, so a second tap
    // in the same turn does nothing.
    void OnClickMap(engine::Vec2, engine::Vec2) override {
        if (_awaitingTap && GetState() == State::WaitMove) {
            _awaitingTap = false;
            SetMoving();
        }
    }

    // Positions count from 1, so position 3 reads spots[2]; 0 or anything past the row falls back
    // to the start area. The slot is picked by the player's enum value, not by who is present, so
    // a seat keeps its own slot on every spot. A spot scaled 1.2 gives a radius of 0.36.
    engine::Vec2 SlotOf(int position, General::Enums::Players p) const {
        const engine::Transform* spot = position > 0 && position <= int(spots.size()) ? spots[position - 1].Get() : start.Get();
        const auto c = spot ? spot->position() : engine::Vec3{};
        return Puzzles::SlotPoints({c.x, c.y}, 0.3f * (spot ? spot->localScale().x : 1), 0, 4)[int(p)];
    }

protected:
    // The cast is unchecked and holds because CreatePuzzle takes its seats from a PuzzleClassic.
    PuzzleClassic::PlayerClassic& Classic(Seat& seat) { return static_cast<PuzzleClassic::PlayerClassic&>(seat); }
    const PuzzleClassic::PlayerClassic& Classic(const Seat& seat) const {
        return static_cast<const PuzzleClassic::PlayerClassic&>(seat);
    }

    bool SelectDefault(Seat& seat) override { return !withoutPiece.contains(seat.player); }
    // One queue serves all seats, so faces are used up in rolling order whoever rolls; -1 means
    // nothing is scripted.
    int WantSide(Seat&) override {
        if (scriptedRolls.empty()) return -1;
        const int face = scriptedRolls.front();
        scriptedRolls.pop_front();
        return face;
    }
    // From spot 8 a roll of 2 gives 10. A roll of 5 would give 13, which becomes -1 without
    // minigames and 10 with them.
    int Target(const Seat& seat, int roll) const {
        const int to = Classic(seat).position + roll;
        if (to <= Spots) return to;
        return _puzzle && _puzzle->withOutMiniGames ? -1 : Spots;
    }
    bool CanMove(Seat& seat, int roll) override {
        const bool can = Target(seat, roll) > 0;
        if (!can) turns.push_back({seat.player, roll, false, _bonusCount});
        return can;
    }
    // Needs a roll that CanMove accepted, since a Target of -1 would index outside spots. For a
    // person it returns at once and OnClickMap continues the turn; a bot moves on after the delay.
    engine::Routine ChooseMove(Seat& seat, int roll) override {
        if (auto* w = WalkerOf(seat.player)) {
            const auto* spot = spots[Target(seat, roll) - 1].Get();
            PointCamera({w->Body(), const_cast<engine::Transform*>(spot)});
            SetCameraReturnLeft(0.15f);
        }
        if (!seat.ai) {
            _awaitingTap = true;
            co_return;
        }
        co_await engine::Seconds(nextPlayerDelay);
        SetMoving();
    }
    // The turn is logged before the walk, but the position changes only on arrival, so a test can
    // see the entry while the seat still holds its old spot.
    engine::Routine Move(Seat& seat, int roll) override {
        auto& classic = Classic(seat);
        const int to = Target(seat, roll);
        turns.push_back({seat.player, roll, true, _bonusCount});
        if (auto* w = WalkerOf(seat.player)) {
            w->MoveTo(SlotOf(to, seat.player), 0);
            // The wait spans frames, so it holds a Ref rather than the raw pointer and also ends
            // if the walker is destroyed. For the same reason the walker is looked up again before
            // Win.
            engine::Ref<Puzzles::BoardWalker> walker(w);
            auto arrived = engine::Until([walker] { return !walker || walker->IsCompleted(); });
            co_await arrived;
        }
        classic.position = to;
        if (to == Spots) {
            classic.win = true;
            if (auto* w = WalkerOf(seat.player)) w->Win();
        }
    }
    bool IsBonusRoll(const Seat&, int roll) const override { return roll == bonusFace; }
    bool HasWon(const Seat& seat) const override { return Classic(seat).position == Spots; }
    // Win is derived afresh from the position. Seats on 10 and 7 get the keys {1, 10} and {0, 7}.
    void RankSeats() override {
        std::vector<std::pair<Seat*, std::vector<int>>> keys;
        for (auto& p : _puzzle->players) {
            p.win = p.position == Spots;
            keys.push_back({&p, {p.win ? 1 : 0, p.position}});
        }
        AssignRanks(std::move(keys));
    }
    void OnRoundsDone() override {
        std::vector<engine::Transform*> all;
        for (auto& w : walkers)
            if (w) all.push_back(w->Body());
        PointCamera(all);
    }

private:
    // Not owned; null until CreatePuzzle runs.
    PuzzleClassic* _puzzle = nullptr;
    bool _awaitingTap = false;
};

// Spots are added in walking order because SlotOf and ChooseMove index them by position. They run
// from x = -6 to 6.6, alternating slightly below and above the middle line. The board's references
// are filled in after AddComponent and must be set before CreatePuzzle uses them.
inline void BuildTestBoard(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});
    const auto camera = Puzzles::Map::CreateCameraRig(5, engine::Color::FromRGBA8(92, 160, 110), 4, 9);

    auto* boardGo = engine::GameObject::Create("TestBoard");
    auto* board = boardGo->AddComponent<TestBoard>();
    board->musicData = {General::Common::MusicType::Table, 0.5f};
    board->orthoGameBounds = camera.bounds;
    auto* startGo = engine::GameObject::Create("Start", &boardGo->transform());
    startGo->transform().SetPosition({-7.5f, 0, 0});
    board->start = &startGo->transform();
    for (int i = 0; i < TestBoard::Spots; ++i) {
        auto* spot = engine::GameObject::Create("Spot" + std::to_string(i + 1), &boardGo->transform());
        spot->transform().SetPosition({-6 + 1.4f * float(i), (i % 2 == 0) ? -0.4f : 0.4f, 0});
        spot->transform().SetLocalScale({1.2f, 1.2f, 1});
        auto* sprite = spot->AddComponent<engine::SpriteRenderer>();
        sprite->SetSpriteName("shape/circle");
        sprite->color = i + 1 == TestBoard::Spots ? engine::Color::FromRGBA8(255, 214, 90) : engine::Color::FromRGBA8(238, 232, 214);
        sprite->sortingOrder = -10;
        board->spots.emplace_back(&spot->transform());
    }
    board->walkerParent = &boardGo->transform();
    auto* surface = boardGo->AddComponent<engine::NavSurface>();
    surface->bounds = {-9, -3, 20, 6};
    surface->collectObjects = false;
    board->surface = surface;
}

// The board in the registry and its record in the running catalogue (call the record after boot).
inline void RegisterTestBoard() {
    // The same Id names the level and its scene, and the record's scenes entry must match it.
    Games::LevelRegistry::Register(TestBoard::Id, {{TestBoard::Id, &BuildTestBoard}}, true);
}
// Does nothing when there is no data manager or catalogue yet. Otherwise it edits a copy and hands
// the whole catalogue back; each call appends one more record.
inline void AddTestBoardRecord(int prize = 100) {
    auto* data = General::Common::DataManager::Existing();
    if (!data || !data->GetPuzzles()) return;
    General::Data::PuzzlesData puzzles = *data->GetPuzzles();
    General::Data::Puzzle record;
    record.id = TestBoard::RecordId;
    record.type = General::Common::Puzzle::Type::Classic;
    record.prize = prize;
    record.canPlayWithoutMiniGames = true;
    record.scenes = {TestBoard::Id};
    // It borrows the first board's look and texts, so its screen reads as a board's.
    if (!puzzles.puzzles.empty()) {
        record.icon = puzzles.puzzles.front().icon;
        record.label = puzzles.puzzles.front().label;
        record.description = puzzles.puzzles.front().description;
        record.tutorial = puzzles.puzzles.front().tutorial;
    }
    puzzles.puzzles.push_back(record);
    data->SetPuzzles(std::move(puzzles));
}

} // namespace Quorrel::Frolix::Testing
