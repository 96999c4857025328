/*
 * Runs a board race with several pieces per seat, leaving path and win questions to a rules object
 * fed with plain piece data. CreatePuzzle pairs saved records with piece objects in
 * _activePlayers, and _selected is an index into that list shared by selection, camera and moves.
 * In a turn SelectDefault picks the seat's active piece and ChooseMove lights its path or seeks
 * another piece that can move. A tap or the bot logic leads on to Move, where MoveLogic walks the
 * piece, updates its record and sends a captured one home.
 */
#include "puzzles/ludo/Ludo.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/Global.h"
#include "core/SaveManager.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "puzzles/ScreenPuzzle.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

using engine::Vec2;
using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;

void Ludo::Start() {
    Map::Start();
    // A board that is not the current map instance starts no puzzle.
    if (Instance() != this) return;
    if (auto* screen = Screen()) screen->SetDiceType(Dice::DiceController::DiceType::Classic);
    if (auto* s = selector.Get()) s->Unselect();
    if (auto* e = dieEffect.Get()) e->gameObject().SetActive(false);
    StartRoutine(CreatePuzzle());
}

Tile* Ludo::TileByNumber(int number) const {
    // The tiles list runs parallel to the rules' own list, so an index from the rules is valid for
    // both. An unknown number, or a scene with fewer tiles, gives null.
    const int i = rules.IndexOf(number);
    return i >= 0 && i < int(tiles.size()) ? tiles[std::size_t(i)].Get() : nullptr;
}

engine::Routine Ludo::CreatePuzzle() {
    auto& puzzle = PuzzleAs<PuzzleLudo>("Puzzle is not PuzzleLudo!");
    _puzzleLudo = &puzzle;
    rules.classic = puzzle.withOutMiniGames;
    engine::Ref<Ludo> self(this);
    for (auto& l : ludors)
        if (l) l->gameObject().SetActive(false);
    for (auto& t : tiles)
        if (t) t->StopLight(true);
    // Occupants are cleared before the saved pieces join their tiles again below, so none is left
    // from an earlier setup.
    for (auto& node : rules.tiles) node.on.clear();
    for (auto& b : boats)
        if (b.go) b.go->gameObject().SetActive(false);
    _activePlayers.clear();

    for (auto& seat : puzzle.players) {
        for (auto& b : boats)
            if (b.go && b.player == seat.player) {
                b.go->gameObject().SetActive(true);
                break;
            }
        std::vector<LudoPlayer> entries;
        for (auto& record : seat.characters) {
            int id = -1;
            // A piece counts as free while its object is switched off. One taken for an earlier
            // record therefore has to be on by the time the next record searches.
            for (std::size_t i = 0; i < ludors.size(); ++i)
                if (ludors[i] && ludors[i]->Player() == seat.player && !ludors[i]->gameObject().activeSelf()) {
                    id = int(i);
                    break;
                }
            if (id < 0) continue;  // more records than pieces: the rest take no part
            Ludor& ludor = *ludors[std::size_t(id)];
            co_await ludor.Init(seat.id);
            // The board may be gone after the await; no member may be touched before this test.
            if (!self) co_return;
            // Position 0 means home, without a tile. A finished piece has -1, so it also passes
            // this test and is put back on its finish tile.
            if (record.position != 0) {
                Tile* tile = TileByNumber(record.tile);
                if (!tile || record.tile < 0) {
                    engine::Log::Warningf("A {} piece stood on tile {}, which the board lacks; it starts at home",
                                          General::Enums::PlayersName(seat.player), record.tile);
                    // Resetting the record keeps data and board in agreement: the piece is shown
                    // at home and its record no longer names the missing tile.
                    record = {};
                } else {
                    const Vec2 slot = tile->AddLudor(ludor, true);
                    ludor.PlaceTo(slot, tile->direction);
                }
            }
            ludor.SetFinished(record.finished);
            // Entries point into the puzzle's seats and characters, so those lists must not be
            // resized while the board uses them.
            entries.push_back({&seat, &record, &ludor, id});
        }
        if (entries.empty())
            engine::Log::Errorf("The {} seat has no pieces on this board; it cannot win",
                                General::Enums::PlayersName(seat.player));
        std::vector<int> positions;
        for (const auto& e : entries) positions.push_back(e.character->position);
        const auto order = LudoRules::FrontOrder(positions);
        for (std::size_t k = 0; k < order.size(); ++k) {
            auto& e = entries[std::size_t(order[k])];
            // One piece per seat is active, the first in the front order. The entries are stored
            // in that order too, so a seat's pieces lie together in _activePlayers.
            e.ludor->SetActive(k == 0);
            _activePlayers.push_back(e);
        }
    }
    AddLudorsToTarget(true);
    // The pieces are already on their places; their agents are switched on half a second later,
    // and the board reports ready after that.
    co_await engine::Seconds(0.5f);
    if (!self) co_return;
    for (auto& e : _activePlayers) e.ludor->ActivateAgent();
    _selected = -1;
    _isReady = true;
}

