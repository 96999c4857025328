/*
 * Shows the standings of a finished challenge as up to three rising blocks with faces on them.
 * Show takes the challenge from GameManager, GetPlayers sorts its seats into groups, ReportFinish
 * passes the outcome to the achievements, and PedestalSequence animates one group per block. The
 * running animation is held in _sequence, which both Show and Hide kill before they start another.
 * Home and Restart share the _acted flag, so one showing leads to one action. Build at the end
 * creates the blocks, the face places and the buttons that those methods work on.
 */
#include "ui/screens/ScreenPedestal.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/AchievementEvents.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/audio/SoundType.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "ui/UISound.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::Challenge;
using General::Common::GameManager;
using General::Common::SoundType;

// Switches the faces off but leaves their places alone; PedestalSequence switches each face on
// again when its turn comes.
void ScreenPedestal::Pedestal::HideFaces() {
    for (auto& p : players)
        if (p.faceRT) p.faceRT->gameObject().SetActive(false);
}

ScreenPedestal::Pedestal& ScreenPedestal::operator[](int index) {
    switch (index) {
    case 0: return firstPedestal;
    case 1: return secondPedestal;
    case 2: return thirdPedestal;
    default: throw std::out_of_range("We have only three pedestals!");
    }
}

// The set removes repeated keys and sorts them upwards, and each key then gathers its seats in a
// pass over the whole list. With (a,3), (b,1), (c,3) and descending, the keys become 3, 1 and the
// result is {a,c}, {b}. No seats give no groups, and no group is ever empty.
std::vector<std::vector<std::string>> ScreenPedestal::Group(const std::vector<std::pair<std::string, int>>& seats,
                                                           bool descending) {
    std::set<int> keys;
    for (const auto& seat : seats) keys.insert(seat.second);
    std::vector<int> order(keys.begin(), keys.end());
    if (descending) std::reverse(order.begin(), order.end());
    std::vector<std::vector<std::string>> groups;
    for (int key : order) {
        auto& group = groups.emplace_back();
        for (const auto& seat : seats)
            if (seat.second == key) group.push_back(seat.first);
    }
    return groups;
}

// A missing tournament, a missing puzzle or an empty list of games leaves the seats empty, so the
// result has no groups and Show takes the way home.
std::vector<std::vector<std::string>> ScreenPedestal::GetPlayers(Challenge& challenge) {
    std::vector<std::pair<std::string, int>> seats;
    switch (challenge.type) {
    case Challenge::Type::Tournament:
        if (challenge.tournament)
            for (const auto& p : challenge.tournament->GetPlayers()) seats.emplace_back(p.id, p.wins);
        // Cups count upwards, so the highest number comes first. The puzzle's rank is sorted the
        // same way, while the quick game below puts its lowest rank first.
        return Group(seats, true);
    case Challenge::Type::Puzzle:
        if (challenge.puzzle)
            for (const auto* p : challenge.puzzle->GetPlayers())
                if (p) seats.emplace_back(p->id, p->rank);
        return Group(seats, true);
    case Challenge::Type::Quick:
        if (!challenge.games.empty())
            for (const auto& p : challenge.games.back().players) seats.emplace_back(p.id, p.rank);
        return Group(seats, false);
    }
    // Reached only by a type value outside the three cases, since each of them returns.
    throw std::invalid_argument("ScreenPedestal: unknown challenge type");
}

// The place is clamped into the layout for that total, but the total itself must be 1, 2 or 3.
// PedestalSequence passes the size of the group as the total, so the throw limits how many can
// share a block.
const ScreenPedestal::PositionData& ScreenPedestal::GetPositionData(int place, int total) const {
    switch (total) {
    case 1: return onePositionData;
    case 2: return twoPositionData[std::clamp(place, 0, 1)];
    case 3: return threePositionData[std::clamp(place, 0, 2)];
    default: throw std::invalid_argument("Total in GetPositionData can be only 1, 2 or 3!");
    }
}

