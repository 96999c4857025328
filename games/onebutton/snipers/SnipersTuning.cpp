/*
 * Works out the damage and voice of a hit and a bot's row, bearing, hold time and angle gap, in
 * functions that keep no state between calls.
 */
#include "games/onebutton/snipers/SnipersTuning.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace Quorrel::Frolix::Games::Snipers {

using General::Common::SoundType;
using General::Enums::DifficultLabel;

int DamageAt(const DamageRule& rule, float distance) {
    if (distance <= rule.deadRadius) return rule.health;
    if (distance > rule.damageRadius) return 0;
    // With the default rule, 3.875 units is halfway between the radii: k is 0.5 and the damage
    // 0.75 * 50 = 37.5, rounded to 38. Just past deadRadius it drops from 100 to about 75. Equal
    // radii never reach this division.
    const float k = std::clamp(1 - (distance - rule.deadRadius) / (rule.damageRadius - rule.deadRadius), 0.f, 1.f);
    const float damage = rule.damageDownMultiplier * (k * float(rule.health));
    return int(std::nearbyint(damage));  // the default rounding: a half to the even neighbour
}

std::optional<SoundType> HitVoice(int healthLeft, bool ownBall, int damage) {
    if (healthLeft < 5) return SoundType::VoiceMayDay;
    if (ownBall) return SoundType::VoiceBeCareful;
    if (damage >= 25) return SoundType::StackCry;
    return std::nullopt;
}

DifficultData RowFor(const std::vector<DifficultData>& rows, Difficult difficult) {
    for (const auto& row : rows)
        if (row.difficult == difficult) return row;
    if (rows.empty()) {
        engine::Log::Errorf("Snipers has no bot rows; its bots wait for an exact aim");
        return DifficultData{difficult};
    }
    const DifficultData* fallback = &rows.front();
    for (const auto& row : rows)
        if (row.difficult == Difficult::Medium) fallback = &row;
    engine::Log::Errorf("Snipers has no bot row for {}; its bots use the {} row", DifficultLabel(difficult),
                        DifficultLabel(fallback->difficult));
    return *fallback;
}

float BearingTo(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    if (d.Length() <= 0.00001f) return -90;
    return std::atan2(d.y, d.x) * 180.f / float(M_PI) - 90;
}

float HoldTimeFor(float distance, engine::Vec2 range, float changeUpSpeed, float error) {
    const float span = range.y - range.x;
    const float r = span == 0 ? 0.f : std::clamp((distance - range.x) / span, 0.f, 1.f);
    // The 0.001 keeps the divisor above zero at a zero speed; the last clamp stops a negative
    // error from giving a negative hold.
    return std::clamp(r / (changeUpSpeed + 0.001f) + error, 0.f, 1.f);
}

float AngleGap(float angle, float target) {
    // fmod stays within 360 either way, so one correction is enough: from 170 to -170 gives -340,
    // then 20.
    float d = std::fmod(target - angle, 360.f);
    if (d <= -180) d += 360;
    else if (d > 180) d -= 360;
    return d;
}

} // namespace Quorrel::Frolix::Games::Snipers