void Ludo::ChooseFrontPieces() {
    if (!_puzzleLudo) return;
    for (auto& seat : _puzzleLudo->players) {
        std::vector<int> positions, at;
        for (std::size_t i = 0; i < _activePlayers.size(); ++i)
            if (_activePlayers[i].player == &seat) {
                positions.push_back(_activePlayers[i].character->position);
                // Translates a place among the seat's pieces into an index of _activePlayers. If
                // the seat owns entries 4 and 5 and the order starts with 1, entry 5 becomes
                // active and entry 4 does not.
                at.push_back(int(i));
            }
        const auto order = LudoRules::FrontOrder(positions);
        for (std::size_t k = 0; k < order.size(); ++k)
            _activePlayers[std::size_t(at[std::size_t(order[k])])].ludor->SetActive(k == 0);
    }
}

void Ludo::SkipMove() {
    // Only pieces still under way are placed; once they report completion, the wait in MoveLogic
    // can end.
    for (auto& l : ludors)
        if (l && !l->IsCompleted()) l->Walker()->PlaceTo(l->Walker()->Point(), l->Walker()->Rotation());
}

void Ludo::Update() {
    RoundFrame::Update();
    if (!IsStarted()) return;
    for (auto& l : ludors)
        if (l && !l->IsCompleted()) l->Walker()->OnUpdate(engine::Time::deltaTime());
}

void Ludo::FixedUpdate() {
    if (!IsStarted()) return;
    for (auto& l : ludors)
        if (l && !l->IsCompleted()) l->Walker()->OnFixedUpdate(engine::Time::fixedDeltaTime());
}

// Copies the record into the form the rules take, so the rules see a position as soon as MoveLogic
// has written it.
LudoRules::Piece Ludo::RulesPiece(const LudoPlayer& p) const {
    return {p.ludor->Player(), p.character->position, p.character->tile, p.character->finished};
}

std::vector<LudoRules::Piece> Ludo::PiecesOf(Players player) const {
    std::vector<LudoRules::Piece> out;
    for (const auto& e : _activePlayers)
        if (e.ludor->Player() == player) out.push_back(RulesPiece(e));
    return out;
}

// Compares addresses, not colours, as a seat has several pieces. The result is -1 for a piece that
// takes no part.
int Ludo::EntryOf(const Ludor& ludor) const {
    for (std::size_t i = 0; i < _activePlayers.size(); ++i)
        if (_activePlayers[i].ludor == &ludor) return int(i);
    return -1;
}

int Ludo::GetWantSide(const Seat& player) {
    if (!rules.classic) return -1;
    const auto pieces = PiecesOf(player.player);
    // A finished piece has position -1, which is not 0, so it must be excluded by its flag or it
    // would count as being out.
    const bool anyOut = std::any_of(pieces.begin(), pieces.end(), [](const auto& p) { return !p.finished && p.position != 0; });
    if (anyOut) return -1;
    const int r = engine::Random::Range(0, 100);
    // The first two arguments are constants because the returns above leave just this case:
    // classic rules and no piece out.
    return LudoRules::WantSide(true, false, player.ai, General::Common::SaveManager::Settings().difficult, r);
}

bool Ludo::CanMovement(Players player, int steps) const { return rules.CanMovement(PiecesOf(player), steps); }

// The last tile is where the piece would stop, and the number of tiles is what MoveLogic adds to
// the position. An empty path means that the piece has no move.
std::vector<Tile*> Ludo::GetPathForPlayer(const LudoPlayer& ludoPlayer, int steps) const {
    std::vector<Tile*> path;
    for (int i : rules.Path(RulesPiece(ludoPlayer), steps))
        if (i < int(tiles.size())) path.push_back(tiles[std::size_t(i)].Get());
    return path;
}