// Builds the animation of one block: a wait, the rise of the block, then the faces one by one. The
// loop runs from the last seat to the first, so the first seat of the group lands last.
engine::Sequence ScreenPedestal::PedestalSequence(Pedestal& pedestal, const std::vector<std::string>& group) {
    auto sequence = engine::Tween::NewSequence();
    sequence.AppendInterval(pedestal.delay);
    sequence.Append(TransitionShow(pedestal.transition));
    const int n = int(group.size());
    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    for (int j = n - 1; j >= 0; --j) {
        // Looked up before the seat's entry in players is touched: for a group of four, j starts
        // at 3 and this throws, so the array of three is never indexed past its end. Show catches
        // the exception.
        const PositionData layout = GetPositionData(j, n);
        auto& place = pedestal.players[j];
        const std::string icon = characters ? characters->GetIcon(group[j]) : std::string();
        // The callback runs later, when its turn in the sequence comes, so it captures references
        // it can test then, and copies of the layout, offset and scale instead of the pedestal
        // itself.
        engine::Ref<engine::ui::RectTransform> hole(place.holeRT), faceRT(place.faceRT);
        engine::Ref<Widgets::FaceImage> face(place.face);
        const engine::Vec2 offset = pedestal.startOffset, scale = pedestal.startScale;
        sequence.AppendCallback([hole, faceRT, face, icon, layout, offset, scale] {
            if (!hole || !faceRT) return;
            if (face) {
                face->ratio = layout.iconRatio;
                face->SetSpriteName(icon);
                face->Refresh();
            }
            // The place is moved and sized for this group before its face appears, because the
            // same three places serve groups of one, two and three.
            hole->SetAnchoredPosition(layout.anchoredPosition);
            hole->SetSizeDelta(layout.sizeDelta);
            faceRT->gameObject().SetActive(true);
            faceRT->SetAnchoredPosition(offset);
            faceRT->SetSizeDelta(layout.sizeDelta);
            // The face starts enlarged, three times its size by default, and the tween below
            // brings it down to 1 while it moves to the centre of its place.
            faceRT->SetLocalScale({scale.x, scale.y, 0});
            UISound::Play(SoundType::Flip, 1);
        });
        // The callback above copes with a missing face by itself, but the tweens below need a
        // target.
        if (!place.faceRT) continue;
        sequence.Append(engine::Tween::Scale(place.faceRT.Get(), 1.f, pedestal.duration));
        // Joined, so shrinking and moving run together; the cup sound and the shake follow once
        // they end. With the default duration of 0.25 a face takes 0.5 seconds in all.
        sequence.Join(engine::Tween::AnchorPos(place.faceRT.Get(), {0, 0}, pedestal.duration).SetEase(engine::Ease::OutExpo));
        sequence.AppendCallback([] { UISound::Play(SoundType::Cup, 1); });
        sequence.Append(engine::Tween::PunchRotation(place.faceRT.Get(), pedestal.punch, pedestal.duration, 20, 0.2f));
    }
    return sequence;
}

void ScreenPedestal::ReportFinish(Challenge& challenge, const std::vector<std::string>& best) {
    using General::Common::AchievementEvents;
    if (challenge.type == Challenge::Type::Tournament) {
        // A shared first place counts as a win: one player who is not a bot among the best group
        // is enough.
        const bool personWon = std::any_of(challenge.players.begin(), challenge.players.end(), [&](const auto& p) {
            return !p.ai && std::find(best.begin(), best.end(), p.id) != best.end();
        });
        AchievementEvents::TournamentEnded(personWon);
    } else if (challenge.type == Challenge::Type::Puzzle && challenge.puzzle) {
        AchievementEvents::PuzzleFinished(challenge.puzzle->id);
    }
}

