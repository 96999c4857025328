/*
 * Runs a match from set-up to the last note. A chain of routines builds the audio sources, lays
 * out one melody and fills the tip pool; then the saucers get their lanes and AfterSeats lays a
 * row of circles for each seat. In a running frame the saucers move first, and the bots then act
 * on the new positions. Taps of players and bots both end in PlayMusic, which uses one index for
 * the seat's circle and the melody's note, so the two lists must stay in step. The melody is
 * shared by the seats; score, boost and bot plan are per seat.
 */
#include "games/onebutton/music/Music.h"

#include <cmath>

#include "core/Global.h"
#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "services/ToolsManager.h"

namespace Quorrel::Frolix::Games::Music {

namespace {

constexpr const char* LogTag = "Music Level";

void LogError(const std::string& message) { MobileTools::ToolsManager::LogError(LogTag, message); }

// Asked anew on each call: the melody's layout uses the setting at set-up time, the bots the one
// of the current frame.
General::Enums::Difficult CurrentDifficulty() { return General::Common::SaveManager::Settings().difficult; }

} // namespace

// ---- Set-up ----

engine::Routine Music::BeforeSeatsAsync() { return SetUp(engine::Ref<Music>(this)); }

// Static, with its own reference to the level: the level may be destroyed during any wait, so self
// is tested after each one before a member is touched. The sources must come before the melody,
// because PrepareMelody looks through them to report the notes that will be silent.
engine::Routine Music::SetUp(engine::Ref<Music> self) {
    if (!self) co_return;
    self->_endedMoving = false;
    self->_lane = 0;
    co_await engine::NextFrame();
    if (!self) co_return;
    co_await self->PrepareAudioSources();
    if (!self) co_return;
    co_await self->PrepareMelody();
    if (!self) co_return;
    co_await engine::NextFrame();
    if (!self) co_return;
    self->GeneratePools();
    co_await engine::NextFrame();
}

engine::Routine Music::PrepareAudioSources() {
    engine::Ref<Music> self(this);
    // Every clip is asked for at once, then awaited.
    std::vector<std::pair<const NoteClip*, std::shared_ptr<engine::AsyncResult<engine::AudioClipPtr>>>> loads;
    // The list keeps pointers into noteClips, so that vector must not change until the last load
    // is done. Rests get no source.
    for (const auto& entry : noteClips)
        if (entry.note != Note::P) loads.emplace_back(&entry, engine::LoadAudioClip(entry.clip));
    for (auto& [entry, load] : loads) {
        co_await load;
        if (!self) co_return;
        auto* source = gameObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->SetLoop(false);
        source->SetPitch(entry->pitch);
        source->SetVolume(noteVolume);
        // A clip that failed to load leaves its note silent; the load has said why.
        if (!load->failed() && load->result) source->SetClip(*load->result);
        // Stored even without a clip; TryGetAudioClip then finds the source but returns false.
        _sources.push_back({entry->note, entry->octave, source});
    }
}

engine::Routine Music::PrepareMelody() {
    engine::Ref<Music> self(this);
    auto load = engine::AssetLoader::LoadJsonAsync(melodiesAssetReference);
    co_await load;
    if (!self) co_return;
    MelodyLoad melodies;
    // A failed load joins the refused melodies, so both kinds of failure are logged by the same
    // loop.
    if (load->failed() || !load->result) melodies.refused.push_back(load->error());
    else melodies = ReadMelodies(*load->result);
    for (const auto& why : melodies.refused) LogError(why);
    // Leaves _melody empty and _speed at 0. SetUp still goes on to the tip pool; no circles are
    // made later, and GameEnded then finds nothing to wait for.
    if (melodies.melodies.empty()) {
        const std::string reason = "no melody can be played from \"" + melodiesAssetReference + "\"";
        LogError(reason);
        FailSetUp(reason);
        co_return;
    }
    _melody = melodies.melodies[std::size_t(engine::Random::Range(0, int(melodies.melodies.size())))];
    const Tempo tempo = LayOut(_melody, CurrentDifficulty(), stepDistance, intro);
    _temp = tempo.temp;
    _speed = tempo.speed;
    // One line names every pitch of the melody that has no clip.
    const NoteClip* clip = nullptr;
    engine::AudioSource* source = nullptr;
    std::string silent;
    for (const auto& note : _melody.notes) {
        if (note.note == Note::P || TryGetAudioClip(note, clip, source)) continue;
        const std::string pitch = std::string(NoteName(note.note)) + std::to_string(note.octave);
        // The commas on both sides make only whole names match: with "C12" already listed, a bare
        // search for "C1" would find it and drop C1 from the message.
        if (("," + silent + ",").find("," + pitch + ",") == std::string::npos)
            silent += (silent.empty() ? "" : ",") + pitch;
    }
    if (!silent.empty()) LogError("melody \"" + _melody.name + "\": no clip for " + silent + "; those notes play silent");
}

// Three tips a seat by default, so 12 for four seats. They are switched off because ShowTip takes
// an inactive tip as a free one.
void Music::GeneratePools() {
    const int count = tipCount * int(_game.players.size());
    for (int i = 0; i < count; ++i)
        if (Tip* tip = MakeTip()) tip->gameObject().SetActive(false);
}

// The new tip joins the pool but is left as the template made it; the caller hides or shows it.
// Null when there is no template or its object has no Tip.
Tip* Music::MakeTip() {
    if (!tipPrefab) return nullptr;
    engine::GameObject* go = tipPrefab(poolParent.Get());
    Tip* tip = go ? go->GetComponent<Tip>() : nullptr;
    if (tip) _tips.emplace_back(tip);
    return tip;
}

// An ordinary function that returns a routine: label, lane and forward point are set during the
// call itself, and only the saucer's Init is left to be awaited. Each call takes the next lane,
// counted from the 0 that SetUp stored.
engine::Routine Music::SetUpPawn(Ufo& ufo, const Game::Player& seat, const Arena::PlayerData& data) {
    if (auto* label = data.scores.Get()) label->SetText("0");
    const int lanes = int(_game.players.size());
    ufo.Body()->SetPosition({0, LaneY(_lane++, lanes, lineLength), 0});
    if (auto* forward = ufo.ForwardPoint()) {
        // Our saucers stand upright, so ahead is along x.
        float halfCameraWidth = 0;
        if (auto* rig = Framework::CameraFollow::Existing()) halfCameraWidth = rig->SizeWidth();
        forward->SetLocalPosition({halfCameraWidth, 0, 0});
    }
    return SetUpUfo(engine::Ref<Music>(this), engine::Ref<Ufo>(&ufo), seat.id, data.joystick);
}

// Takes everything by value so that the id and the references live in the routine's own frame;
// references to the caller's arguments could dangle after a wait.
engine::Routine Music::SetUpUfo(engine::Ref<Music> self, engine::Ref<Ufo> ufo, std::string id,
                                engine::Ref<UI::Joystick> joystick) {
    if (!self || !ufo) co_return;
    co_await ufo->Init(std::move(id), std::move(joystick), *self);
}

// Needs the melody laid out and the saucers in their lanes, since MakeCircles takes x from the
// notes and y from the saucer. The forward point is a camera target too, which keeps the stretch
// ahead of the saucer in view.
void Music::AfterSeats() {
    auto* rig = Framework::CameraFollow::Existing();
    for (auto& seat : _players) {
        seat.Speed = _speed;
        seat.IsAccelerate = false;
        seat.Timer = 0;
        seat.NearIndex = -1;
        MakeCircles(seat);
        if (Ufo* ufo = seat.ufo(); ufo && rig) {
            rig->AddTarget(ufo->Body());
            if (auto* forward = ufo->ForwardPoint()) rig->AddTarget(forward);
        }
    }
    if (rig) rig->SetInstant(true);
}

void Music::MakeCircles(MusicPlayer& seat) {
    Ufo* ufo = seat.ufo();
    if (!ufo || !circlePrefab) return;
    const float y = ufo->Body()->position().y;
    const engine::Color colour =
        usePlayerColor ? General::Enums::Global::ColorOf(seat.player) : engine::Color::White();
    for (const auto& note : _melody.notes) {
        engine::GameObject* go = circlePrefab(nullptr);
        Circle* circle = go ? go->GetComponent<Circle>() : nullptr;
        if (!circle) continue;
        circle->Body()->SetPosition({note.Position, y, 0});
        circle->Body()->SetLocalEulerAngles({0, 0, 0});
        circle->Init(colour);
        // Added before the rest is hidden: a rest keeps its place in the row, or every later
        // circle would point at the wrong note.
        seat.Circles.emplace_back(circle);
        if (note.note == Note::P) circle->Hide();
    }
}

// ---- Controls ----

void Music::ShowControlsAtPause(MusicPlayer& seat, bool pause) {
    // A bot's seat has only its score label hidden and shown again; its controls are left alone.
    if (pause) {
        HideScoreLabel(seat);
        if (!seat.ai) HideControls(seat);
        return;
    }
    ShowScoreLabel(seat, ControlsReturnDelay);
    if (!seat.ai) ShowControls(seat, ControlsReturnDelay);
}

// ---- Frames ----

void Music::UpdateAlways(float dt) {
    if (_isReady) AnimateCircles();
    // Takes over from Movement once StopAtEnd has run, so the saucers glide to a halt instead of
    // freezing.
    if (_endedMoving) MovementEnd(dt);
    DriveStars(!_gamePaused && (_gameStarted || _endedMoving));
}

void Music::UpdateRunning(float dt) {
    Movement(dt);
    LogicAI();
    if (++_gameEndCounter < EndTestFrames) return;
    _gameEndCounter = 0;
    if (GameEnded()) EndGame(EndDelay);
}

void Music::StopAtEnd() { _endedMoving = true; }

bool Music::GameEnded() {
    if (!_gameStarted) return false;
    for (const auto& seat : _players) {
        const Ufo* ufo = seat.ufo();
        // A seat without circles (no melody) has nothing left to fly over.
        if (!ufo || seat.Circles.empty()) continue;
        const Circle* last = seat.Circles.back().Get();
        if (!last) continue;
        // One saucer still short of this point keeps the match going. With the last circle at x =
        // 30 and a step of 1.75 it must get beyond 31.75. A final rest counts as well, since its
        // hidden circle still has a position.
        if (ufo->Body()->position().x <= last->X() + stepDistance) return false;
    }
    return true;
}

std::string Music::SeatResult(const MusicPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText, "score", seat.score);
}

