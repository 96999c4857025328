/*
 * Plays two ad networks offline: loads and shows succeed or fail as the AdScript queues dictate,
 * after delays run by a DelayedWorker. The primary network reports through callbacks given with
 * the load and runs them on its worker thread, with its state behind a mutex. The secondary one
 * reports through a single listener on the main thread; its worker just waits and forwards, so its
 * state has no lock. In both, a load must finish before Show finds an ad. A presenter, if set,
 * plays the ads that are not banners and decides how they end.
 */
#include "platform/ads/AdsSimulation.h"

#include <memory>

#include "engine/base/MainThreadQueue.h"

namespace platform {

namespace {
std::mutex presenterMutex;
AdPresenter presenter;

// Returns a copy, so the presenter is called without the lock held and may itself lead to
// SetAdPresenter.
AdPresenter Presenter() {
    std::lock_guard lock(presenterMutex);
    return presenter;
}
} // namespace

void SetAdPresenter(AdPresenter p) {
    std::lock_guard lock(presenterMutex);
    presenter = std::move(p);
}

void AdScript::ScriptLoad(AdKind kind, bool succeeds) {
    std::lock_guard lock(mutex_);
    loads_[kind].push_back(succeeds);
}

void AdScript::ScriptShow(AdKind kind, ShowOutcome outcome) {
    std::lock_guard lock(mutex_);
    shows_[kind].push_back(outcome);
}

bool AdScript::NextLoad(AdKind kind) {
    std::lock_guard lock(mutex_);
    auto& q = loads_[kind];
    // Scripted results are used in order, one per load: with false, then true queued, the first
    // load fails and the second succeeds. An empty queue means success, so the normal case needs
    // no script.
    if (q.empty()) return true;
    bool ok = q.front();
    q.pop_front();
    return ok;
}

ShowOutcome AdScript::NextShow(AdKind kind) {
    std::lock_guard lock(mutex_);
    auto& q = shows_[kind];
    if (q.empty()) return ShowOutcome::Completed;
    auto outcome = q.front();
    q.pop_front();
    return outcome;
}

void AdScript::Clear() {
    std::lock_guard lock(mutex_);
    loads_.clear();
    shows_.clear();
}

DelayedWorker::~DelayedWorker() { Stop(); }

void DelayedWorker::Post(std::chrono::milliseconds delay, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    // The thread starts with the first job, and again with the first job after Stop, which leaves
    // it unjoinable.
    if (!thread_.joinable()) {
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    jobs_.emplace(std::chrono::steady_clock::now() + delay, std::move(job));
    // Run and WaitIdle wait on the same condition, so notify_one could wake the wrong one. Run
    // also needs waking when the new job is due before the one it is sleeping for.
    wake_.notify_all();
}

void DelayedWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    // busy_ covers the time when a job has left jobs_ but is still running. Jobs not yet due count
    // too, so this waits out their delays. Called from a job, it would wait for itself forever.
    wake_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DelayedWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Jobs still queued are dropped; one that is already running is allowed to finish.
        jobs_.clear();
        wake_.notify_all();
    }
    // Joined after the lock is released, because Run needs the mutex to leave its loop. A job must
    // not call Stop, as a thread cannot join itself.
    if (thread_.joinable()) thread_.join();
}

void DelayedWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            // A wake leads back to the checks at the top of the loop, so a spurious one does no
            // harm.
            wake_.wait(lock);
            continue;
        }
        // Copied, since the wait gives up the lock and jobs_ may change meanwhile.
        auto due = jobs_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        // The job is taken out of jobs_ before unlocking and runs unlocked, so it can post further
        // jobs without deadlock.
        auto job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        busy_ = true;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}

namespace {

struct PrimaryState {
    std::mutex mutex;
    std::chrono::milliseconds delay{200};
    AdScript script;
    std::map<AdKind, PrimaryAdsSdk::Callbacks> loaded;
    std::vector<PrimaryAdsSdk::Request> requests;
    // For both flags, -1 means not told yet; the setters store 0 or 1.
    int consent = -1;
    int ageRestricted = -1;
    bool bannerVisible = false;
    // Declared last so that it is destroyed first: its destructor joins the thread while the
    // fields above still exist.
    DelayedWorker worker;
};

PrimaryState& Primary() {
    static PrimaryState state;
    return state;
}

} // namespace

void PrimaryAdsSdk::SetLoadDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(Primary().mutex);
    Primary().delay = delay;
}

AdScript& PrimaryAdsSdk::Script() { return Primary().script; }

void PrimaryAdsSdk::SetConsent(bool consented) {
    std::lock_guard lock(Primary().mutex);
    Primary().consent = consented ? 1 : 0;
}

void PrimaryAdsSdk::SetAgeRestricted(bool restricted) {
    std::lock_guard lock(Primary().mutex);
    Primary().ageRestricted = restricted ? 1 : 0;
}

int PrimaryAdsSdk::Consent() {
    std::lock_guard lock(Primary().mutex);
    return Primary().consent;
}

int PrimaryAdsSdk::AgeRestricted() {
    std::lock_guard lock(Primary().mutex);
    return Primary().ageRestricted;
}