void ScreenPedestal::Show(bool immediate) {
    // The screen object can be shown again, so the buttons are released for the new showing.
    _acted = false;
    if (auto* water = General::Common::WaterManager::Existing()) water->MoveWater(waterMove, immediate);
    // The immediate form only makes the parts visible. It reads no challenge, reports no finish
    // and does not go home.
    if (immediate) {
        for (auto& t : transitions) SetVisibility(t, true);
        for (int i = 0; i < 3; ++i) SetVisibility((*this)[i].transition, true);
        return;
    }
    auto* manager = GameManager::Existing();
    auto* challenge = manager ? manager->GetChallenge() : nullptr;
    std::vector<std::vector<std::string>> groups;
    if (challenge) groups = GetPlayers(*challenge);
    // Reported before the number of groups is checked, so a tournament in which everyone ties
    // still counts although no podium follows.
    if (challenge && !groups.empty()) ReportFinish(*challenge, groups.front());
    if (groups.size() < 2) {
        StartRoutine(HomeNextFrame());
        return;
    }
    // Faces switched on by an earlier showing would otherwise be visible before their turn.
    for (int i = 0; i < 3; ++i) (*this)[i].HideFaces();
    // Groups beyond the third get no block. Hide uses this count to move out only the blocks that
    // were raised.
    _lastCount = std::min(int(groups.size()), 3);
    _sequence.Kill();
    auto sequence = engine::Tween::NewSequence();
    try {
        // Appended one after another, so the first pedestal with its faces is finished before the
        // second begins.
        for (int k = 0; k < _lastCount; ++k) sequence.Append(PedestalSequence((*this)[k], groups[k]));
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        sequence.Kill();
        return;
    }
    for (auto& t : transitions) sequence.Join(TransitionShow(t));
    sequence.SetUnscaled().SetLink(&gameObject());
    _sequence = sequence;
    _sequence.Play();
}

engine::Routine ScreenPedestal::HomeNextFrame() {
    // Home checks _acted, so a button pressed during this frame wins and the routine then does
    // nothing.
    co_await engine::NextFrame();
    Home();
}

void ScreenPedestal::Hide(bool immediate) {
    // A podium still rising must stop here, or its tweens would move the same parts as the hiding
    // ones.
    _sequence.Kill();
    if (immediate) {
        for (auto& t : transitions) SetVisibility(t, false);
        for (int i = 0; i < 3; ++i) SetVisibility((*this)[i].transition, false);
        return;
    }
    auto sequence = engine::Tween::NewSequence();
    // Everything is inserted at time 0, so all parts start to leave together.
    for (auto& t : transitions) sequence.Insert(0, TransitionHide(t));
    for (int k = 0; k < _lastCount; ++k) sequence.Insert(0, TransitionHide((*this)[k].transition));
    sequence.SetUnscaled().SetLink(&gameObject());
    _sequence = sequence;
    _sequence.Play();
}

// The first call of Home or Restart in a showing decides; a double tap, or a tap on the other
// button, is ignored until Show clears the flag.
void ScreenPedestal::Home() {
    if (_acted) return;
    _acted = true;
    if (auto* manager = GameManager::Existing()) manager->BackToHome();
}