void Music::DriveStars(bool moving) {
    auto* stars = startsParticleSystem.Get();
    if (!stars) return;
    auto& velocity = stars->velocityOverLifetime;
    if (!moving) {
        velocity.velocity.x = 0;
        return;
    }
    // Zero doubles as the mark for standing still, so a random speed is drawn once per start and
    // kept until the next stop. It is negative: the stars drift left as the saucers fly right.
    if (velocity.velocity.x == 0) velocity.velocity.x = -engine::Random::Range(0.25f, 0.5f);
}

void Music::AnimateCircles() {
    auto* rig = Framework::CameraFollow::Existing();
    // Half the view's width plus one step, the distance at which the curve's input reaches 0. With
    // w = 10, a circle 5 away on either side is evaluated at 0.5, one right at the saucer at 1.
    const float w = (rig ? rig->SizeWidth() : 0) + stepDistance;
    if (w <= 0) return;
    for (auto& seat : _players) {
        const Ufo* ufo = seat.ufo();
        if (!ufo) continue;
        const float ux = ufo->Body()->position().x;
        for (auto& ref : seat.Circles) {
            Circle* circle = ref.Get();
            if (!circle || circle->IsPlayed()) continue;
            const float x = circle->X();
            // Relies on the circles standing in rising x: once one is too far ahead, so are the
            // rest.
            if (x - ux > 2 * w) break;
            circle->DoAlpha(circleFadeCurve.Evaluate(1 - std::fabs(x - ux) / w));
        }
    }
}

