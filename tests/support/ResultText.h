#pragma once
// Reading the result texts of the minigames back in tests.
#include <cstdio>
#include <string>

namespace Quorrel::Frolix::Testing {

// "mm:ss.ff" back to seconds; -1 when the text is not one.
inline double ResultSeconds(const std::string& text) {
    int minutes = 0, seconds = 0, hundredths = 0;
    if (std::sscanf(text.c_str(), "%d:%d.%d", &minutes, &seconds, &hundredths) != 3) return -1;
    return minutes * 60 + seconds + hundredths / 100.0;
}

} // namespace Quorrel::Frolix::Testing
