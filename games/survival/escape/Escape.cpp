/*
 * Lays the strips of the field ahead of the camera and hides those left behind. _activeLine is the
 * x of the last strip laid: SetStartLine puts it left of the view, and ProcessLines moves it right
 * one strip at a time. The number of strips laid sets the tier, which a strip reads back from the
 * level when it is shown. CameraUpdate pulls the rig after the harvester, and that in turn calls
 * for new strips.
 */
#include "games/survival/escape/Escape.h"

#include <algorithm>

#include "core/camera/CameraFollow.h"
#include "engine/base/Rounding.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Escape {

int Escape::TierOf(int lineCount) {
    if (lineCount < 3) return 0;
    if (lineCount < 5) return 1;
    if (lineCount < 10) return 2;
    if (lineCount < 20) return 3;
    return 4;
}

void Escape::BuildPools() {
    SurvivalLevel::BuildPools();
    engine::Ref<Escape> self(this);
    _lines = General::Common::Pool<Line>(
        General::Common::MakeFromTemplate<Line>(line, lineParent, [self](Line& l) { l.level = self; }));
    _lines.Fill(lineCount);
    _hays = General::Common::Pool<Hay>(General::Common::MakeFromTemplate<Hay>(hay, hayParent));
    _hays.Fill(hayCount);
}

float Escape::MinPlayerDistance() const {
    bool any = false;
    float least = 0;
    for (const auto& seat : _players) {
        const Escaper* e = seat.Pawn();
        if (seat.dead || !e) continue;
        const float x = e->Body()->position().x;
        least = any ? std::min(least, x) : x;
        any = true;
    }
    return any ? least : -1;
}

void Escape::SetStartLine() {
    const auto* rig = Framework::CameraFollow::Existing();
    const float c = rig && rig->Body() ? rig->Body()->position().x : 0;
    const float w = rig ? rig->SizeWidth() : 0;
    _activeLine = c - w - lineSize;
}

void Escape::ProcessLines() {
    const auto* rig = Framework::CameraFollow::Existing();
    if (!rig || !rig->Body() || lineSize <= 0) return;
    const float c = rig->Body()->position().x;
    const float w = rig->SizeWidth();
    if (c + w < _activeLine) return;
    _lines.ForEach([&](Line& l) {
        const engine::Transform* b = l.body ? l.body.Get() : &l.transform();
        if (l.IsActive() && b->position().x < c - w - lineSize) l.Hide();
    });
    // With _activeLine at -19.24, c at 0, w at 9 and strips of 10.24, 38.48 / 10.24 rounds to 4
    // strips, and the last one stands at 21.72.
    const int n = engine::Rounding::RoundToInt((c + w - _activeLine + lineSize) / lineSize);
    for (int i = 0; i < n; ++i) {
        _activeLine += lineSize;
        // Show reads the tier before the count below rises, so the third strip is still laid at
        // tier 0 and the fourth is the first at tier 1.
        if (Line* l = GetLine()) l->Show({_activeLine, 0});
        ++_lineCount;
        _difficult = TierOf(_lineCount);
    }
}

void Escape::CameraUpdate(float dt) {
    auto* rig = Framework::CameraFollow::Existing();
    auto* h = harvester.Get();
    if (!rig || !rig->Body() || !h) return;
    engine::Transform* cam = rig->Body();
    const engine::Transform* hb = h->body ? h->body.Get() : &h->transform();
    const engine::Vec3 target = hb->position() + camOffset;
    const engine::Vec3 at = cam->position();
    // The camera closes a share of the gap: speed 5 and a frame of 0.02 s make a tenth. The clamp
    // keeps a frame longer than 0.2 s from overshooting.
    cam->SetPosition(at + (target - at) * std::clamp(camSpeed * dt, 0.f, 1.f));
}

} // namespace Quorrel::Frolix::Games::Escape
