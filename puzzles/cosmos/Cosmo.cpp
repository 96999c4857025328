/*
 * Runs one board's turns on top of the round frame: it restores the saved state into scene
 * objects, deals the rolls, and carries a turn from roll to finished walk or trap change.
 * ChooseMove turns the roll into an action and a step count and lights the path; a tap or the bot
 * then accepts a platform through SelectPlatform, and Move does the walk. Entries in
 * _activePlayers point into the saved puzzle, so positions and deaths are written straight to the
 * record. Free platforms are judged by the cosmonauts the platforms hold, so record and platform
 * must change together.
 */
#include "puzzles/cosmos/Cosmo.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/Global.h"
#include "core/SaveManager.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "core/utils/ListExtension.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "puzzles/ScreenPuzzle.h"

namespace Quorrel::Frolix::Puzzles::Cosmos {

using engine::Vec2;
using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;
using General::Enums::PlayersName;

namespace {
Difficult CurrentDifficulty() { return General::Common::SaveManager::Settings().difficult; }
} // namespace

void Cosmo::Start() {
    Map::Start();
    // If another board holds the instance after the base start, this one stops here and neither
    // touches the screen nor builds a puzzle.
    if (Instance() != this) return;
    if (auto* screen = Screen()) screen->SetDiceType(Dice::DiceController::DiceType::Cosmo);
    if (auto* p = planets.Get()) p->Initialize();
    if (auto* s = selector.Get()) s->Unselect();
    CheckSceneData();
    StartRoutine(CreatePuzzle());
}

// Reports bad designer data without stopping the board. The deck is built just for its problem
// text and thrown away; the one in play is made in GetNextSteps.
void Cosmo::CheckSceneData() {
    std::string problem;
    CosmosRules::Deck(stepsCounts, &problem);
    if (!problem.empty()) engine::Log::Errorf("Cosmos board: {}", problem);
    for (const auto& p : CosmosRules::SequenceProblems(platformOpenSequence, BrokenNumbers(), CurrentDifficulty()))
        engine::Log::Errorf("Cosmos board: {}", p);
}

Platform* Cosmo::PlatformOf(int number) const {
    for (const auto& p : platforms)
        if (p && p->number == number) return p.Get();
    return nullptr;
}

std::vector<int> Cosmo::BrokenNumbers() const {
    std::vector<int> out;
    // The cast gives null for an empty reference as well as for a plain platform, so no separate
    // null check is needed.
    for (const auto& p : platforms)
        if (dynamic_cast<PlatformBroken*>(p.Get())) out.push_back(p->number);
    return out;
}

std::vector<bool> Cosmo::Occupied() const {
    int last = 0;
    for (const auto& p : platforms)
        if (p) last = std::max(last, p->number);
    // Indexed by platform number, hence one slot more than the highest: a last platform 12 gives
    // 13 slots. Slot 0 stays false, as position 0 means a cosmonaut is on no platform, and numbers
    // missing from the scene read as free.
    std::vector<bool> occupied(std::size_t(last + 1), false);
    for (const auto& p : platforms)
        if (p && p->number > 0) occupied[std::size_t(p->number)] = p->GetCosmoser() != nullptr;
    return occupied;
}

int Cosmo::EntryOf(const Cosmoser& cosmoser) const {
    for (std::size_t i = 0; i < _activePlayers.size(); ++i)
        if (_activePlayers[i].cosmoser == &cosmoser) return int(i);
    return -1;
}

bool Cosmo::AnyAlive() const {
    // Without a puzzle the answer is true, since HasWon takes false as the end of the game and
    // would end a board not yet loaded.
    if (!_puzzle) return true;
    for (const auto& seat : _puzzle->players)
        for (const auto& c : seat.characters)
            if (!c.dead) return true;
    return false;
}

// Matches the saved characters to the scene's cosmonauts. Everything is hidden first, then each
// seat shows its asteroid and claims a cosmonaut for each living character; _isReady is set last,
// when entries, platforms and camera are in place.
engine::Routine Cosmo::CreatePuzzle() {
    auto& puzzle = PuzzleAs<PuzzleHaresAndCarrots>("Puzzle is not PuzzleHaresAndCarrots!");
    _puzzle = &puzzle;
    // Mending has to come before the lookups below, which use the saved positions and the open
    // trap as platform numbers.
    for (const auto& change :
         CosmosRules::Repair(puzzle, int(platforms.size()), BrokenNumbers(), int(platformOpenSequence.size())))
        engine::Log::Errorf("Cosmos board: the saved board is mended: {}", change);
    // The board can be destroyed while the routine waits. The reference then tests false, so it is
    // checked after a wait before members are used again.
    engine::Ref<Cosmo> self(this);
    for (auto& c : cosmosers)
        if (c) c->Hide();
    for (auto& a : asteroids) {
        if (a.asteroid) a.asteroid->gameObject().SetActive(false);
        if (a.bridge) a.bridge->gameObject().SetActive(false);
    }
    _activePlayers.clear();

    for (auto& seat : puzzle.players) {
        for (auto& a : asteroids)
            if (a.player == seat.player) {
                if (a.asteroid) a.asteroid->gameObject().SetActive(true);
                if (a.bridge) a.bridge->gameObject().SetActive(true);
                break;
            }
        std::vector<CosmoPlayer> entries;
        for (auto& character : seat.characters) {
            if (character.dead) continue;
            Cosmoser* found = nullptr;
            // A hidden cosmonaut counts as unclaimed, which is why all were hidden above. This
            // relies on Init showing the one it is given; otherwise a seat's second character
            // would claim the same one.
            for (auto& c : cosmosers)
                if (c && c->Player() == seat.player && !c->gameObject().activeSelf()) {
                    found = c.Get();
                    break;
                }
            if (!found) continue;  // more records than cosmonauts: the rest take no part
            engine::Ref<Cosmoser> cosmoser(found);
            co_await cosmoser->Init(seat.id);
            if (!self || !cosmoser) co_return;
            // Position 0 is a cosmonaut that has not left its asteroid; it gets an entry but no
            // platform.
            if (character.position >= 1)
                if (Platform* platform = PlatformOf(character.position)) {
                    platform->AddCosmoser(*cosmoser);
                    cosmoser->PlaceTo(platform->Position(), platform->direction);
                }
            entries.push_back({&seat, &character, cosmoser.Get()});
        }
        if (entries.empty()) continue;
        // The furthest cosmonaut comes first and is made the active one below. Positions 0, 4, 0,
        // 7 become 7, 4, 0, 0, and the stable sort keeps the two at 0 in their saved order.
        std::stable_sort(entries.begin(), entries.end(), [](const CosmoPlayer& a, const CosmoPlayer& b) {
            return a.character->position > b.character->position;
        });
        for (std::size_t k = 0; k < entries.size(); ++k) {
            entries[k].cosmoser->SetActive(k == 0);
            // The list grows nowhere else, so _selected and the pointers from Selected() hold
            // until the board is built again.
            _activePlayers.push_back(entries[k]);
        }
    }
    // A trap saved as open is opened with a duration of 0, since it was already open when the
    // board was saved.
    if (puzzle.openPlatform >= 1)
        if (auto* broken = dynamic_cast<PlatformBroken*>(PlatformOf(puzzle.openPlatform))) broken->StartOpen(0);
    AddCosmosersToTarget(true);
    for (auto& e : _activePlayers) e.cosmoser->ActivateAgent();
    _selected = -1;
    _isReady = true;
}

// Marks each seat's furthest living cosmonaut as active and its other living ones as not. Indexes
// are sorted instead of the entries themselves, because _selected is an index into _activePlayers
// and reordering would make it name someone else.
void Cosmo::ChooseFrontCosmonauts() {
    if (!_puzzle) return;
    for (auto& seat : _puzzle->players) {
        std::vector<std::size_t> mine;
        for (std::size_t i = 0; i < _activePlayers.size(); ++i)
            if (_activePlayers[i].player == &seat && _activePlayers[i].Alive()) mine.push_back(i);
        std::stable_sort(mine.begin(), mine.end(), [&](std::size_t a, std::size_t b) {
            return _activePlayers[a].character->position > _activePlayers[b].character->position;
        });
        for (std::size_t k = 0; k < mine.size(); ++k) _activePlayers[mine[k]].cosmoser->SetActive(k == 0);
    }
}

// Cuts a walk short by putting unfinished walkers at the point and rotation they hold. MoveLogic
// waits on IsCompleted, so it applies the landing as usual once they report done.
void Cosmo::SkipMove() {
    for (auto& e : _activePlayers)
        if (!e.cosmoser->IsCompleted()) e.cosmoser->PlaceTo(e.cosmoser->Point(), e.cosmoser->Rotation());
}

void Cosmo::Update() {
    RoundFrame::Update();
    // Stands before the started check so that the backdrop keeps moving while the board is still
    // being set up.
    ControlBackground();
    if (!IsStarted()) return;
    for (auto& e : _activePlayers)
        if (!e.cosmoser->IsCompleted()) e.cosmoser->OnUpdate(engine::Time::deltaTime());
}

void Cosmo::FixedUpdate() {
    if (!IsStarted()) return;
    for (auto& e : _activePlayers)
        if (!e.cosmoser->IsCompleted()) e.cosmoser->OnFixedUpdate(engine::Time::fixedDeltaTime());
}

// ---- deck and traps ---------------------------------------------------------------------------

int Cosmo::GetNextSteps() {
    if (!_puzzle) return 1;
    auto& steps = _puzzle->steps;
    // A new deck is made only when the last card is gone, so the rolls follow the designer's
    // counts exactly over one deck: with 20 cards, 20 rolls pass before the next shuffle. The
    // remaining cards live in the puzzle and so stay with the board.
    if (steps.empty()) {
        steps = CosmosRules::Deck(stepsCounts);
        General::Common::ListExtension::Shuffle(steps);
    }
    const int card = steps.front();
    steps.erase(steps.begin());
    return card;
}

int Cosmo::GetNextOpenPlatform(int previousOpenPlatform) {
    if (!_puzzle) return 0;
    return CosmosRules::NextOpenPlatform(CurrentDifficulty(), platformOpenSequence, _puzzle->openPlatformRound,
                                         previousOpenPlatform, [](int count) { return engine::Random::Range(0, count); });
}

// Moves the trap on. The old platform is noted, the next one is chosen and any cosmonaut on it
// dies in the record; after the camera delay the closing, the opening and the death are started
// together, and the routine waits platformDuration for them.
engine::Routine Cosmo::BrokeLogic(CosmoPlayer player) {
    engine::Ref<Cosmo> self(this);
    if (!_puzzle) co_return;
    std::vector<engine::Transform*> targets;
    PlatformBroken* closing = nullptr;
    PlatformBroken* opening = nullptr;
    Cosmoser* victim = nullptr;
    Platform* trap = nullptr;
    if (_puzzle->openPlatform > 0)
        if (Platform* p = PlatformOf(_puzzle->openPlatform)) {
            targets.push_back(p->Body());
            closing = dynamic_cast<PlatformBroken*>(p);
        }
    // The old trap must be looked up before this line overwrites its number. The record changes
    // ahead of the waits, so it is already complete if the board goes away during the camera
    // delay.
    _puzzle->openPlatform = GetNextOpenPlatform(_puzzle->openPlatform);
    if (_puzzle->openPlatform > 0) trap = PlatformOf(_puzzle->openPlatform);
    if (trap) {
        targets.push_back(trap->Body());
        if (trap->GetCosmoser()) {
            // Built in the order of _activePlayers, so the index that Victim returns names the
            // entry too; a negative one means nobody is recorded on the platform.
            std::vector<PuzzleHaresAndCarrots::Character*> characters;
            for (auto& e : _activePlayers) characters.push_back(e.character);
            if (const int v = CosmosRules::Victim(characters, trap->number); v >= 0) {
                auto& e = _activePlayers[std::size_t(v)];
                e.character->dead = true;
                e.character->position = 0;
                // Goes with the two record changes above: if the platform kept its cosmonaut,
                // Occupied would go on counting it as taken and paths would be wrong.
                trap->RemoveCosmoser(*e.cosmoser);
                victim = e.cosmoser;
            }
        }
        opening = dynamic_cast<PlatformBroken*>(trap);
    }
    // With no trap before and none after there is nothing to show, so the camera delay, shake and
    // sound are left out; the last wait still runs.
    if (!targets.empty()) {
        if (auto* rig = Framework::CameraFollow::Existing())
            for (auto* t : targets) rig->AddTarget(t);
        CameraRadiusRefresh();
        co_await engine::Seconds(cameraDelay);
        if (!self) co_return;
        if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(platformShakeFactor, platformDuration);
        SoundOneShot::Play(SoundType::Platform, 1);
    }
    // Side by side, not awaited.
    if (closing) closing->StartClose(platformDuration);
    if (victim && trap) {
        const auto at = trap->Body()->position();
        StartRoutine(victim->Die({at.x, at.y, 0}));
    }
    if (opening) opening->StartOpen(platformDuration);
    if (player.player) player.player->rank = -1;
    co_await engine::Seconds(platformDuration);
}

// ---- the round frame's hooks ------------------------------------------------------------------

bool Cosmo::SkipsTurn(Seat& seat) {
    const auto& characters = static_cast<PuzzleHaresAndCarrots::PlayerHaresAndCarrots&>(seat).characters;
    // An empty list also gives true, so a seat without characters is passed over like one whose
    // cosmonauts are all dead.
    return std::all_of(characters.begin(), characters.end(), [](const auto& c) { return c.dead; });
}

void Cosmo::OnMoveRoll(Seat&, int roll) {
    if (roll == 5 && engine::Random::Range(0, 100) > 75)
        SoundOneShot::Play(SoundType::TaDaa, engine::Random::Range(0.25f, 0.75f));
}

// Prepares the turn for a roll. For a person it returns with the path lit and without SetMoving,
// leaving the turn to OnClickMap; a bot chooses within this call. A turn with no target calls
// SetMoving itself so that the round does not hang.
engine::Routine Cosmo::ChooseMove(Seat& seat, int roll) {
    _noMoveTurn = false;
    _action = ActionFromSteps(roll);
    _steps = CosmosRules::StepsOf(_action);
    const CosmoPlayer* chosen = Selected();
    // A trap change needs no choice from the player, so it is carried out here in full; Move sees
    // the same action and walks nobody.
    if (_action == MoveAction::Broke) {
        SetMoving();
        if (chosen) co_await BrokeLogic(*chosen);
        co_return;
    }
    if (chosen) {
        RecalculateSelectedPath(false);
        ShowSelector();
    }
    if (!chosen || _selectedPlatformPath.empty()) {
        // A cosmonaut with nowhere to go would leave a bot waiting and a person with nothing lit.
        engine::Log::Errorf("Cosmos board: the {} seat's cosmonaut has no platform to go to; its turn ends",
                            PlayersName(seat.player));
        _noMoveTurn = true;
        SetMoving();
        co_return;
    }
    if (seat.ai) co_await AiLogic(*chosen);
}

engine::Routine Cosmo::Move(Seat&, int) {
    if (_action != MoveAction::Broke && !_noMoveTurn)
        if (const CosmoPlayer* chosen = Selected()) co_await MoveLogic(*chosen);
    // Cleared for trap and no-move turns too, so that OnClickMap ignores taps until a cosmonaut is
    // selected again.
    _selected = -1;
}

bool Cosmo::HasWon(const Seat& seat) const {
    // A board on which no seat has a living cosmonaut left ends too, or it would go on for ever.
    return static_cast<const PuzzleHaresAndCarrots::PlayerHaresAndCarrots&>(seat).win || !AnyAlive();
}

void Cosmo::ResetTurnTokens() {
    RoundFrame::ResetTurnTokens();
    // Who leads may have changed through a walk or a death, and SelectDefaultCosmoser picks by
    // these active marks.
    ChooseFrontCosmonauts();
}

void Cosmo::RankSeats() {
    if (!_puzzle) return;
    std::vector<std::pair<Seat*, std::vector<int>>> keys;
    for (auto& seat : _puzzle->players) keys.push_back({&seat, CosmosRules::RankKeys(seat.win, seat.characters)});
    AssignRanks(std::move(keys));
}

// Takes down the marker and the lights but leaves _selected alone, since Move reads it to know
// whom to walk and resets it itself.
void Cosmo::ClearSelection() {
    if (auto* s = selector.Get()) s->Unselect();
    RecalculateSelectedPath(true);
}

// ---- selection, path and taps -----------------------------------------------------------------

void Cosmo::ShowSelector() {
    const auto* chosen = Selected();
    auto* s = selector.Get();
    if (!chosen || !s) return;
    const auto p = chosen->cosmoser->Body()->position();
    s->Select({p.x, p.y, 0}, General::Enums::Global::ColorOf(chosen->cosmoser->Player()));
}

// Takes the first living cosmonaut of the colour that is marked active, which after
// ChooseFrontCosmonauts is the furthest one. Returns false and leaves _selected unchanged if there
// is none.
bool Cosmo::SelectDefaultCosmoser(Players player) {
    for (std::size_t i = 0; i < _activePlayers.size(); ++i) {
        const auto& e = _activePlayers[i];
        if (e.cosmoser->Player() != player || !e.cosmoser->Active() || !e.Alive()) continue;
        _selected = int(i);
        AddCosmoserToTarget(e, false);
        return true;
    }
    return false;
}

bool Cosmo::SelectCosmoser(Cosmoser& cosmoser) {
    const int entry = EntryOf(cosmoser);
    // The one already selected is refused as well. Callers rely on that: a repeated tap gives no
    // vibration, and the bot does not wait for a camera move that is not needed.
    if (entry < 0 || entry == _selected || !_activePlayers[std::size_t(entry)].Alive()) return false;
    // The former choice loses its mark before _selected changes, because afterwards Selected()
    // would return the new one.
    if (const auto* was = Selected()) was->cosmoser->SetActive(false);
    _selected = entry;
    const auto& e = _activePlayers[std::size_t(entry)];
    e.cosmoser->SetActive(true);
    AddCosmoserToTarget(e, false);
    SetCameraReturnLeft(0.15f);
    RecalculateSelectedPath(false);
    ShowSelector();
    return true;
}

void Cosmo::RecalculateSelectedPath(bool clear) {
    // The lights go out before the list is emptied; after that nothing would remember which
    // platforms were lit.
    for (auto* p : _selectedPlatformPath)
        if (p) p->StopLight();
    _selectedPlatformPath.clear();
    if (clear) return;
    const auto* chosen = Selected();
    if (!chosen || _steps <= 0) return;
    for (int n : CosmosRules::Path(chosen->character->position, _steps, Occupied()))
        if (Platform* p = PlatformOf(n)) _selectedPlatformPath.push_back(p);
    if (_selectedPlatformPath.empty()) return;
    const engine::Color c = General::Enums::Global::ColorOf(chosen->cosmoser->Player());
    for (std::size_t i = 0; i < _selectedPlatformPath.size(); ++i) {
        // Only the landing platform gets the stronger light: with the default alphas a path of
        // three shows 0.25, 0.25, 0.75.
        const bool last = i + 1 == _selectedPlatformPath.size();
        _selectedPlatformPath[i]->StartLight({c.r, c.g, c.b, last ? platformSelectedAlpha : platformPathAlpha});
    }
}

// Counts with the platforms as they are held at the moment of the call, so the answer changes once
// a cosmonaut steps off or on. Null means there is no platform to land on.
Platform* Cosmo::GetNextPlatform(const CosmoPlayer& player, int steps) const {
    if (!player.character) return nullptr;
    const int target = CosmosRules::Target(player.character->position, steps, Occupied());
    return target > 0 ? PlatformOf(target) : nullptr;
}

// Accepts any lit platform, not just the last, and does not store which one it was. MoveLogic
// works the target out again from _steps, so tapping the first of three lit platforms still walks
// all three.
bool Cosmo::SelectPlatform(const Platform& platform, bool fromClick) {
    const bool onPath = std::any_of(_selectedPlatformPath.begin(), _selectedPlatformPath.end(),
                                    [&](const Platform* p) { return p && p->number == platform.number; });
    if (!onPath) return false;
    if (fromClick) VibrationManager::Play(VibrationType::Tap);
    SetMoving();
    return true;
}

void Cosmo::OnClickMap(Vec2, Vec2 screen) {
    const auto* chosen = Selected();
    // Taps count only while the round waits for a move and the selected cosmonaut belongs to a
    // person, so nobody can play a bot's turn.
    if (GetState() != State::WaitMove || !chosen || chosen->player->ai) return;
    auto* camera = boardCamera ? boardCamera.Get() : engine::Camera::main();
    if (!camera) return;
    const Vec2 world = camera->ScreenToWorldPoint(screen);
    // Room for two hits, such as a cosmonaut and the platform under it. They are searched twice,
    // cosmonauts first, so the order in which physics reports them does not matter.
    std::array<engine::Collider2D*, 2> hits{};
    engine::QueryOptions triggers;
    triggers.triggers = engine::QueryOptions::Triggers::Report;  // the platforms' targets are triggers
    const int count = engine::Physics2D::OverlapPoint(world, std::span<engine::Collider2D*>(hits),
                                                      engine::Physics2D::DefaultRaycastLayers, triggers);
    for (int i = 0; i < count; ++i) {
        auto* c = hits[std::size_t(i)];
        if (!c || !c->gameObject().CompareTag(Cosmoser::TapTag)) continue;
        auto* cosmoser = c->gameObject().GetComponent<Cosmoser>();
        if (!cosmoser) continue;
        if (int(cosmoser->Player()) != ActivePlayerIndex()) break;  // another seat's: only its platform counts
        if (SelectCosmoser(*cosmoser)) {
            VibrationManager::Play(VibrationType::Tap);
            if (engine::Random::Range(0, 100) > 50) SoundOneShot::Play(SoundType::GoGoGo, engine::Random::Range(0.25f, 0.75f));
        }
        // Returns even if the selection was refused. Otherwise a tap on the selected cosmonaut
        // could fall through to a lit platform beneath it and start the move.
        return;
    }
    for (int i = 0; i < count; ++i) {
        auto* c = hits[std::size_t(i)];
        if (!c || !c->gameObject().CompareTag(Platform::TapTag)) continue;
        if (auto* platform = c->gameObject().GetComponent<Platform>()) {
            SelectPlatform(*platform, true);
            return;
        }
    }
}

// ---- the bot and the move ---------------------------------------------------------------------

bool Cosmo::LandsInTrap(const CosmoPlayer& player) const {
    // A missing target casts to null and so counts as not landing in the trap.
    const auto* broken = dynamic_cast<const PlatformBroken*>(GetNextPlatform(player, _steps));
    return broken && broken->Opened();
}

// Plays a bot's choice by the same calls a person's taps lead to. The entry is taken by value, so
// the copy lives in the routine and does not depend on _activePlayers across the waits.
engine::Routine Cosmo::AiLogic(CosmoPlayer player) {
    engine::Ref<Cosmo> self(this);
    co_await engine::Seconds(nextPlayerDelay);
    if (!self) co_return;
    // The default cosmonaut is choice 0 and the seat's other living ones follow. lands runs
    // parallel to this list: {true, false} means the default would fall into the trap and the
    // other would not. The indexes in choice refer to the same order.
    std::vector<CosmoPlayer> choices{player};
    for (const auto& e : _activePlayers)
        if (e.cosmoser->Player() == player.cosmoser->Player() && e.Alive() && e.cosmoser != player.cosmoser)
            choices.push_back(e);
    std::vector<bool> lands;
    for (const auto& c : choices) lands.push_back(LandsInTrap(c));
    const auto choice = CosmosRules::ChooseCosmonaut(CurrentDifficulty(), lands);
    // Each cosmonaut the bot considers is really selected, which moves the camera and relights the
    // path, and gets cameraDelay on view.
    for (int i : choice.shown) {
        if (!SelectCosmoser(*choices[std::size_t(i)].cosmoser)) continue;
        co_await engine::Seconds(cameraDelay);
        if (!self) co_return;
    }
    if (!choice.shown.empty() && lands[std::size_t(choice.mover)]) {
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // SelectPlatform checks against the selected cosmonaut's path and Move walks whoever is
    // selected, so the mover has to be the one selected last.
    const Platform* target = GetNextPlatform(choices[std::size_t(choice.mover)], _steps);
    if (!target || !SelectPlatform(*target, false)) {
        engine::Log::Errorf("Cosmos board: the {} bot found no platform to go to; its turn ends",
                            PlayersName(player.cosmoser->Player()));
        _noMoveTurn = true;
        SetMoving();
    }
}

// Walks one cosmonaut and settles where it lands: death on an open trap, a win on the ship, or
// just the new position. It leaves its old platform and holds the target before the walk starts,
// so Occupied already shows the outcome on the way.
engine::Routine Cosmo::MoveLogic(CosmoPlayer player) {
    engine::Ref<Cosmo> self(this);
    // The target first: the walk is counted with the cosmonaut still on its platform.
    Platform* target = GetNextPlatform(player, _steps);
    if (!target) co_return;
    if (player.character->position > 0)
        if (Platform* from = PlatformOf(player.character->position)) {
            from->RemoveCosmoser(*player.cosmoser);
            co_await engine::NextFrame();
            if (!self) co_return;
        }
    target->AddCosmoser(*player.cosmoser);
    player.cosmoser->MoveTo(target->Position(), target->direction);
    engine::Ref<Cosmoser> mover(player.cosmoser);
    // The wait also ends if the cosmonaut is destroyed on the way; without that test it would
    // never finish.
    auto arrived = engine::Until([mover] { return !mover || mover->IsCompleted(); });
    co_await arrived;
    if (!self || !mover) co_return;
    // The record gets the new platform only on arrival, so a board closed in the middle of a walk
    // keeps the old position.
    player.character->position = target->number;
    player.player->rank = -1;
    if (auto* broken = dynamic_cast<PlatformBroken*>(target); broken && broken->Opened()) {
        player.character->dead = true;
        // Overwrites the position set on arrival: a dead cosmonaut stands on no platform, and the
        // target is released below so that it counts as free.
        player.character->position = 0;
        target->RemoveCosmoser(*player.cosmoser);
        const auto at = target->Body()->position();
        co_await player.cosmoser->Die({at.x, at.y, 0});
    } else if (auto* ship = dynamic_cast<Ship*>(target)) {
        // Set before the celebration and its wait; HasWon reads this flag from the seat to end the
        // game.
        player.player->win = true;
        player.cosmoser->Win();
        SoundOneShot::Play(SoundType::VoiceWin, engine::Random::Range(0.55f, 0.95f));
        SoundOneShot::Play(SoundType::PuzzleEnd, 0.55f);
        ship->FinishFly();
        co_await engine::Seconds(winDelay);
    }
}

// ---- camera and backdrop ----------------------------------------------------------------------

void Cosmo::AddCosmoserToTarget(const CosmoPlayer& player, bool instant) {
    PointCamera({player.cosmoser->Body()}, instant);
}

void Cosmo::AddCosmosersToTarget(bool instant) {
    auto* rig = Framework::CameraFollow::Existing();
    if (!rig) return;
    for (const auto& e : _activePlayers)
        if (e.cosmoser->Active() && e.Alive()) rig->AddTarget(e.cosmoser->Body());
    if (instant) rig->SetInstant(true);
    CameraRadiusRefresh();
}

void Cosmo::CameraRadiusRefresh() {
    if (auto* rig = Framework::CameraFollow::Existing())
        rig->SetRadius(orthoGameBounds ? orthoGameBounds->GetSize(cameraRadius) : cameraRadius);
}

void Cosmo::ControlBackground() {
    if (auto* p = planets.Get(); p && p->Initialized()) p->MovePlanets(engine::Time::deltaTime());
    auto* rig = Framework::CameraFollow::Existing();
    if (!rig || !rig->Body()) return;
    const auto at = rig->Body()->position();
    // The layer follows the camera by a fraction, which gives depth, and is held within
    // maxBackOffset. With the planets' default 0.35 and a limit of 5, a camera at x 10 puts them
    // at 3.5, and one at x 20 at 5 instead of 7.
    const auto follow = [&](engine::Transform* layer, float factor) {
        if (!layer) return;
        layer->SetPosition({std::clamp(at.x * factor, -maxBackOffset, maxBackOffset),
                            std::clamp(at.y * factor, -maxBackOffset, maxBackOffset), 0});
    };
    if (auto* p = planets.Get()) follow(p->Body(), planetsMultiplier);
    follow(starsBody.Get(), starsMultiplier);
    follow(smokeBody.Get(), smokeMultiplier);
}

} // namespace Quorrel::Frolix::Puzzles::Cosmos