void PrimaryAdsSdk::Load(AdKind kind, const Request& request, Callbacks callbacks) {
    auto& s = Primary();
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(s.mutex);
        s.requests.push_back(request);
        // The old ad is given up at once, so a Show that runs before the new load finishes finds
        // nothing and ends without a callback.
        s.loaded.erase(kind);
        delay = s.delay;
    }
    s.worker.Post(delay, [kind, callbacks = std::move(callbacks)]() mutable {
        auto& st = Primary();
        // The script is asked when the delay ends, not when Load is called, so results go to loads
        // in the order they complete.
        if (st.script.NextLoad(kind)) {
            {
                std::lock_guard lock(st.mutex);
                st.loaded[kind] = callbacks;
            }
            // Called without the mutex, so the callback may call Load or Show.
            if (callbacks.onLoaded) callbacks.onLoaded();
        } else if (callbacks.onFailedToLoad) {
            callbacks.onFailedToLoad("No fill");
        }
    });
}

void PrimaryAdsSdk::Show(AdKind kind) {
    auto& s = Primary();
    // Goes through the worker even with no delay, so the callbacks run on its thread and not
    // inside this call.
    s.worker.Post(std::chrono::milliseconds(0), [kind] {
        auto& st = Primary();
        Callbacks callbacks;
        {
            std::lock_guard lock(st.mutex);
            auto it = st.loaded.find(kind);
            if (it == st.loaded.end()) return;
            callbacks = it->second;
            // Removed before the outcome is known, so a failed show uses up the ad too. A banner
            // stays and can be shown again.
            if (kind != AdKind::Banner) st.loaded.erase(it);
        }
        auto outcome = st.script.NextShow(kind);
        if (outcome == ShowOutcome::Failed) {
            if (callbacks.onFailedToShow) callbacks.onFailedToShow("Ad failed to show");
            return;
        }
        if (callbacks.onShown) callbacks.onShown();
        auto finish = [kind, callbacks](ShowOutcome how) {
            // The reward comes before the dismissal and needs a completed rewarded ad; other
            // endings report the dismissal alone.
            if (kind == AdKind::Rewarded && how == ShowOutcome::Completed && callbacks.onRewarded)
                callbacks.onRewarded("coins", 1);
            if (callbacks.onDismissed) callbacks.onDismissed();
        };
        // Failed has been handled above; from here the presenter's own answer replaces the
        // scripted outcome. The worker can be idle while the ad is on screen, so WaitIdle does not
        // wait for it to end.
        if (auto present = Presenter(); present && kind != AdKind::Banner) {
            // Shown on the main thread; the network's reports still come from its worker.
            engine::MainThreadQueue::Post([present, kind, finish] {
                present(kind, [finish](ShowOutcome how) {
                    Primary().worker.Post(std::chrono::milliseconds(0), [finish, how] { finish(how); });
                });
            });
            return;
        }
        finish(outcome);
    });
}

void PrimaryAdsSdk::ShowBanner() {
    std::lock_guard lock(Primary().mutex);
    Primary().bannerVisible = true;
}

void PrimaryAdsSdk::HideBanner() {
    std::lock_guard lock(Primary().mutex);
    Primary().bannerVisible = false;
}

bool PrimaryAdsSdk::BannerVisible() {
    std::lock_guard lock(Primary().mutex);
    return Primary().bannerVisible;
}

std::vector<PrimaryAdsSdk::Request> PrimaryAdsSdk::Requests() {
    std::lock_guard lock(Primary().mutex);
    return Primary().requests;
}

void PrimaryAdsSdk::WaitIdle() { Primary().worker.WaitIdle(); }

void PrimaryAdsSdk::Reset() {
    auto& s = Primary();
    // Stopped before the mutex is taken: a running job may need that mutex, and joining while
    // holding it would deadlock.
    s.worker.Stop();
    s.script.Clear();
    std::lock_guard lock(s.mutex);
    s.delay = std::chrono::milliseconds(200);
    s.loaded.clear();
    s.requests.clear();
    s.consent = -1;
    s.ageRestricted = -1;
    s.bannerVisible = false;
}

namespace {

// There is no mutex: the worker just hands jobs to the main-thread queue, so these fields belong
// to the main thread and the methods that use them must be called there.
struct SecondaryState {
    std::chrono::milliseconds delay{200};
    AdScript script;
    bool initialized = false;
    bool supported = true;
    SecondaryAdsSdk::Listener listener;
    std::map<std::string, std::string> metadata;
    std::map<std::string, AdKind> loaded;
    bool bannerVisible = false;
    int generation = 0;  // reports posted before a Reset are dropped
    DelayedWorker worker;
};

SecondaryState& Secondary() {
    static SecondaryState state;
    return state;
}

// Runs `job` on the main thread once `delay` has passed. A wait sleeps on the worker rather than
// being posted to the main thread anew each frame until it is due.
void Later(std::function<void()> job) {
    auto& s = Secondary();
    // The generation is captured now and compared when the job runs. A job sent under 0 is skipped
    // once Reset has made it 1, even if it was already in the main-thread queue, which stopping
    // the worker does not empty.
    auto run = [generation = s.generation, job = std::move(job)]() mutable {
        if (generation == Secondary().generation) job();
    };
    // Without a delay the worker is skipped, but the job still goes through the main-thread queue.
    if (s.delay <= std::chrono::milliseconds::zero()) return engine::MainThreadQueue::Post(std::move(run));
    s.worker.Post(s.delay, [run = std::move(run)]() mutable { engine::MainThreadQueue::Post(std::move(run)); });
}

} // namespace

