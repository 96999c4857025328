/*
 * Answers game-service requests from one process-wide State, which has no lock, so its calls
 * belong on one thread. Setters fill in players, scores and statuses; a request works out its
 * answer during the call and hands it to the main-thread queue. Scores sit in memory by board and
 * span, and the local player's all-time bests are merged in from a file before scores are loaded
 * or reported, then written back after a report. The saved-game steps share one name check and one
 * pending failure.
 */
#include "platform/games/GameServicesPlatform.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
#include "engine/base/JsonFile.h"
#include "engine/base/MainThreadQueue.h"

namespace platform {
namespace {
struct State {
    // The device's local account signs in silently; SetSignIn takes it away (tests of the
    // failure path).
    bool silentOk = true, manualOk = true;
    int manualAttempts = 0;
    UserProfile local{"local-player", "Player", false, true};
    std::vector<UserProfile> players;
    // Board name and span number lead to a map from user id to value, so a user has one score per
    // board and span.
    std::map<std::pair<std::string, int>, std::map<std::string, std::int64_t>> scores;
    GamesStatus scoresStatus = GamesStatus::Success;
    std::optional<GamesStatus> savedGameFailure;
    std::vector<std::string> profilesShown;
    std::filesystem::path storedFrom;  // the leaderboards file read into scores
};
State& S() {
    static State s;
    return s;
}
// The callbacks queued through here are called without a check, so callers must pass a non-empty
// done.
void Later(std::function<void()> fn) { engine::MainThreadQueue::Post(std::move(fn)); }

std::filesystem::path CloudFile(const std::string& name) { return engine::DataFolder::Path() / "cloud" / (name + ".sav"); }

// A name becomes a file name in the cloud folder, so separators and dots are refused: "slot1"
// passes, while "", "a/b" and "slot1.sav" do not.
bool ValidName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\.") == std::string::npos;
}

// The local player's all-time bests are kept with the saved games, so a leaderboard still holds
// them after the app restarts, as a board in the cloud would.
constexpr int AllTime = int(GameServicesPlatform::Span::AllTime);
std::filesystem::path BoardsFile() { return engine::DataFolder::Path() / "cloud" / "leaderboards.json"; }

// Runs before scores are used and does its work once per file path. Resetting the state clears
// storedFrom, so the next call reads the file again.
void ReadStoredScores() {
    const auto file = BoardsFile();
    if (S().storedFrom == file) return;
    // Marked before the load, so a missing or unreadable file is not tried again on each call.
    S().storedFrom = file;
    nlohmann::json stored;
    if (engine::JsonFile::Load(file, stored) != engine::JsonLoad::Loaded || !stored.is_object()) return;
    for (const auto& [board, value] : stored.items())
        if (value.is_number_integer()) {
            // Memory may already hold a score set before the first read, so the higher one stays:
            // 300 in memory and 500 in the file give 500.
            auto& best = S().scores[{board, AllTime}][S().local.id];
            best = std::max(best, value.get<std::int64_t>());
        }
}

// Rebuilds the whole file from memory, so a board absent from scores would be lost from it. That
// is why ReportScore reads the stored scores first. Daily and weekly scores and other players'
// scores are left out.
void StoreScores() {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [key, users] : S().scores)
        if (key.second == AllTime)
            if (auto it = users.find(S().local.id); it != users.end()) stored[key.first] = it->second;
    engine::JsonFile::Save(BoardsFile(), stored);
}

// Hands over the pending failure and clears it, so it affects one step. Callers check the name
// first, so a step refused with BadInput leaves the failure waiting for the next valid one.
std::optional<GamesStatus> TakeFailure() {
    auto f = S().savedGameFailure;
    S().savedGameFailure.reset();
    return f;
}
} // namespace