void Music::Movement(float dt) {
    for (auto& seat : _players) {
        Ufo* ufo = seat.ufo();
        if (!ufo) continue;
        engine::Transform* body = ufo->Body();
        if (!seat.IsAccelerate) {
            body->SetPosition(body->position() + engine::Vec3{seat.Speed * dt, 0, 0});
            continue;
        }
        seat.Speed = std::max(seat.Speed - accelerateDuration * dt, _speed);
        body->SetPosition(body->position() + engine::Vec3{seat.Speed * dt, 0, 0});
        // The circles still ahead keep their distance in time: the melody's timing holds.
        const float push = (seat.Speed - _speed) * dt;
        // Only circles after the one that was hit move, by the speed above normal. At speed 5 with
        // _speed 4 and dt 0.02 the saucer gains 0.1 and the circles 0.02, so the gap shrinks by
        // 0.08, just as it would without the boost.
        for (std::size_t i = std::size_t(seat.NearIndex + 1); i < seat.Circles.size(); ++i)
            if (Circle* c = seat.Circles[i].Get()) c->Body()->SetPosition(c->Body()->position() + engine::Vec3{push, 0, 0});
        seat.Timer -= dt;
        if (seat.Timer <= 0) {
            seat.IsAccelerate = false;
            seat.Speed = _speed;
            seat.Timer = 0;
            seat.NearIndex = -1;
        }
    }
}