bool Ludo::IsWin(Players player) const { return LudoRules::IsWin(PiecesOf(player)); }

// The entry is taken by value, so the coroutine keeps its own copy across the waits even if the
// list or the selection changes.
engine::Routine Ludo::MoveLogic(LudoPlayer player) {
    engine::Ref<Ludo> self(this);
    // The path first: a piece that cannot move stays on its tile, still blocking and capturable.
    const auto path = GetPathForPlayer(player, ActivePlayerSteps());
    if (path.empty()) co_return;
    // A piece at home stands on no tile, so there is none to leave.
    if (player.character->position > 0)
        if (Tile* from = TileByNumber(player.character->tile)) {
            from->RemoveLudor(*player.ludor, false);
            co_await engine::NextFrame();
            if (!self) co_return;
        }
    Tile* last = path.back();
    // Joining the tile comes first because it yields the slot to walk to.
    const Vec2 slot = last->AddLudor(*player.ludor, false);
    player.ludor->MoveTo(slot, last->direction);
    engine::Ref<Ludor> mover(player.ludor);
    // Kept in a local: a temporary in the await expression would be destroyed twice.
    auto arrived = engine::Until([mover] { return !mover || mover->IsCompleted(); });
    co_await arrived;
    if (!self) co_return;
    // Grows by the tiles walked: 10 with a path of four becomes 14, and a piece leaving home over
    // one tile gets 1. Record and tile number change after the arrival, not at the start of the
    // walk.
    player.character->position += int(path.size());
    player.character->tile = last->number;
    if (dynamic_cast<TileFinish*>(last)) {
        player.character->finished = true;
        // Replaces the sum just stored. The tile number stays, which lets CreatePuzzle put the
        // piece back on its finish tile.
        player.character->position = -1;
        player.ludor->SetFinished(true);
        player.ludor->Win();
        SoundOneShot::Play(SoundType::VoiceWin, engine::Random::Range(0.55f, 0.95f));
    }
    // Asked after the arrival and after the record is written; null means that nobody is captured
    // and the move is over.
    Ludor* victim = last->FightLudors(*player.ludor);
    if (!victim) co_return;
    const Vec2 at = victim->Walker() ? victim->Walker()->Point() : last->Position();
    player.ludor->Punch(at);
    co_await engine::Seconds(0.15f);
    if (!self) co_return;
    SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.25f, 0.75f));
    if (auto* e = dieEffect.Get()) e->Show(at);
    // The victim's record goes home before the waits below, so the rules count it as home while
    // the effect is still playing.
    if (const int v = EntryOf(*victim); v >= 0) {
        auto& record = *_activePlayers[std::size_t(v)].character;
        record.tile = -1;
        record.position = 0;
    }
    victim->gameObject().SetActive(false);
    co_await engine::Seconds(0.85f);
    if (!self) co_return;
    // The tile lets go of the victim before it returns to its start, so it is no longer an
    // occupant when the next move is worked out.
    last->RemoveLudor(*victim, false);
    co_await victim->ReturnToStart(topScale, topDuration);
    if (!self) co_return;
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(downShakeFactor, downShakeDuration);
    SoundOneShot::Play(SoundType::Heart, 1);
}

// --- the round frame's hooks ---

bool Ludo::SelectDefault(Seat& seat) { return SelectDefaultLudor(seat.player); }

engine::Routine Ludo::ChooseMove(Seat& seat, int roll) {
    engine::Ref<Ludo> self(this);
    _noMoveTurn = false;
    // Without a selection there is nothing to light, and a bot then falls through to the error
    // branch below.
    if (const auto* chosen = Selected()) {
        RecalculateSelectedPath(false);
        ShowSelector();
        if (!_selectedTilePath.empty()) {
            AddLudorWithTileToTarget(*chosen, *_selectedTilePath.back(), false);
            SetCameraReturnLeft(0.15f);
        } else {
            // The default piece cannot use this roll, so the seat's other pieces are tried in list
            // order. The search ends at the first one that has a path and accepts the selection.
            const Ludor* was = chosen->ludor;
            for (std::size_t i = 0; i < _activePlayers.size(); ++i) {
                auto& e = _activePlayers[i];
                if (e.ludor->Player() != seat.player || e.ludor == was) continue;
                if (!GetPathForPlayer(e, roll).empty() && SelectLudor(*e.ludor)) break;
                co_await engine::NextFrame();
                if (!self) co_return;
            }
        }
    }
    // For a person the routine ends here; the move begins when a tap on a lit tile reaches
    // SelectTile.
    if (!seat.ai) co_return;
    if (const auto* chosen = Selected()) {
        co_await AiLogic(*chosen);
    } else {
        engine::Log::Errorf("The {} bot has no piece to move; its turn ends", General::Enums::PlayersName(seat.player));
        // The flag makes Move skip the walk and EndTurn keep the token. SetMoving is still called
        // so that the turn goes on instead of waiting for a choice.
        _noMoveTurn = true;
        SetMoving();
    }
}

