#pragma once
// Easing functions: progress t in [0, 1] to eased progress. Every ease maps 0 to 0 and 1 to 1
// (the flash eases with an even flash count end back at 0, as asked). Designer data names eases
// by their enum names ("OutBack"); EaseFromName reads them.
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

class Curve;

// The numbers are stable: data may store them.
enum class Ease {
    Unset = 0,  // the tween's default (OutQuad for tweens, Linear for sequences)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // Flashes between start and end; the overshoot parameter is the flash count (default 1).
    Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr int EaseCount = int(Ease::InOutFlash) + 1;

// Optional shape parameters; NaN picks the ease's own default.
//   Back: overshoot (1.70158). Elastic: overshoot = amplitude (1), period (0.3, InOut 0.45).
//   Flash: overshoot = number of flashes (1); an even count ends at 0.
struct EaseParams {
    float overshoot = std::numeric_limits<float>::quiet_NaN();
    float period = std::numeric_limits<float>::quiet_NaN();
};

// t is clamped to [0, 1]. Unset evaluates as Linear.
float EvaluateEase(Ease ease, float t, EaseParams params = {});

// A curve as an ease: t is mapped onto the curve's key span (or [0, 1] with fewer than two keys).
float EvaluateEase(const Curve& curve, float t);

const char* EaseName(Ease ease);
// Case-insensitive enum name ("OutBack", "outback"); unknown names give nullopt.
std::optional<Ease> EaseFromName(std::string_view name);
// Stored number to ease; out of range gives nullopt.
std::optional<Ease> EaseFromIndex(int index);

} // namespace engine