void Music::MovementEnd(float dt) {
    for (auto& seat : _players) {
        // Braking takes stepDistance off the speed per second: from 3.5 with a step of 1.75 the
        // saucer stops after 2 seconds. The floor of 0 keeps it from flying backwards.
        seat.Speed = std::max(0.f, seat.Speed - stepDistance * dt);
        if (Ufo* ufo = seat.ufo()) {
            engine::Transform* body = ufo->Body();
            body->SetPosition(body->position() + engine::Vec3{seat.Speed * dt, 0, 0});
        }
    }
}

void Music::LogicAI() {
    const auto difficult = CurrentDifficulty();
    for (auto& seat : _players) {
        if (!seat.ai) continue;
        const Ufo* ufo = seat.ufo();
        if (!ufo) continue;
        const float ux = ufo->Body()->position().x;
        // An index of -1 means no plan yet, so the first pass only plans. Later passes wait until
        // the saucer is past the planned x, tap, and plan the next circle in the same frame.
        if (seat.aiClickIndex != -1) {
            if (ux - seat.aiClickPosition <= 0) continue;
            PlayMusic(seat);
        }
        seat.aiClickIndex += 1;
        // Leaving a note out moves the plan on by two circles instead of one.
        if (BotLeavesOut(engine::Random::Range(0, 100), difficult)) seat.aiClickIndex += 1;
        if (seat.aiClickIndex < int(seat.Circles.size()) && seat.Circles[std::size_t(seat.aiClickIndex)]) {
            // The miss is at most applyDistance times the difficulty's scale, to either side. The
            // target may be a rest; the tap then goes to the nearest active circle, if one is in
            // reach.
            const float error = engine::Random::Range(-applyDistance, applyDistance) * BotErrorScale(difficult);
            seat.aiClickPosition = seat.Circles[std::size_t(seat.aiClickIndex)]->X() + error;
        } else {
            seat.aiClickPosition = PlanDone;
        }
    }
}

// ---- A tap ----