engine::Routine Ludo::Move(Seat&, int) {
    if (!_noMoveTurn)
        if (const auto* chosen = Selected()) co_await MoveLogic(*chosen);
    // Cleared after the move, so the next turn has to choose its piece anew.
    _selected = -1;
}

void Ludo::EndTurn(Seat& seat) {
    // A bot turn that found no move keeps its token, as a roll without a move does.
    if (!_noMoveTurn) seat.rank = -1;
    // Cleared for the next seat; ChooseMove clears it too, before it looks for a piece.
    _noMoveTurn = false;
}

void Ludo::ResetTurnTokens() {
    RoundFrame::ResetTurnTokens();
    // Positions changed during the round, so the front piece of each seat is chosen again along
    // with the new tokens.
    ChooseFrontPieces();
}

void Ludo::RankSeats() {
    if (!_puzzleLudo) return;
    std::vector<std::pair<Seat*, std::vector<int>>> keys;
    for (auto& seat : _puzzleLudo->players) {
        seat.win = IsWin(seat.player);
        std::vector<LudoRules::Piece> pieces;
        // Built from the seat's records, so a record that found no piece object still counts in
        // the keys. The win flag comes from the pieces on the board.
        for (const auto& c : seat.characters) pieces.push_back({seat.player, c.position, c.tile, c.finished});
        keys.push_back({&seat, LudoRules::RankKeys(seat.win, pieces)});
    }
    AssignRanks(std::move(keys));
}

void Ludo::ClearSelection() {
    if (auto* s = selector.Get()) s->Unselect();
    RecalculateSelectedPath(true);
}

// --- selection and taps ---

void Ludo::ShowSelector() {
    const auto* chosen = Selected();
    auto* s = selector.Get();
    if (!chosen || !s) return;
    const auto p = chosen->ludor->Body()->position();
    s->Select({p.x, p.y, 0}, General::Enums::Global::ColorOf(chosen->ludor->Player()));
}

bool Ludo::SelectDefaultLudor(Players player) {
    for (std::size_t i = 0; i < _activePlayers.size(); ++i) {
        const auto& e = _activePlayers[i];
        // The active flag was set from the front order, or by SelectLudor when the player changed
        // piece.
        if (e.ludor->Player() != player || !e.ludor->Active()) continue;
        _selected = int(i);
        AddLudorToTarget(e, false);
        return true;
    }
    return false;
}

// False means that nothing changed: the piece is already selected or takes no part. On success the
// flag moves from the old piece to the new one before the path is worked out.
bool Ludo::SelectLudor(Ludor& ludor) {
    const int entry = EntryOf(ludor);
    if (entry >= 0 && entry == _selected) return false;
    if (entry < 0) return false;
    if (const auto* was = Selected()) was->ludor->SetActive(false);
    ludor.SetActive(true);
    _selected = entry;
    RecalculateSelectedPath(false);
    const auto& e = _activePlayers[std::size_t(entry)];
    // The camera takes in the piece and its goal when there is a move, and the piece alone when
    // there is none.
    if (!_selectedTilePath.empty()) AddLudorWithTileToTarget(e, *_selectedTilePath.back(), false);
    else AddLudorToTarget(e, false);
    SetCameraReturnLeft(0.15f);
    ShowSelector();
    return true;
}

void Ludo::RecalculateSelectedPath(bool clear) {
    // The old lights go out before the list is replaced; afterwards the tiles could no longer be
    // found to switch them off.
    for (auto* t : _selectedTilePath)
        if (t) t->StopLight(false);
    _selectedTilePath.clear();
    if (clear) return;
    const auto* chosen = Selected();
    // Without a roll there is no path to show, so the list stays empty and SelectTile refuses any
    // tap.
    if (!chosen || ActivePlayerSteps() <= 0) return;
    _selectedTilePath = GetPathForPlayer(*chosen, ActivePlayerSteps());
    for (auto* t : _selectedTilePath)
        if (t) t->StartLight(false);
}

