#pragma once
// The `frolix` runtime: set-up shared by the window and the headless runner, and both loops.
#include <functional>
#include <string>

#include "app/flags/Flags.h"

namespace app {

// What a headless run reports and how it ends; later modes (boot, levels) fill it.
struct RunResult {
    int exitCode = 0;
    std::string json;  // one line printed to stdout, when not empty
};

// Sets up logging, the data and assets folders, the seed and SDL for these options.
// Returns false (with a message on stderr) when the run cannot start.
bool Setup(const AppOptions& options);
void Shutdown();
// Refuses the run before anything starts: `message` on stderr and, in the window, in a message
// box the player closes. Answers `code`.
int RefuseToStart(const AppOptions& options, const std::string& message, int code);
// A headless run whose saves failed ends with one line on stderr and exit 1; the window has
// logged each failure as it came and keeps `code`.
int ReportFailedSaves(const AppOptions& options, int code);

int RunWindow(const AppOptions& options);
int RunHeadless(const AppOptions& options);

// Builds the first scene; the game replaces the engine's test scene with its bootstrap.
void SetFirstScene(std::function<void()> loadFirstScene);

// A headless mode of the game (boot, a level run): drives the frames through `tick`, one frame
// of 1/60 s each, and reports. Chosen by RunHeadless when `wants(options)` holds.
struct HeadlessMode {
    std::function<bool(const AppOptions&)> wants;
    std::function<RunResult(const AppOptions&, const std::function<void()>& tick)> run;
};
void SetHeadlessMode(HeadlessMode mode);

} // namespace app
