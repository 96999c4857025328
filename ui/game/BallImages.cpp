/*
 * Shows a number by fading a row of icons in or out, one tween per icon; the order of the list
 * decides which icons count first.
 */
#include "ui/game/BallImages.h"

#include <algorithm>

#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::UI {

void BallImages::SetCount(int count, float duration) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        engine::ui::Image* image = images[i].Get();
        // An empty slot is skipped but still uses up its index.
        if (!image) continue;
        // A new count replaces a fade still under way.
        engine::Tween::KillAll(image);
        // With count 2, icons 0 and 1 go to alpha 1 and the rest to 0. The signed comparison makes
        // a negative count hide the whole row; a count above the size shows it all.
        const float alpha = int(i) < count ? 1.f : 0.f;
        engine::Tween::Fade(image, alpha, duration).SetUnscaled().Play();
    }
}

void BallImages::Reverse() { std::reverse(images.begin(), images.end()); }

} // namespace Quorrel::Frolix::UI
