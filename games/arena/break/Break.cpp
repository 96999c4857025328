/*
 * Runs a match on the hex floor. BuildArena lays the tiles and registers them as navigation
 * sources, then AfterSeatsAsync holds the start back while the first mesh is building. During play
 * UpdateAlways refreshes that mesh whenever the shared source cache has changed, and the ending
 * and skip rules count the seats not marked dead.
 */
#include "games/arena/break/Break.h"

#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Break {

void Break::BuildArena() {
    _tiles.clear();
    bool colorsChecked = false;
    for (const BreakHex& hex : HexLayout(gridSize, gridStart)) {
        engine::GameObject* go = hexPrefab ? hexPrefab(hexPrent.Get()) : nullptr;
        if (!go) break;
        go->SetActive(true);
        go->SetName("Hex " + hex.ToString());
        go->transform().SetPosition(hex.ToWorld(0));
        go->transform().SetEulerAngles(rotation);
        auto* tile = go->GetComponent<BreakTile>();
        if (!tile) continue;
        if (!colorsChecked) {
            tile->CheckColors();  // every tile comes from the one template
            colorsChecked = true;
        }
        tile->sources = cacheSources;
        // The source is keyed by the tile's object, the same key BreakTile passes to Remove when
        // its second stage shows.
        if (auto* cache = cacheSources.Get())
            cache->Add(go, engine::NavShape::Polygon(HexOutline(), engine::NavAreas::Walkable,
                                                     engine::Affine2D::TRS(hex.ToPlanar(), rotation.z, {1, 1})));
        _tiles.emplace_back(tile);
    }
    // Started after the loop, so the first mesh covers every tile that was laid.
    if (auto* s = surface.Get()) (void)s->BuildAsync();
}

void Break::SetUpBot(BreakerAI& bot, const Game::Player& seat) {
    bot.Init();
    bot.isActive = seat.ai;
}

engine::Routine Break::AfterSeatsAsync() {
    engine::Ref<engine::NavSurface> floor = surface;
    // The wait also ends when the surface is gone or the build stopped without data, so a failed
    // build can't hang the start.
    auto built = engine::Until([floor] { return !floor || floor->HasData() || !floor->IsBuilding(); });
    co_await built;
}

void Break::UpdateAlways(float) {
    // The floor's mesh follows the tiles that left, also while paused.
    if (auto* cache = cacheSources.Get(); cache && cache->HasChanges()) (void)cache->UpdateNavMesh();
}

int Break::Standing() const {
    int standing = 0;
    for (const auto& seat : _players) standing += !seat.dead;
    return standing;
}

bool Break::GameEnded() {
    // Without this, an empty seat list before the start would count as nobody standing and end the
    // match.
    if (!_gameStarted) return false;
    return Standing() == 0;
}

bool Break::CanSkip() {
    if (General::Common::SaveManager::Settings().AllAIs) return false;
    if (_players.size() > 1 && Standing() == 1) return true;
    return ArenaLevel::CanSkip();
}

void Break::SkipGame() {
    if (_players.size() > 1 && Standing() == 1) {
        EndGame(SkipEndDelay);  // the survivor stays standing and gets the winner text
        return;
    }
    ArenaLevel::SkipGame();
}

void Break::StopAtEnd() {
    for (auto& seat : _players)
        if (auto* bot = seat.Bot()) bot->isActive = false;
}

} // namespace Quorrel::Frolix::Games::Break
