#pragma once
// Opens a web address in the desktop's browser. Only http and https addresses are opened; in
// window mode through `xdg-open`, started directly (no shell reads the address); a headless
// run only logs. Anything else is refused with a logged error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for an http or https address with a host and no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// False when refused or when the opener could not be started.
bool OpenURL(std::string_view url);

class UrlOpener {
public:
    // Starts a program with these arguments (argv[0] first); true when it started. Tests
    // replace it; the default spawns the program without a shell.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);  // empty: back to the default
    // Forces window or headless behaviour; by default window mode is a canvas that is not headless.
    static void SetWindowMode(bool window);
    static void ResetWindowMode();
    static bool SpawnDetached(const std::vector<std::string>& argv);
};

} // namespace engine
