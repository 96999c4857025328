/*
 * Runs the race from preparing the boards to timing the seats. Two routines start with the level:
 * one has the networks generated on a worker and stores them as shared maps, the other waits for
 * those maps and the bound seats, then spawns the pieces. Three flags record this progress, and
 * the level counts as ready once all are up. In play, Finish takes the arrival of a seat's water,
 * fixes its time and then ends the game or offers the skip.
 */
#include "games/table/pipes/Pipes.h"

#include <exception>

#include "core/utils/LocalizeExtension.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/WorkerTask.h"
#include "engine/core/World.h"
#include "engine/math/TimeText.h"

namespace Quorrel::Frolix::Games::Pipes {

using General::Enums::AllPlayers;
using General::Enums::PlayersName;

void Pipes::OnLevelStart() {
    // The flags drop before the routines start, since SpawnPipes takes a raised flag as finished
    // work.
    _pipesSpawned = _gameCreated = _mapCreated = false;
    _isReady = false;
    StartRoutine(GenerateMaps());
    StartRoutine(SpawnPipes());
}

// ---- preparation --------------------------------------------------------------------------

engine::Task<std::array<Map, 4>> Pipes::GenerateMapsAsync(engine::Vec2i size, std::uint32_t seed) {
    // Size and seed are captured by value, so the worker depends on no local of the caller.
    return engine::RunOnWorker([size, seed] { return Map::Generate(size, seed); });
}

engine::Routine Pipes::GenerateMaps() {
    // The seed comes from the shared generator here on the main thread, so a seeded run replays;
    // the stream replaces a seed of 0, which would never move.
    auto task = GenerateMapsAsync(size, engine::Random::FreshSeed());
    std::array<Map, 4> maps;
    try {
        maps = co_await task;
    } catch (const std::exception& e) {
        // _mapCreated stays false on this path, so SpawnPipes goes on waiting and builds no board.
        engine::Log::Errorf("Pipes: the networks could not be made: {}", e.what());
        co_return;
    }
    engine::Ref<Pipes> self(this);
    for (Players p : AllPlayers) {
        auto map = std::make_shared<Map>(std::move(maps[std::size_t(p)]));
        map->level = self;
        _maps[std::size_t(p)] = std::move(map);
    }
    _mapCreated = true;
    UpdateReady();
}

engine::Routine Pipes::PrepareSeat(PipesPlayer& seat, const Game::Player& player) {
    auto* bath = seat.station.Get();
    if (!bath) co_return;
    auto init = bath->Init(player.id);
    try {
        co_await init;
    } catch (const std::exception& e) {
        // A seat without its character still plays.
        engine::Log::Warningf("Pipes: the bath of {} was not prepared: {}", PlayersName(player.player), e.what());
    }
}

engine::Routine Pipes::SeatsBound() {
    // SpawnPipes waits for this flag as well as for the maps, because it goes through the seats
    // after filling the boards.
    _gameCreated = true;
    UpdateReady();
    co_return;
}

engine::Routine Pipes::SpawnPipes() {
    co_await engine::NextFrame();
    co_await engine::Until([this] { return _gameCreated && _mapCreated; });
    for (Players p : AllPlayers) {
        if (auto& map = _maps[std::size_t(p)]) {
            SpawnPipes(*map, p);
            // Traces the water once at the random angles, before anyone has turned a piece.
            map->PipeTurned();
        }
        // One board per frame spreads the cost of creating the pieces.
        co_await engine::NextFrame();
    }
    for (auto& seat : _players) {
        auto& map = _maps[std::size_t(seat->player)];
        if (!map) continue;
        auto* bot = seat->bot.Get();
        // ApplyRandomTurn left the tap areas off. A board with an active bot is handed to that
        // bot, and the others get their pieces enabled for touch.
        if (bot && bot->isActive) bot->Init(map);
        else map->EnablePipes();
    }
    _pipesSpawned = true;
    UpdateReady();
}

void Pipes::SpawnPipes(Map& map, Players player) {
    auto* parent = engine::GameObject::Create(fmt::format("Map for {}", PlayersName(player)));
    _parents[std::size_t(player)] = &parent->transform();
    const PlayersData* row = nullptr;
    for (const auto& d : data)
        if (d.player == player) {
            row = &d;
            break;
        }
    const engine::Vec2i s = map.Size();
    // Sized before the early return, so cells can be indexed even on a board without pieces; a
    // cell that gets no piece keeps an empty reference.
    map.pipes.assign(std::size_t(s.x), std::vector<engine::Ref<Pipe>>(std::size_t(s.y)));
    if (!row) {
        engine::Log::Warningf("Pipes: no pieces for {}; its board stays empty", PlayersName(player));
        return;
    }
    std::weak_ptr<Map> weak = _maps[std::size_t(player)];
    for (int x = 0; x < s.x; ++x)
        for (int y = 0; y < s.y; ++y) {
            // The matrix is read one step in from its edge: cell (0, 0) is at [1][1] and, on an 8
            // by 8 board, cell (7, 7) at [8][8].
            const int code = map.mapMatrix[std::size_t(x + 1)][std::size_t(y + 1)];
            // A code that is neither curved nor straight leaves the cell without a piece. The
            // conditional makes a new string, whose life the reference extends.
            const std::string& key = code == Curved ? row->pipes.cPipe : code == Straight ? row->pipes.sPipe : std::string();
            if (key.empty()) continue;
            engine::GameObject* go = engine::Templates::Instantiate(key, &parent->transform());
            if (!go) continue;
            auto* pipe = go->GetComponent<Pipe>();
            if (!pipe) {
                engine::World::Destroy(go);
                continue;
            }
            const engine::Vec2 local = GetPosition(x, y);
            go->transform().SetPosition({row->offset.x + local.x, row->offset.y + local.y, 0});
            go->transform().SetLocalEulerAngles({0, 0, 0});
            pipe->SetMap(weak);
            go->SetActive(true);
            pipe->SetSelfPos({x, y});
            pipe->ApplyRandomTurn();
            map.pipes[std::size_t(x)][std::size_t(y)] = pipe;
        }
}

engine::Vec2 Pipes::GetPosition(int x, int y) const {
    // Centres the board on zero, with y falling as the row number grows: at size 8 and distance 2,
    // cell (0, 0) is at (-7, 7) and cell (7, 7) at (7, -7).
    return {distance * float(x) + distance / 2 - distance * float(size.x) / 2,
            distance * float(size.y) / 2 - distance / 2 - distance * float(y)};
}

void Pipes::UpdateReady() { _isReady = _gameCreated && _mapCreated && _pipesSpawned; }

// ---- play ---------------------------------------------------------------------------------

void Pipes::OnPlayStart() {
    // Boards whose random turns already led every seat's water home leave nothing to play.
    if (!_players.empty() && GameEnded()) EndGame(1);
}

void Pipes::Click(Players player) {
    if (auto* seat = SeatOf(player)) seat->clicks += 1;
}

void Pipes::Finish(Players player) {
    // A piece that settles after a skip must not rewrite a ranked seat.
    if (IsEnded()) return;
    if (auto* seat = SeatOf(player)) {
        // A piece that was still turning when the water arrived settles later and traces again;
        // the first arrival's time stands.
        if (seat->finished) return;
        if (auto* bath = seat->station.Get()) bath->Finish();
        // Marked before GameEnded and CanSkip run below, since both judge this seat by the flag.
        seat->finished = true;
        seat->time = _timer;
        if (auto* bot = seat->bot.Get()) bot->isActive = false;
    }
    if (GameEnded()) EndGame(1);
    else if (CanSkip())
        if (auto* screen = GetScreenGame()) screen->ShowSkip();
}

// Also true with no seats at all, which is why OnPlayStart tests for that first.
bool Pipes::GameEnded() {
    for (const auto& seat : _players)
        if (!seat->finished) return false;
    return true;
}

bool Pipes::CanSkip() {
    bool botPlaying = false;
    for (const auto& seat : _players) {
        if (seat->finished) continue;
        const auto* gp = _game.FindPlayer(seat->player);
        // One unfinished person is enough to forbid the skip. A seat without a game player falls
        // through and counts as a bot.
        if (gp && !gp->ai) return false;
        botPlaying = true;
    }
    return botPlaying;
}

void Pipes::SkipGame() {
    if (!CanEnd()) return;
    // With the timer at 60 an unfinished seat gets a time between 65 and 90, so it ranks behind
    // the finished seats, whose times are at most 60.
    for (auto& seat : _players)
        if (!seat->finished) seat->time = _timer + engine::Random::Range(5.f, 30.f);
    EndGame(0.1f);
}

std::string Pipes::TimeResult(float time) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(result, "time", engine::FormatDuration(time));
}

} // namespace Quorrel::Frolix::Games::Pipes
