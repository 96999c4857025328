// The built `frolix` as a whole process: every registered minigame played headless by four hard
// bots for a few seeds, launch included, against the median wall time of a headless `--boot`.
// "extra" is what a match costs beyond that launch and its simulated seconds at 3,000 per wall
// second; a frame loop with no hidden cost per run keeps it near zero.
//   bench_whole_process [--seeds N] [--boots N] [--exe PATH]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    // Stays -1 when the pipe or the spawn fails, so callers see a run that never started as a
    // failure too.
    int exitCode = -1;
    std::string out;
    double wallSeconds = 0;
};

// Runs the executable with these arguments, its stdout kept, its stderr dropped.
Run Spawn(const std::string& exe, const std::vector<std::string>& args) {
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child, in the order added: its stdout becomes the pipe's write end,
    // then its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn wants an array of char pointers closed by a null. The pointers refer to the
    // strings of exe and args, which outlive the call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading, or read would never report the end of
    // the output and the loop would hang.
    close(pipeFds[1]);
    if (spawned == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) run.out.append(buf, std::size_t(n));
        int status = 0;
        // Waiting comes after the output is read to its end; the other way round, a child that
        // filled the pipe would block while the parent waited for it.
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status of its own and is reported as -1.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(pipeFds[0]);
    // The time covers the spawn, the whole life of the child and the reading of its output.
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

// Takes a copy, so the caller's order is kept. An even count gives the upper middle value: 1, 2,
// 3, 4 gives 3. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "simSeconds" of the result line.
std::optional<double> SimSeconds(const std::string& line) {
    // The match is on the exact text, with no space allowed after the colon.
    const std::string key = "\"simSeconds\":";
    auto at = line.find(key);
    if (at == std::string::npos) return std::nullopt;
    // strtod stops at the first character that is not part of a number, so "simSeconds":312.5,
    // gives 312.5 without cutting the line first.
    return std::strtod(line.c_str() + at + key.size(), nullptr);
}

} // namespace

int main(int argc, char** argv) {
    std::string exe = FROLIX_EXE;
    int seeds = 3, boots = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        // atoi gives 0 for text that is no number, and max raises that to 1, so there is at least
        // one seed; boots are held the same way.
        if (flag == "--seeds") seeds = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--boots") boots = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--exe") exe = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown flag %s\n", argv[i]);
            return 2;
        }
    }

    std::vector<double> bootWalls;
    // The boots come first because the budget of each match is built on their median; one failed
    // boot ends the program.
    for (int i = 0; i < boots; ++i) {
        Run boot = Spawn(exe, {"--headless", "--boot"});
        if (boot.exitCode != 0) {
            std::fprintf(stderr, "%s --headless --boot failed (exit %d)\n", exe.c_str(), boot.exitCode);
            return 1;
        }
        bootWalls.push_back(boot.wallSeconds);
    }
    const double bootMedian = Median(bootWalls);
    std::printf("boot: median %.1f ms wall over %d runs\n", bootMedian * 1000, boots);

    Run list = Spawn(exe, {"--list-levels"});
    std::vector<std::string> ids;
    std::istringstream lines(list.out);
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) ids.push_back(id);

    std::printf("%-14s %9s %9s %13s %9s %9s\n", "level", "sim s", "wall ms", "sim s/wall s", "budget ms", "extra ms");
    int failures = 0;
    for (const auto& id : ids) {
        std::vector<double> walls, sims, rates, extras;
        for (int seed = 1; seed <= seeds; ++seed) {
            Run match = Spawn(exe, {"--headless", "--level", id, "--players", "4", "--difficulty", "hard", "--seed",
                                    std::to_string(seed), "--skip-after", "5", "--max-seconds", "2400"});
            auto sim = SimSeconds(match.out);
            // A match counts only with exit code 0 and a simSeconds in its output. A failed one is
            // left out of the medians, but still makes the final exit code 1.
            if (match.exitCode != 0 || !sim) {
                std::fprintf(stderr, "%s seed %d failed (exit %d)\n", id.c_str(), seed, match.exitCode);
                ++failures;
                continue;
            }
            walls.push_back(match.wallSeconds);
            sims.push_back(*sim);
            rates.push_back(*sim / match.wallSeconds);
            // With a boot median of 0.2 s and 600 simulated seconds the budget is 0.2 + 600 / 3000
            // = 0.4 s; a match that took 0.45 s has 50 ms extra. A negative figure means it was
            // faster than the budget.
            extras.push_back(match.wallSeconds - (bootMedian + *sim / 3000.0));
        }
        // A level whose seeds all failed gets no row.
        if (walls.empty()) continue;
        const double sim = Median(sims);
        // Each column is a median of its own, so the extra shown need not equal the wall column
        // less the budget column.
        std::printf("%-14s %9.1f %9.1f %13.0f %9.1f %9.1f\n", id.c_str(), sim, Median(walls) * 1000, Median(rates),
                    (bootMedian + sim / 3000.0) * 1000, Median(extras) * 1000);
    }
    return failures == 0 ? 0 : 1;
}
