#include "games/survival/zuma/Zuma.h"

#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "games/survival/zuma/ZumaEnd.h"

namespace Quorrel::Frolix::Games::Zuma {

using General::Common::SoundType;

void Zuma::BeforeSeats() {
    // One shot sequence for every frog; each seat reads it shifted by its colour, and the first
    // two shots are the seat's own colour.
    _colors.resize(SequenceLength);
    for (int& c : _colors) c = engine::Random::Range(0, 4);
    _colors[0] = _colors[1] = 0;
}

void Zuma::AfterSeats() {
    std::vector<Players> colours;
    for (const auto& seat : _players) colours.push_back(seat.player);
    if (auto* lines = zumaLines.Get()) {
        lines->Initialize(colours);
        for (auto& seat : _players)
            if (ZumaFrogAI* bot = seat.Bot(); bot && bot->isActive) bot->Init(lines->Line(seat.player));
    }
}

void Zuma::StartGame() {
    const auto before = State();
    Base::StartGame();
    if (State() != before)
        if (auto* lines = zumaLines.Get()) lines->StartMove();
}

void Zuma::EndGame(float delay) {
    // The verdict after the last out waits longer than the frame's, so the last chain is seen
    // running out; the skip keeps its own short delay.
    Base::EndGame(delay == EndDelay ? gameEndDelay : delay);
}

void Zuma::UpdateAlways(float dt) {
    if (auto* lines = zumaLines.Get()) lines->OnUpdate(dt);
}

void Zuma::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (auto* lines = zumaLines.Get()) lines->OnLateUpdate(dt);
    for (auto& seat : _players)
        if (ZumaFrogAI* bot = seat.Bot(); bot && bot->isActive) bot->OnLateUpdate(dt);
}

void Zuma::GameOver(Players player) {
    // After the end a chain may still run out: it ranks nothing.
    if (State() == Arena::MatchState::Ended) return;
    if (FindSeat(player)) {
        if (auto* lines = zumaLines.Get()) {
            lines->GameOver(player);
            lines->Play(SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f), 0);
        }
    }
    Dead(player);
}

void ZumaEnd::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* circle = circleCollider2D.Get();
    if (!circle || !circle->enabled() || !other.gameObject().CompareTag("Ball")) return;
    circle->SetEnabled(false);
    if (auto* level = zuma.Get()) level->GameOver(player);
}

} // namespace Quorrel::Frolix::Games::Zuma
