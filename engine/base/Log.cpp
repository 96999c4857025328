/*
 * Sends each message to stderr, the log file and the registered sinks, in that order and under one
 * mutex, so lines from different threads do not mix. The counts per level are atomic and need no
 * lock.
 */
#include "engine/base/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    LogLevel stderrLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    // Ordered by id, so sinks run in the order they were added.
    std::map<int, std::function<void(LogLevel, std::string_view)>> sinks;
    int nextSink = 1;
    // Indexed by the value of LogLevel, 0 to 3; a new level needs a larger array.
    std::array<std::atomic<int>, 4> counts{};
};
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Counted before any filter, so Count includes lines that stderr drops.
    s.counts[static_cast<int>(level)]++;
    std::lock_guard lock(s.mutex);
    if (level >= s.stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(message.size()), message.data());
    if (s.file && level >= LogLevel::Info) {
        std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), int(message.size()), message.data());
        // Flushed after each line, so the last messages survive a crash.
        std::fflush(s.file);
    }
    // Sinks run with the mutex held, and it is not recursive: a sink must not log, nor add or
    // remove sinks.
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

int Log::AddSink(std::function<void(LogLevel, std::string_view)> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

int Log::Count(LogLevel level) { return State().counts[static_cast<int>(level)].load(); }

void Log::ResetCounts() {
    for (auto& c : State().counts) c = 0;
}

} // namespace engine