void ScreenPedestal::Restart() {
    if (_acted) return;
    _acted = true;
    if (auto* manager = GameManager::Existing()) manager->RestartGame();
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Vec2;
using Dir = Screen::TransitionInfo::Move;
using namespace Road;

// Name, sprite, number, horizontal place and height of one block.
struct PedestalLook {
    const char* name;
    const char* block;
    const char* number;
    float x;
    float height;
};
// Build relies on this order: entry 0 fills firstPedestal, 1 the second and 2 the third. At 460
// wide the silver block spans -750 to -290 and the gold one -230 to 230, which leaves a gap of 60.
constexpr PedestalLook kPedestals[] = {
    {"First", "pedestal/gold", "1", 0, 400},
    {"Second", "pedestal/silver", "2", -520, 290},
    {"Third", "pedestal/bronze", "3", 520, 200},
};
constexpr float kBlockWidth = 460;
constexpr float kBase = 230;  // the blocks stand on this line, above the buttons

// Creates one block and fills `pedestal` with the parts that PedestalSequence animates later.
void BuildPedestal(engine::Transform* parent, const PedestalLook& look, ScreenPedestal::Pedestal& pedestal) {
    auto* part = F::Rect(look.name, parent, F::Bottom, {look.x, kBase}, {kBlockWidth, look.height}, {0.5f, 0});
    F::Image(part, look.block);
    auto* number = F::Rect("Number", part, F::Top, {0, -20}, {200, 150}, {0.5f, 1});
    F::Label(number, look.number, 120, Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    number->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -6};
    // The face places stand on the block's top edge.
    auto* faces = F::Rect("Faces", part, F::Top, {0, 0}, {kBlockWidth, 10}, {0.5f, 0});
    for (int j = 0; j < 3; ++j) {
        // Position and size are only starting values; the sequence sets them anew for the size of
        // the group.
        auto* hole = F::Rect("Place" + std::to_string(j), faces, F::Center, {0, 110}, {200, 200});
        auto* faceRT = F::Rect("Face", hole, F::Center, {0, 0}, {200, 200});
        F::Image(faceRT, "ui/face_hole")->raycastTarget = false;
        auto* icon = F::Rect("Icon", faceRT, F::Center, {0, 0}, {128, 128});
        auto* face = icon->gameObject().AddComponent<Widgets::FaceImage>();
        face->raycastTarget = false;
        pedestal.players[j] = {hole, faceRT, face};
        faceRT->gameObject().SetActive(false);
    }
    // The block comes from 900 below its resting line: its foot starts at 230 - 900 = -670, so
    // even the gold block, 400 high, has its top at -270, under the lower edge.
    pedestal.transition = Screen::Transition(&part->gameObject(),
                                             MoveFrom({look.x, kBase - 900}, {look.x, kBase}, 0.45f, 0, engine::Ease::OutBack),
                                             MoveFrom({look.x, kBase}, {look.x, kBase - 900}, 0.3f, 0, engine::Ease::InQuad));
}

} // namespace

engine::GameObject* ScreenPedestal::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenPedestal", parent);
    auto* screen = root->gameObject().AddComponent<ScreenPedestal>();
    screen->id = "pedestal";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.3f), Fade(0.25f, 0.1f));
    auto* header = F::Rect("Header", root, F::Top, {0, 0}, {1920, 180}, {0.5f, 1});
    Title(header, Text(Strings, "title"), {0, -36});
    screen->transitions.emplace_back(&header->gameObject(), Swipe(Dir::Down, 0.35f), Swipe(Dir::Up, 0.25f));

    auto* stage = F::Stretch("Stage", root);
    BuildPedestal(stage, kPedestals[0], screen->firstPedestal);
    BuildPedestal(stage, kPedestals[1], screen->secondPedestal);
    BuildPedestal(stage, kPedestals[2], screen->thirdPedestal);
    screen->onePositionData = {{200, 200}, {0, 110}, 1.4f};
    // Two places 170 wide at -105 and 105 leave 40 between them; the three below, 140 wide and 150
    // apart, span -220 to 220 and so fit the block's 460.
    screen->twoPositionData = {{{{170, 170}, {-105, 95}, 1.2f}, {{170, 170}, {105, 95}, 1.2f}}};
    screen->threePositionData = {{{{140, 140}, {-150, 80}, 1.f}, {{140, 140}, {0, 80}, 1.f}, {{140, 140}, {150, 80}, 1.f}}};

    auto* home = LabelButton("Home", root, F::Bottom, {-220, 105}, {360, 140}, "ui/button_blue",
                             Text(Strings, "home"), "icon/home", 54);
    Bind(home, screen, [](ScreenPedestal& s) { s.Home(); });
    screen->transitions.push_back(RisingButton(&home->rectTransform(), 0.2f));
    auto* repeat = LabelButton("Repeat", root, F::Bottom, {220, 105}, {360, 140}, "ui/button_yellow",
                               Text(Strings, "repeat"), "icon/replay", 54);
    Bind(repeat, screen, [](ScreenPedestal& s) { s.Restart(); });
    screen->transitions.push_back(RisingButton(&repeat->rectTransform(), 0.25f));
    return &root->gameObject();
}

} // namespace Quorrel::Frolix::UI::Screens
