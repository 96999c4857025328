/*
 * Ties the UFOs, the planets, the trail colliders and the bots to the shared survival level
 * through its overridden hooks. BeforeSeats notes whether any seat is a bot, and AfterSeats and
 * UpdateRunning use that flag to leave the trail colliders out of a match without bots.
 */
#include "games/survival/cosmos/Cosmo.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace Quorrel::Frolix::Games::Cosmos {

// Null when no level exists or the existing one is of another type.
Cosmo* Cosmo::Running() { return dynamic_cast<Cosmo*>(Level::Existing()); }

void Cosmo::Dead(Players killed, Players killer) {
    if (killed == killer) SurvivalLevel::Dead(killed);
    else SurvivalLevel::Dead(killed, killer);
}

void Cosmo::BuildArena() {
    // The bounds are brought up to date before the planets are set up from the same camera.
    if (auto* bounds = gameCamera.Get()) bounds->ForceUpdate();
    if (auto* p = planets.Get(); p && Camera()) p->Initialize(*Camera());
    if (!alertClip.empty()) StartRoutine(LoadAlert());
}

engine::Routine Cosmo::LoadAlert() {
    auto load = engine::LoadAudioClip(alertClip);
    co_await load;
    // A failed load leaves the alert sources as they were, and the match goes on.
    if (load->failed() || !load->result) co_return;
    for (auto& ref : pawns)
        if (Ufo* ufo = ref.Get())
            if (auto* source = ufo->alertAudioSource.Get()) {
                source->SetClip(*load->result);
                source->SetLoop(true);
            }
}

void Cosmo::BeforeSeats() {
    _withAIs = std::any_of(_game.players.begin(), _game.players.end(), [](const Game::Player& p) { return p.ai; });
}

engine::Routine Cosmo::SetUpPawn(Ufo& ufo, const Game::Player& seat, const PlayerData& data) {
    return ufo.Init(seat.id, data.joystick, Camera());
}

// The trail edges are only for the bots' rays.
void Cosmo::AfterSeats() {
    if (!_withAIs) return;
    auto* controller = cosmoController.Get();
    if (!controller) return;
    std::vector<engine::Ref<Ufo>> ufos;
    for (auto& seat : _players)
        if (Ufo* ufo = seat.Pawn()) ufos.emplace_back(ufo);
    controller->Initialize(std::move(ufos));
}

void Cosmo::UpdateRunning(float dt) {
    // Without a camera BuildArena skips the planets' Initialize, so they must not be moved.
    if (auto* p = planets.Get(); p && p->Initialized()) p->MovePlanets(dt);
    if (_withAIs)
        if (auto* controller = cosmoController.Get()) controller->OnUpdate(dt);
}

void Cosmo::UpdateSeat(CosmoPlayer& seat, float dt) {
    if (Ufo* ufo = seat.Pawn()) ufo->OnUpdate(dt);
    if (UfoAI* bot = seat.Bot(); bot && bot->isActive) bot->OnUpdate(dt);
}

} // namespace Quorrel::Frolix::Games::Cosmos
