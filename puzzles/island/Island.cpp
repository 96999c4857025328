/*
 * Plays a race along a numbered track, acting out a seat's roll leg by leg. CreatePuzzle matches
 * seats to walkers, restores saved positions and sets the ready flag last. Move asks IslandTrack
 * for the legs of a turn and keeps the seat's position and the points' occupants in step with
 * them. Update and FixedUpdate drive the walkers that Move waits for, so a leg ends once its
 * walker reports completion. The win, skip and rank fields of the seat carry the outcome of the
 * turn to the round hooks.
 */
#include "puzzles/island/Island.h"

#include <algorithm>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "puzzles/BoardSlots.h"
#include "puzzles/ScreenPuzzle.h"

namespace Quorrel::Frolix::Puzzles::Island {

using General::Common::SoundOneShot;
using General::Common::SoundType;

// ---- Point ------------------------------------------------------------------------------------

std::vector<engine::Vec2> Point::Points(int count) const {
    // The slots lie around the body with a radius of 0.3 times its x scale, so a scale of 1.3
    // gives 0.39.
    const auto* b = Body();
    const auto c = b->position();
    return SlotPoints({c.x, c.y}, 0.3f * b->localScale().x, direction, count);
}

// Slots are counted for the full list, the skipped walker included, so a walker and its slot share
// one index. AddIslander skips the newcomer because its caller sends it to the returned slot.
void Point::Arrange(bool instant, const Islander* skip) {
    const auto slots = Points(int(_islanders.size()));
    for (std::size_t i = 0; i < _islanders.size(); ++i) {
        auto* walker = _islanders[i].Get();
        if (!walker || walker == skip) continue;
        if (instant) walker->PlaceTo(slots[i], direction);
        else walker->MoveTo(slots[i], direction);
    }
}

engine::Vec2 Point::AddIslander(Islander& islander, bool instant) {
    // Dead references go first: the loop below reads the player of each entry without a null test.
    std::erase_if(_islanders, [](const engine::Ref<Islander>& w) { return !w; });
    std::size_t at = _islanders.size();
    for (std::size_t i = 0; i < _islanders.size(); ++i)
        if (_islanders[i]->player == islander.player) at = i;
    // A colour already on the point keeps its old index, so adding it twice takes no second slot.
    if (at == _islanders.size()) _islanders.emplace_back(&islander);
    Arrange(instant, &islander);
    return Points(int(_islanders.size()))[at];
}

void Point::RemoveIslander(Islander& islander, bool instant) {
    // Matches by colour, as AddIslander does, and drops dead references in the same pass. The
    // walkers left close up into the slots of the smaller count.
    std::erase_if(_islanders, [&](const engine::Ref<Islander>& w) { return !w || w->player == islander.player; });
    if (!_islanders.empty()) Arrange(instant, nullptr);
}

// ---- Island -----------------------------------------------------------------------------------

Point* Island::PointOf(int number) const {
    for (const auto& p : points)
        if (p && p->number == number) return p.Get();
    return nullptr;
}

Islander* Island::WalkerOf(General::Enums::Players player) const {
    for (const auto& w : _active)
        if (w && w->player == player) return w.Get();
    return nullptr;
}

IslandTrack Island::Track() const {
    std::vector<TrackPoint> track;
    for (const auto& p : points)
        if (p) track.push_back({p->number, p->type, p->continueNumber});
    return IslandTrack(std::move(track));
}

void Island::Start() {
    Map::Start();
    // When another map holds the instance, this one starts no routine and leaves the dice alone.
    if (Instance() != this) return;
    if (auto* screen = Screen()) screen->SetDiceType(Dice::DiceController::DiceType::Classic);
    StartRoutine(CreatePuzzle());
}

engine::Routine Island::CreatePuzzle() {
    auto& puzzle = PuzzleAs<PuzzleClassic>("Puzzle is not PuzzleClassic!");
    _puzzle = &puzzle;
    // A track the walk could not finish is reported; the walk itself stops after N + 6 legs.
    for (const auto& problem : Track().Problems()) engine::Log::Errorf("Island: the track is unsound: {}", problem);
    // Walkers are switched off before the seats claim theirs, so a colour without a seat does not
    // stay on the board from the scene.
    for (auto& w : islanders)
        if (w) w->gameObject().SetActive(false);
    _active.clear();
    engine::Ref<Island> self(this);
    for (auto& seat : puzzle.players) {
        auto found = std::find_if(islanders.begin(), islanders.end(),
                                  [&](const engine::Ref<Islander>& w) { return w && w->player == seat.player; });
        if (found == islanders.end()) continue;
        engine::Ref<Islander> walker = *found;
        co_await walker->Init(seat.id);
        // The board or the walker may be destroyed while Init is awaited, so both references are
        // tested before use.
        if (!self || !walker) co_return;
        // Position 0 is the start area, which has no point; such a walker stays where the scene
        // put it.
        if (seat.position > 0) {
            if (auto* point = PointOf(seat.position)) {
                walker->PlaceTo(point->AddIslander(*walker, true), point->direction);
            } else {
                engine::Log::Errorf("Island: the saved position {} of the {} seat has no point; it starts again",
                                    seat.position, General::Enums::PlayersName(seat.player));
                seat.position = 0;
            }
        }
        _active.push_back(walker);
    }
    FrameAll(true);
    // Set after the last await, when the seats' walkers are in _active and the camera has its
    // targets.
    _isReady = true;
}

void Island::FrameAll(bool instant) {
    std::vector<engine::Transform*> bodies;
    for (auto& w : _active)
        if (w) bodies.push_back(w->Body());
    PointCamera(bodies, instant);
}

void Island::SkipMove() {
    for (auto& w : _active)
        if (w && !w->IsCompleted()) w->PlaceTo(w->Point(), w->Rotation());
}

void Island::Update() {
    RoundFrame::Update();
    if (!IsStarted()) return;
    for (auto& w : _active)
        if (w && !w->IsCompleted()) w->OnUpdate(engine::Time::deltaTime());
}

void Island::FixedUpdate() {
    if (!IsStarted()) return;
    for (auto& w : _active)
        if (w && !w->IsCompleted()) w->OnFixedUpdate(engine::Time::fixedDeltaTime());
}

// A Stop reached in round 4 stores 5, so round 5 is missed. In round 6 the values differ again and
// the seat plays without the field being cleared.
bool Island::SkipsTurn(Seat& seat) { return _puzzle && Classic(seat).skip == _puzzle->currentRound; }

bool Island::SelectDefault(Seat& seat) {
    auto* walker = WalkerOf(seat.player);
    if (!walker) return false;
    PointCamera({walker->Body()});
    return true;
}

// A roll of 5 from the start on the built scene gives two legs, 0 to 5 and 5 to 14. The position
// is stored after each leg, and the kind of the point reached decides whether the loop goes on.
engine::Routine Island::Move(Seat& seat, int roll) {
    auto& classic = Classic(seat);
    engine::Ref<Islander> walker(WalkerOf(seat.player));
    // The track's own walk says where each leg ends; here the walker goes there and each point acts.
    for (const Leg& leg : Track().Walk(classic.position, roll)) {
        if (!walker) co_return;
        if (leg.from > 0)
            if (auto* from = PointOf(leg.from)) {
                // The walk leaving a Continue point keeps to its route.
                walker->SetWalkableCost(from->type == PointType::Continue);
                // The walker leaves its old point before joining the next, so the others there can
                // spread out and it is not listed on two points.
                from->RemoveIslander(*walker, false);
                co_await engine::NextFrame();
            }
        Point* to = PointOf(leg.to);
        if (to && walker) {
            walker->MoveTo(to->AddIslander(*walker, false), to->direction);
            // A named wait: a temporary holding a handle is released twice by this compiler.
            auto arrived = engine::Until([walker] { return !walker || walker->IsCompleted(); });
            co_await arrived;
        }
        const float volume = engine::Random::Range(0.55f, 0.95f);
        // Stored even if the point object was not found, because the legs are computed from
        // numbers alone.
        classic.position = leg.to;
        switch (leg.type) {
        case PointType::Finish:
            classic.win = true;
            classic.rank = -1;
            if (walker) walker->Win();
            SoundOneShot::Play(SoundType::VoiceWin, volume);
            SoundOneShot::Play(SoundType::PuzzleEnd, 0.55f);
            co_await engine::Seconds(winDelay);
            co_return;
        case PointType::Continue:
            // A higher target number is a jump ahead and a lower one a fall back: 5 to 14 plays
            // VoiceMayDay, 17 to 8 plays VoiceOh.
            SoundOneShot::Play(to->continueNumber > leg.to ? SoundType::VoiceMayDay : SoundType::VoiceOh, volume);
            co_await engine::Seconds(nextPlayerDelay);
            break;
        case PointType::Stop:
            // Names the round to miss, not a number of rounds; SkipsTurn compares it with the
            // current one.
            classic.skip = (_puzzle ? _puzzle->currentRound : 0) + 1;
            classic.rank = -1;
            SoundOneShot::Play(SoundType::VoiceNo, volume);
            co_return;
        case PointType::Repeat:
            SoundOneShot::Play(SoundType::VoiceCanStopMe, volume);
            co_await engine::Seconds(nextPlayerDelay);
            break;
        // A Simple point, or a number without a point, ends the turn here.
        default:
            classic.rank = -1;
            co_return;
        }
    }
    // The walk's guard cut a track that goes round for ever.
    classic.rank = -1;
}

void Island::RankSeats() {
    if (!_puzzle) return;
    std::vector<std::pair<Seat*, std::vector<int>>> keys;
    // The win flag comes before the position in the keys: a winner on 36 gives {1, 36}, a seat on
    // 20 gives {0, 20}.
    for (auto& p : _puzzle->players) keys.push_back({&p, {p.win ? 1 : 0, p.position}});
    AssignRanks(std::move(keys));
}

} // namespace Quorrel::Frolix::Puzzles::Island
