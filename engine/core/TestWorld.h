#pragma once
// A new world for each test: scenes, objects, routines, time, the shared random generator,
// preferences, the clock, and a fresh temporary data folder.
#include <filesystem>
#include <string>

namespace engine {

class TestWorld {
public:
    // Resets everything and points the data folder at a new empty temporary folder.
    static void Begin();
    // Resets again and removes that folder.
    static void End();
    static const std::filesystem::path& DataDir();
};

} // namespace engine
