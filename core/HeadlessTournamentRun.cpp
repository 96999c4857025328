// The headless tournament run: the main menu's tournament button, the cups popup (or Continue on the
// saved tournament), bots in the seats, the level pool, every minigame played to its results by the
// taps a person would give (the loading prompt, Next on the results), Home from the podium, one JSON line.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "core/Challenge.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "core/HeadlessScreens.h"
#include "core/SaveManager.h"
#include "core/Tournament.h"
#include "core/level/Level.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/Preferences.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupTournamentContinue.h"
#include "ui/popups/PopupTournamentCups.h"
#include "ui/screens/ScreenMain.h"
#include "ui/screens/ScreenPedestal.h"

namespace Quorrel::Frolix::General::Common {

namespace {

using Headless::ScreenOf;
using Headless::ShownPopup;
using Outcome = HeadlessRun::Outcome;

Outcome Stop(int code, std::string message) { return {code, {}, std::move(message)}; }

// Place on the podium, 0 the top, as a game ranks: seats with the same cups share it, as the podium groups them.
int PodiumRank(const std::vector<Tournament::Player>& players, int wins) {
    // A set, so a win count shared by several seats is one step: with wins 3, 1, 3, 0 the ranks
    // are 0, 1, 0, 2.
    std::set<int> better;
    for (const auto& p : players)
        if (p.wins > wins) better.insert(p.wins);
    return int(better.size());
}

} // namespace

// Both ways in, the saved tournament and the new one, end with a challenge held by the manager,
// and one loop then plays it. That loop stops for four reasons: the podium, the asked-for stop, an
// early return home, or time running out; the flags after it tell them apart. Code 2 means the
// request cannot be met, code 1 that the game did not do what was expected.
HeadlessRun::Outcome HeadlessRun::PlayTournament(const TournamentRequest& request, const Tick& tick) {
    if (request.players < 2 || request.players > 4)
        return Stop(2, "--players: a tournament is played by 2 to 4 players, got " + std::to_string(request.players));
    for (const auto& level : request.levels) {
        const auto* game = Games::LevelRegistry::Find(level);
        if (!game || game->board) return Stop(2, "--levels: unknown level '" + level + "'");
    }
    // Waits for scene loading to finish as well, since the main screen is looked up right after.
    if (!TickUntil(tick, BootSeconds, [] {
            auto* m = GameManager::Existing();
            return m && m->IsLaunched() && !m->IsSceneLoading();
        }))
        return Stop(1, "the launch did not reach the main screen");
    auto* manager = GameManager::Existing();
    auto* menu = ScreenOf<UI::Screens::ScreenMain>();
    if (!menu) return Stop(1, "the main screen has no tournament button");

    // The main menu's tournament button: Continue on the saved tournament for --resume, else a new one.
    std::unique_ptr<Challenge> saved;
    // This copy is only examined, and only for --resume; the challenge that is played is the
    // manager's own.
    const bool hasSave = SaveManager::Instance()->LoadTournament(saved) && saved;
    if (request.resume) {
        // Null for a save of another tournament kind, which is then refused like a missing one.
        const auto* classic = hasSave ? dynamic_cast<const TournamentClassic*>(saved->tournament.get()) : nullptr;
        if (!classic) return Stop(2, "--resume: no saved tournament to continue");
        // Checked before the menu is tapped, so a mismatch leaves the saved tournament unopened.
        if (classic->winCups != request.cups)
            return Stop(2, "--resume: the saved tournament is played to " + std::to_string(classic->winCups) +
                               " cups, not " + std::to_string(request.cups));
    }
    // The zero point of quitAfter and leaveAfter, so time spent in popups and loading counts
    // towards the stop. `maxSeconds` is measured from the later `start`.
    const double tappedAt = engine::Time::unscaledTimeAsDouble();
    menu->TournamentGame();
    if (request.resume) {
        // Having the challenge is not enough: the wait ends only when its scene is loading too, so
        // the play loop does not begin on an idle menu.
        if (!TickUntil(tick, 30, [&] {
                if (auto* popup = ShownPopup<UI::Popup::PopupTournamentContinue>()) popup->ContinueTournament();
                auto* c = manager->GetChallenge();
                return c && c->type == Challenge::Type::Tournament && c->tournament && manager->IsSceneLoading();
            }))
            return Stop(1, "the continue popup did not resume the tournament");
    } else {
        UI::Popup::PopupTournamentCups* cups = nullptr;
        if (!TickUntil(tick, 30, [&] {
                // If the continue popup shows up, it is turned down here and the cups popup is
                // looked for on the same and the following frames.
                if (auto* popup = ShownPopup<UI::Popup::PopupTournamentContinue>()) popup->NewTournament();
                // Looked up on every call, and no tick runs between the successful one and the use
                // of `cups` below.
                cups = ShownPopup<UI::Popup::PopupTournamentCups>();
                return cups != nullptr;
            }))
            return Stop(1, "the tournament button showed no cups popup");
        std::string offered;
        UI::Widgets::ToggleCups* choice = nullptr;
        // Collects the offer for the error text while searching: toggles of 3 and 5 give "3, 5".
        // Empty slots are passed over.
        for (const auto& toggle : cups->toggleCups)
            if (toggle) {
                offered += (offered.empty() ? "" : ", ") + std::to_string(toggle->Cups());
                if (toggle->Cups() == request.cups) choice = toggle.Get();
            }
        // Which counts exist is known only from the popup, so this bad request shows up after the
        // launch.
        if (!choice)
            return Stop(2, "--tournament: the cups popup offers " + offered + " cups, got " + std::to_string(request.cups));
        choice->SetIsOn(true);
        cups->Confirm();
        // The seats and levels below are written into this challenge, so it has to exist first.
        if (!TickUntil(tick, 30, [manager] {
                auto* c = manager->GetChallenge();
                return c && c->type == Challenge::Type::Tournament && c->tournament;
            }))
            return Stop(1, "the cups popup did not start a tournament");

        // As the seat screen and the level choice do: bots in the first colours, the pool ticked or picked.
        SaveManager::Settings().difficult = request.difficulty == "easy"   ? Enums::Difficult::Easy
                                            : request.difficulty == "hard" ? Enums::Difficult::Hard
                                                                           : Enums::Difficult::Medium;
        auto& c = *manager->GetChallenge();
        // A colour already seated in the challenge gets no bot: with 3 players and colour 0 taken,
        // bots go to 1 and 2, and 3 is switched off.
        for (int colour = 0; colour < 4; ++colour)
            Challenge::BotEnabled(Enums::Players(colour), colour < request.players && !c.HasColour(Enums::Players(colour)));
        const auto* data = DataManager::Existing();
        const auto* levels = data ? data->GetLevels() : nullptr;
        // The request's own pool comes first, then the catalogue's pick; with neither, the empty
        // list is refused before the challenge starts.
        c.levels = !request.levels.empty() ? request.levels : levels ? levels->GetRandomMany(false) : std::vector<std::string>{};
        if (c.levels.empty()) return Stop(1, "the catalogue offers no minigame for a tournament");
        manager->StartChallenge();
    }
    // This reference is used up to the last report, so the manager has to keep the same challenge
    // object until then.
    auto& c = *manager->GetChallenge();

    nlohmann::ordered_json games = nlohmann::ordered_json::array();
    // How many of the challenge's games are already in `games`; each is copied once, on the first
    // frame it is seen.
    std::size_t booked = 0;
    // Games of a resumed save were played by another process: their variant is not known here.
    const std::size_t fromSave = c.games.size();
    std::optional<double> skipOffered;
    // Stays true once a scene other than home has been seen. Without it, the first frames on the
    // main menu would be taken for an early return home.
    bool played = false;
    std::string failure;
    bool quit = false;
    // quitAfter wins when both are given, and the later choice of "quit" or "left" follows the
    // same rule.
    const auto stopAt = request.quitAfter ? request.quitAfter : request.leaveAfter;
    const double start = engine::Time::unscaledTimeAsDouble();
    const bool podium = TickUntil(tick, request.maxSeconds, [&] {
        // Comes before the loading check, so the stop also works in the middle of a load. It
        // returns true without a podium, hence the `quit` flag.
        if (stopAt && engine::Time::unscaledTimeAsDouble() - tappedAt >= *stopAt) {
            quit = true;
            return true;
        }
        if (manager->IsSceneLoading()) return false;
        const bool home = manager->CurrentScene() == manager->homeScene;
        played = played || !home;
        if (played && home) {
            failure = "the tournament went home before its podium";
            return true;
        }
        // Runs ahead of the podium test, so the last game is in the list before the loop can end.
        while (booked < c.games.size()) {
            const Game& game = c.games[booked++];
            nlohmann::ordered_json entry;
            entry["level"] = game.levelId;
            // `booked` has already moved on. With 2 games in the save, they are seen as 1 and 2
            // and get a null variant; the third is seen as 3 and takes the manager's last one.
            entry["variant"] = booked > fromSave ? nlohmann::ordered_json(manager->LastVariant()) : nlohmann::ordered_json();
            nlohmann::ordered_json ranks;
            for (int colour = 0; colour < 4; ++colour)
                if (const auto* p = game.FindPlayer(Enums::Players(colour)))
                    ranks[std::string(Enums::PlayersName(p->player))] = p->rank;
            entry["ranks"] = std::move(ranks);
            games.push_back(std::move(entry));
        }
        // Being finished is not enough, as the last results may still be up and need their Next;
        // the run goes on until the pedestal shows.
        if (c.tournament->IsFinished() && manager->LastScreen() == "pedestal") return true;
        // Passed as inside a minigame on every frame; PressOn checks for a Level itself before it
        // taps the prompt or skips.
        PressOn(request.skipAfter, skipOffered, true);
        return false;
    });
    // Tested first, because an early return home also ends the loop with true.
    if (!failure.empty()) return Stop(1, failure);
    if (!podium)
        return Stop(1, "the tournament did not end within " +
                           std::to_string(int(engine::Time::unscaledTimeAsDouble() - start)) + " simulated seconds");

    auto& players = c.tournament->GetPlayers();
    // Lists the seats by colour, whatever their order in the tournament. The rank is null when the
    // run was stopped early, since there is no podium yet. The bot flag comes from the challenge's
    // seat, and is false if no seat has the colour.
    const auto seatsOf = [&players, &c](bool podium) {
        auto seats = nlohmann::ordered_json::array();
        for (int colour = 0; colour < 4; ++colour)
            for (const auto& p : players)
                if (int(p.player) == colour) {
                    const auto seat = std::find_if(c.players.begin(), c.players.end(),
                                                   [&p](const Challenge::Player& s) { return s.player == p.player; });
                    nlohmann::ordered_json out;
                    out["colour"] = std::string(Enums::PlayersName(p.player));
                    out["character"] = p.id;
                    out["bot"] = seat != c.players.end() && seat->ai;
                    out["rank"] = podium ? nlohmann::ordered_json(PodiumRank(players, p.wins)) : nlohmann::ordered_json();
                    out["wins"] = p.wins;
                    seats.push_back(std::move(out));
                }
        return seats;
    };
    if (quit) {
        // As a phone closes the app (the managers save on the pause), or Home from where the run
        // stood; the line says where that was.
        nlohmann::ordered_json out;
        out["tournament"] = request.cups;
        out["seed"] = request.seed;
        out["games"] = std::move(games);
        // A leave ticks until the main menu is reached, so the frames and seconds read below
        // include the way home; a quit adds none.
        out[request.quitAfter ? "quit" : "left"] = LeaveWhereItStands(request.quitAfter.has_value(), tick);
        out["frames"] = engine::Time::frameCount();
        out["simSeconds"] = engine::Time::unscaledTimeAsDouble();
        out["seats"] = seatsOf(false);
        engine::World::SendApplicationPause(true);
        tick();
        return {0, out.dump(), {}};
    }

    // The podium stands; the run is measured here, then the players go home from it.
    const auto frames = engine::Time::frameCount();
    const double simSeconds = engine::Time::unscaledTimeAsDouble();
    if (auto* pedestal = ScreenOf<UI::Screens::ScreenPedestal>()) pedestal->Home();
    else manager->BackToHome();
    TickUntil(tick, 60, [manager] { return !manager->IsSceneLoading() && manager->CurrentScene() == manager->homeScene; });
    std::unique_ptr<Challenge> left;
    // Loaded afresh once the players have gone home: a finished tournament must leave no save, or
    // a later --resume would find it. One that is still there fails the run, even though every
    // game was played.
    if (SaveManager::Instance()->LoadTournament(left) && left) return Stop(1, "the tournament save outlived its podium");

    nlohmann::ordered_json out;
    out["tournament"] = request.cups;
    out["seed"] = request.seed;
    out["games"] = std::move(games);
    out["frames"] = frames;
    out["simSeconds"] = simSeconds;
    // Read after the way home, from the stored preference; 0 when nothing has been stored.
    out["coins"] = engine::Preferences::GetInt(GameManager::RewardedCoins, 0);
    out["seats"] = seatsOf(true);
    // Last of all, with the report already filled, so this frame does not change it.
    engine::World::SendApplicationPause(true);
    tick();
    return {0, out.dump(), {}};
}

} // namespace Quorrel::Frolix::General::Common