bool Ludo::SelectTile(Tile& tile, bool fromClick) {
    // Any tile of the path will do, not just the last: with tiles 12, 13 and 14 lit, a tap on 12
    // starts the whole move.
    const bool onPath = std::any_of(_selectedTilePath.begin(), _selectedTilePath.end(),
                                    [&](const Tile* t) { return t && t->number == tile.number; });
    if (!onPath) return false;
    if (fromClick) VibrationManager::Play(VibrationType::Tap);
    SetMoving();
    return true;
}

void Ludo::OnClickMap(Vec2, Vec2 screen) {
    const auto* chosen = Selected();
    // Taps count while the board waits for a move, with a piece selected and a person in the seat;
    // a bot's turn cannot be steered.
    if (GetState() != State::WaitMove || !chosen || chosen->player->ai) return;
    auto* camera = boardCamera ? boardCamera.Get() : engine::Camera::main();
    if (!camera) return;
    const Vec2 world = camera->ScreenToWorldPoint(screen);
    // At most three colliders under the finger are looked at.
    std::array<engine::Collider2D*, 3> hits{};
    engine::QueryOptions triggers;
    triggers.triggers = engine::QueryOptions::Triggers::Report;  // the tap targets are triggers
    const int count = engine::Physics2D::OverlapPoint(world, std::span<engine::Collider2D*>(hits),
                                                      engine::Physics2D::DefaultRaycastLayers, triggers);
    // Pieces are searched before tiles, so a tap on one's own piece selects it even where a tile
    // lies beneath.
    for (int i = 0; i < count; ++i) {
        auto* c = hits[std::size_t(i)];
        if (!c || !c->gameObject().CompareTag(Ludor::TapTag)) continue;
        auto* parent = c->transform().parent();
        auto* piece = parent ? parent->gameObject().GetComponent<Ludor>() : nullptr;
        // A rival's piece ends this search but not the tap: the tile under it may be the goal of a
        // capture, and the second loop looks for it.
        if (!piece || int(piece->Player()) != ActivePlayerIndex()) break;
        if (SelectLudor(*piece)) {
            VibrationManager::Play(VibrationType::Tap);
            if (engine::Random::Range(0, 100) > 50) SoundOneShot::Play(SoundType::GoGoGo, engine::Random::Range(0.25f, 0.75f));
        }
        // Also reached when the piece was already selected, so a second tap on it does not start a
        // move.
        return;
    }
    for (int i = 0; i < count; ++i) {
        auto* c = hits[std::size_t(i)];
        if (!c || !c->gameObject().CompareTag(Tile::TapTag)) continue;
        if (auto* tile = c->gameObject().GetComponent<Tile>()) SelectTile(*tile, true);
        // The first tile hit settles the tap, whether or not it is on the path.
        return;
    }
}

// --- camera ---

void Ludo::AddLudorToTarget(const LudoPlayer& ludoPlayer, bool instant) {
    PointCamera({ludoPlayer.ludor->Body()}, instant);
}

void Ludo::AddLudorWithTileToTarget(const LudoPlayer& ludoPlayer, Tile& tile, bool instant) {
    PointCamera({ludoPlayer.ludor->Body(), tile.Body()}, instant);
}

void Ludo::AddLudorsToTarget(bool instant) {
    std::vector<engine::Transform*> targets;
    for (const auto& e : _activePlayers)
        if (e.ludor->Active()) targets.push_back(e.ludor->Body());
    // With no active piece the camera's targets and radius stay as they are.
    if (targets.empty()) return;
    auto* rig = Framework::CameraFollow::Existing();
    if (!rig) return;
    for (auto* t : targets) rig->AddTarget(t);
    if (instant) rig->SetInstant(true);
    CameraRadiusRefresh();
}

void Ludo::CameraRadiusRefresh() {
    if (auto* rig = Framework::CameraFollow::Existing())
        rig->SetRadius(orthoGameBounds ? orthoGameBounds->GetSize(cameraRadius) : cameraRadius);
}

} // namespace Quorrel::Frolix::Puzzles::Ludo