const char* GamesStatusName(GamesStatus status) {
    switch (status) {
    case GamesStatus::Success: return "Success";
    case GamesStatus::SuccessCached: return "SuccessCached";
    case GamesStatus::NotAuthorized: return "NotAuthorized";
    case GamesStatus::Timeout: return "Timeout";
    case GamesStatus::InternalError: return "InternalError";
    case GamesStatus::BadInput: return "BadInput";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new status lacks a name.
    return "InternalError";
}

void GameServicesPlatform::SetSignIn(bool silentSucceeds, bool manualSucceeds) {
    S().silentOk = silentSucceeds;
    S().manualOk = manualSucceeds;
}
void GameServicesPlatform::SetLocalUser(UserProfile user) { S().local = std::move(user); }
void GameServicesPlatform::AddPlayer(UserProfile user) { S().players.push_back(std::move(user)); }
void GameServicesPlatform::SetScore(const std::string& board, Span span, const std::string& userId, std::int64_t value) {
    S().scores[{board, int(span)}][userId] = value;
}
void GameServicesPlatform::SetScoresStatus(GamesStatus status) { S().scoresStatus = status; }
int GameServicesPlatform::ManualSignInAttempts() { return S().manualAttempts; }
void GameServicesPlatform::Activate() {}

void GameServicesPlatform::Authenticate(bool manual, std::function<void(bool)> done) {
    if (manual) ++S().manualAttempts;
    // Fixed before queueing, so a SetSignIn made while the answer waits affects only later
    // attempts.
    bool ok = manual ? S().manualOk : S().silentOk;
    Later([done = std::move(done), ok] { done(ok); });
}

// The reference points into the shared state, so SetLocalUser and Reset change what a holder sees;
// copy it to keep the old profile.
const UserProfile& GameServicesPlatform::LocalUser() { return S().local; }

void GameServicesPlatform::ReportScore(const std::string& board, std::int64_t score, std::function<void(bool)> done) {
    ReadStoredScores();
    // The numbers are the Span values, so one report counts for daily, weekly and all time. Each
    // keeps its own best: a report of 60 lifts a daily 40 to 60 but leaves an all-time 90 alone.
    for (int span : {1, 2, 3}) {
        auto& v = S().scores[{board, span}][S().local.id];
        v = std::max(v, score);
    }
    StoreScores();
    Later([done = std::move(done)] { done(true); });
}

void GameServicesPlatform::LoadScores(
    const std::string& board, Span span, int count,
    std::function<void(GamesStatus, std::vector<LeaderboardScore>, std::optional<LeaderboardScore>)> done) {
    ReadStoredScores();
    std::vector<LeaderboardScore> all;
    for (const auto& [user, value] : S().scores[{board, int(span)}]) all.push_back({user, 0, value});
    // Equal values keep the map's order, by user id, and still get successive ranks: 50, 50, 30
    // become ranks 1, 2, 3.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.value > b.value; });
    std::optional<LeaderboardScore> local;
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i].rank = int(i) + 1;
        if (all[i].userId == S().local.id) local = all[i];
    }
    // Cut only after ranking, so the local entry survives outside the top: with count 2 and the
    // local player third, the list has two entries and local has rank 3. A negative count means no
    // limit.
    if (count >= 0 && all.size() > std::size_t(count)) all.resize(count);
    auto status = S().scoresStatus;
    Later([done = std::move(done), status, all, local] { done(status, all, local); });
}

// Results follow the order of ids, and an unknown id adds nothing, so the list can be shorter than
// the request; match by id, not by position. The local profile wins over an added player with the
// same id.
void GameServicesPlatform::LoadUsers(const std::vector<std::string>& ids,
                                     std::function<void(std::vector<UserProfile>)> done) {
    std::vector<UserProfile> out;
    for (const auto& id : ids) {
        if (id == S().local.id) {
            out.push_back(S().local);
            continue;
        }
        for (const auto& p : S().players)
            if (p.id == id) out.push_back(p);
    }
    Later([done = std::move(done), out] { done(out); });
}

void GameServicesPlatform::ShowCompareProfile(const std::string& userId) { S().profilesShown.push_back(userId); }
std::vector<std::string> GameServicesPlatform::ProfilesShown() { return S().profilesShown; }

void GameServicesPlatform::OpenSavedGame(const std::string& name, std::function<void(GamesStatus)> done) {
    auto status = ValidName(name) ? TakeFailure().value_or(GamesStatus::Success) : GamesStatus::BadInput;
    Later([done = std::move(done), status] { done(status); });
}

void GameServicesPlatform::ReadSavedGame(const std::string& name, std::function<void(GamesStatus, std::string)> done) {
    auto status = ValidName(name) ? TakeFailure().value_or(GamesStatus::Success) : GamesStatus::BadInput;
    std::string bytes;
    // A file that cannot be opened yields empty bytes with Success, so a save never written reads
    // as an empty one.
    if (status == GamesStatus::Success) {
        std::ifstream in(CloudFile(name), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    Later([done = std::move(done), status, bytes] { done(status, bytes); });
}

void GameServicesPlatform::CommitSavedGame(const std::string& name, const std::string&, const std::string& bytes,
                                           std::function<void(GamesStatus)> done) {
    auto status = ValidName(name) ? TakeFailure().value_or(GamesStatus::Success) : GamesStatus::BadInput;
    if (status == GamesStatus::Success) {
        // The write makes the cloud's folder when it is missing.
        if (!engine::FileStore::WriteAtomic(CloudFile(name), bytes)) status = GamesStatus::InternalError;
    }
    Later([done = std::move(done), status] { done(status); });
}

void GameServicesPlatform::FailNextSavedGameStep(GamesStatus status) { S().savedGameFailure = status; }
void GameServicesPlatform::Reset() { S() = State{}; }

} // namespace platform