void SecondaryAdsSdk::SetLoadDelay(std::chrono::milliseconds delay) { Secondary().delay = delay; }
AdScript& SecondaryAdsSdk::Script() { return Secondary().script; }
bool SecondaryAdsSdk::IsInitialized() { return Secondary().initialized; }
bool SecondaryAdsSdk::IsSupported() { return Secondary().supported; }
void SecondaryAdsSdk::SetSupported(bool supported) { Secondary().supported = supported; }

void SecondaryAdsSdk::Initialize(const std::string& gameId, bool, Listener listener) {
    auto& s = Secondary();
    // Replaced at once, so jobs already waiting report to the new listener.
    s.listener = std::move(listener);
    Later([gameId] {
        auto& st = Secondary();
        if (gameId.empty()) {
            if (st.listener.onInitializeFailed) st.listener.onInitializeFailed("INVALID_ARGUMENT", "Game id is empty");
            return;
        }
        st.initialized = true;
        if (st.listener.onInitialized) st.listener.onInitialized();
    });
}

void SecondaryAdsSdk::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
    // Category and key join into one map key: "privacy" and "consent" give "privacy.consent".
    Secondary().metadata[category + "." + key] = value;
}

std::string SecondaryAdsSdk::MetaData(const std::string& category, const std::string& key) {
    auto& m = Secondary().metadata;
    auto it = m.find(category + "." + key);
    return it == m.end() ? std::string() : it->second;
}

void SecondaryAdsSdk::Load(AdKind kind, const std::string& placement) {
    Later([kind, placement] {
        auto& st = Secondary();
        bool ok = st.script.NextLoad(kind);
        // Banners are reported but not recorded in loaded; ShowBanner and HideBanner handle their
        // visibility.
        if (kind == AdKind::Banner) {
            if (ok) {
                if (st.listener.onBannerLoaded) st.listener.onBannerLoaded(placement);
            } else if (st.listener.onBannerError) {
                st.listener.onBannerError(placement, "No fill");
            }
            return;
        }
        if (ok) {
            st.loaded[placement] = kind;
            if (st.listener.onLoaded) st.listener.onLoaded(placement);
        } else if (st.listener.onFailedToLoad) {
            st.listener.onFailedToLoad(placement, "NO_FILL", "No fill");
        }
    });
}

void SecondaryAdsSdk::Show(AdKind kind, const std::string& placement) {
    // Unlike the primary network's Show, this one waits for the configured delay too, 200 ms by
    // default.
    Later([kind, placement] {
        auto& st = Secondary();
        auto it = st.loaded.find(placement);
        if (it == st.loaded.end()) {
            if (st.listener.onShowFailed) st.listener.onShowFailed(placement, "NOT_READY", "Placement not ready");
            return;
        }
        // Used up before the script is asked, so a failed show needs a new load.
        st.loaded.erase(it);
        auto outcome = st.script.NextShow(kind);
        if (outcome == ShowOutcome::Failed) {
            if (st.listener.onShowFailed) st.listener.onShowFailed(placement, "INTERNAL_ERROR", "Show failed");
            return;
        }
        if (st.listener.onShowStart) st.listener.onShowStart(placement);
        if (auto present = Presenter(); present && kind != AdKind::Banner) {
            // Later guards just the start of the show; the presenter may answer much later, so the
            // generation is checked again then.
            const auto generation = st.generation;
            present(kind, [placement, generation](ShowOutcome how) {
                auto& now = Secondary();
                if (now.generation != generation) return;  // the network was reset meanwhile
                if (now.listener.onShowComplete) now.listener.onShowComplete(placement, how == ShowOutcome::Completed);
            });
            return;
        }
        if (st.listener.onShowComplete) st.listener.onShowComplete(placement, outcome == ShowOutcome::Completed);
    });
}

void SecondaryAdsSdk::SetBannerPosition(int) {}
void SecondaryAdsSdk::ShowBanner(const std::string&) { Secondary().bannerVisible = true; }
void SecondaryAdsSdk::HideBanner() { Secondary().bannerVisible = false; }
bool SecondaryAdsSdk::BannerVisible() { return Secondary().bannerVisible; }

void SecondaryAdsSdk::Reset() {
    auto& s = Secondary();
    s.worker.Stop();
    s.delay = std::chrono::milliseconds(200);
    s.script.Clear();
    s.initialized = false;
    s.supported = true;
    s.listener = {};
    s.metadata.clear();
    s.loaded.clear();
    s.bannerVisible = false;
    // Counted up rather than set back to 0, or jobs from before the reset could match again.
    ++s.generation;
}

} // namespace platform
