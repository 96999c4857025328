#pragma once
// The engine log: levels, to stderr and (once a data folder is known) to a file in it.
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    static void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }

    template <class... A> static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    // Lines below this level are dropped from stderr (the file keeps Info and up).
    static void SetStderrLevel(LogLevel level);
    // Opens (appends to) the log file; an empty path closes it.
    static void SetFile(const std::string& path);
    // Tests watch the log through a sink; returns an id for RemoveSink.
    static int AddSink(std::function<void(LogLevel, std::string_view)> sink);
    static void RemoveSink(int id);
    // Counts of lines written per level since start or the last ResetCounts (tests assert "no error logged").
    static int Count(LogLevel level);
    static void ResetCounts();
};

const char* LogLevelName(LogLevel level);

} // namespace engine
