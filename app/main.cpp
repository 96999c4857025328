/*
 * Turns the command line into options, then carries them through preparation, setup, one run and
 * shutdown to an exit code.
 */
#include <cstdio>

#include "app/App.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    auto parsed = app::ParseFlags(argc - 1, argv + 1);
    if (parsed.ShouldExit()) {
        std::fputs(parsed.message.c_str(), parsed.ExitCode() == 0 ? stdout : stderr);
        if (!parsed.message.empty() && parsed.message.back() != '\n') std::fputc('\n', parsed.ExitCode() == 0 ? stdout : stderr);
        return parsed.ExitCode();
    }
    auto options = parsed.options;
    // Zero counts as finished too and becomes the exit code; only a negative result goes on to
    // Setup.
    if (int done = app::PrepareGame(options); done >= 0) return done;
    if (!app::Setup(options)) return 1;
    int code = options.headless ? app::RunHeadless(options) : app::RunWindow(options);
    app::Shutdown();
    return app::ReportFailedSaves(options, code);
}