void Music::PlayMusic(General::Enums::Players player) {
    if (MusicPlayer* seat = FindSeat(player)) PlayMusic(*seat);
}

int Music::GetNearNoteIndex(const MusicPlayer& seat, float& distance, bool& late) {
    const Ufo* ufo = seat.ufo();
    if (!ufo) return -1;
    const float ux = ufo->Body()->position().x;
    int best = -1;
    for (int i = 0; i < int(seat.Circles.size()); ++i) {
        const Circle* c = seat.Circles[std::size_t(i)].Get();
        // Skips rests and circles that have finished fading. One still in its punch animation is
        // active and can be the nearest, so callers must test IsPlayed themselves. The outputs are
        // written only when an index is found.
        if (!c || !c->IsActive()) continue;
        const float d = std::fabs(c->X() - ux);
        if (best == -1 || d < distance) {
            best = i;
            distance = d;
            late = ux > c->X();
        }
    }
    return best;
}

void Music::PlayMusic(MusicPlayer& seat) {
    float d = 0;
    bool late = false;
    const int index = GetNearNoteIndex(seat, d, late);
    // A tap out of reach costs nothing: no tip, no points, no sound.
    if (index < 0 || index >= int(_melody.notes.size()) || d > applyDistance) return;
    Circle* circle = seat.Circles[std::size_t(index)].Get();
    NoteInfo& note = _melody.notes[std::size_t(index)];
    if (!circle || circle->IsPlayed() || note.note == Note::P) return;
    // Not null here: without a saucer GetNearNoteIndex has already returned -1.
    Ufo* ufo = seat.ufo();
    Tip::Type type = late ? Tip::Type::Late : Tip::Type::Early;
    // With the default distances, 0.2 away is Nice and boosts, 0.6 is Early or Late and only
    // scores. A nice tap during a boost restarts it from the new circle.
    if (d <= goodDistance) {
        seat.IsAccelerate = true;
        seat.Speed = _speed * accelerateMultiplier;
        seat.NearIndex = index;
        seat.Timer = accelerateDuration;
        ufo->Accelerate();
        type = Tip::Type::Nice;
    }
    const engine::Vec3 at = ufo->Body()->position();
    ShowTip({at.x, at.y}, type, seat.player);
    seat.score += TapPoints(d, applyDistance);
    if (auto* label = seat.data.scores.Get()) label->SetText(std::to_string(seat.score));
    circle->DoPunch(General::Enums::Global::ColorOf(seat.player));
    const NoteClip* clip = nullptr;
    engine::AudioSource* source = nullptr;
    // The note is held by reference, so the mark lands in the shared melody and a later seat
    // scores on it without sounding it again. A note with no clip is never marked or counted.
    if (!note.IsPlayed && TryGetAudioClip(note, clip, source)) {
        note.IsPlayed = true;
        ++_notesSounded;
        source->Play();
    }
}

// The outputs may be set even when the result is false, so only the result tells whether the note
// can sound.
bool Music::TryGetAudioClip(const NoteInfo& note, const NoteClip*& clip, engine::AudioSource*& source) const {
    clip = nullptr;
    source = nullptr;
    for (const auto& c : noteClips)
        if (c.note == note.note && c.octave == note.octave) {
            clip = &c;
            break;
        }
    for (const auto& s : _sources)
        if (s.note == note.note && s.octave == note.octave) {
            source = s.source.Get();
            break;
        }
    return clip && source && source->clip();
}

void Music::ShowTip(engine::Vec2 position, Tip::Type type, General::Enums::Players player) {
    Tip* tip = nullptr;
    for (auto& t : _tips)
        if (t && !t->IsActive()) {
            tip = t.Get();
            break;
        }
    // The pool grows when every tip is still on show; the new one is reused later like the others.
    if (!tip) tip = MakeTip();
    if (tip) tip->Show(position, type, player);
}

} // namespace Quorrel::Frolix::Games::Music
