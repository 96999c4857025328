/*
 * Checks a web address and hands it to the desktop's opener as a separate process. OpenURL
 * validates first, then stops with a log line when not in window mode, and otherwise calls the
 * installed launcher or SpawnDetached. The launcher and the window mode override are file-wide
 * state, so a value set once lasts until it is replaced or reset.
 */
#include "engine/render/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"

extern char** environ;

namespace engine {
namespace {
UrlOpener::Launcher g_launcher;
std::optional<bool> g_windowMode;

// The prefix must be lower case, since only `s` is lowered. The cast matters because tolower is
// undefined for negative char values.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// A forced mode wins over the canvas; having no canvas counts as headless.
bool IsWindowMode() {
    if (g_windowMode) return *g_windowMode;
    const Canvas2D* c = Graphics::canvas();
    return c && !c->IsHeadless();
}
} // namespace

bool IsOpenableUrl(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const std::size_t hostEnd = url.find_first_of("/?#", rest);
    const std::string_view host = url.substr(rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Errorf("OpenURL: refused \"{}\": only http and https addresses are opened", url);
        return false;
    }
    if (!IsWindowMode()) {
        Log::Infof("OpenURL: {} (headless, not opened)", url);
        // Headless counts as success, so callers see false only for a refusal or a failed start.
        return true;
    }
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool started = g_launcher ? g_launcher(argv) : UrlOpener::SpawnDetached(argv);
    if (!started) Log::Errorf("OpenURL: could not start xdg-open for {}", url);
    else Log::Infof("OpenURL: {}", url);
    return started;
}

void UrlOpener::SetLauncher(Launcher launcher) { g_launcher = std::move(launcher); }
void UrlOpener::SetWindowMode(bool window) { g_windowMode = window; }
void UrlOpener::ResetWindowMode() { g_windowMode.reset(); }

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // These pointers borrow the strings in `argv`, which outlives the spawn call; the list must
    // end in a null pointer.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up on PATH and returns the error number itself, hence strerror(rc) and not
    // errno.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::Errorf("Could not start {}: {}", argv[0], std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends, so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is retried on EINTR.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace engine
