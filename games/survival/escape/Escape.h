#pragma once
// Escape: a harvester drives right through an endless field and every character must keep
// ahead of it; one it touches is out. The strips of the field are laid ahead of the camera,
// each with bales in the way, more on later strips. The last seats standing win; a time game
// with the plain skip.
#include <functional>

#include "core/Pool.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/escape/EscapeField.h"
#include "games/survival/escape/Escaper.h"
#include "games/survival/escape/EscaperAI.h"
#include "games/survival/escape/Harvester.h"

namespace Quorrel::Frolix::Games::Escape {

struct EscapePlayer : Arena::ArenaSeat<Escaper, EscaperAI> {
    using ArenaSeat::ArenaSeat;
};

class Escape : public Survival::SurvivalLevel<EscapePlayer> {
public:
    using Template = std::function<engine::GameObject*(engine::Transform*)>;
    // The tier of the strips shown so far.
    static int TierOf(int lineCount);

    // Designer-set.
    engine::Ref<Harvester> harvester;
    Template line;  // strip template
    engine::Ref<engine::Transform> lineParent;
    int lineCount = 5;
    float lineSize = 10.24f;
    Template hay;  // bale template
    engine::Ref<engine::Transform> hayParent;
    int hayCount = 100;
    float camSpeed = 5;
    engine::Vec3 camOffset{};  // the camera's place relative to the harvester

    int CurrentDifficult() const { return _difficult; }
    int LinesShown() const { return _lineCount; }
    float ActiveLine() const { return _activeLine; }
    const General::Common::Pool<Line>& Lines() const { return _lines; }
    const General::Common::Pool<Hay>& Hays() const { return _hays; }

    Line* GetLine() { return _lines.Get(); }
    Hay* GetHay() { return _hays.Get(); }
    // The smallest x of the characters still in; -1 when none is.
    float MinPlayerDistance() const;

    void LateUpdate() override { CameraUpdate(engine::Time::deltaTime()); }

protected:
    void BuildPools() override;
    void BuildArena() override { SetStartLine(); }
    void UpdateAlways(float /*dt*/) override { ProcessLines(); }
    void StepMovers(float dt) override {
        if (auto* h = harvester.Get()) h->OnUpdate(dt);
    }
    void OnSkip() override {
        if (auto* h = harvester.Get()) h->Stop();
    }

private:
    void SetStartLine();
    void ProcessLines();
    void CameraUpdate(float dt);

    General::Common::Pool<Line> _lines;
    General::Common::Pool<Hay> _hays;
    float _activeLine = 0;
    int _lineCount = 0;
    int _difficult = 0;
};

} // namespace Quorrel::Frolix::Games::Escape
