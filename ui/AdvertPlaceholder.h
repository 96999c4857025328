#pragma once
// What the window shows for a full-screen advert of the simulated networks: a dark sheet over
// everything with a count-down. It can be closed after a moment; closed early it ends as
// skipped, so a rewarded advert grants only when watched to the end.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "platform/ads/AdsSimulation.h"

namespace Quorrel::Frolix::UI {

class AdvertPlaceholder : public engine::Behaviour {
public:
    // Designer-set.
    float duration = 5;    // seconds of the whole advert
    float closeAfter = 2;  // seconds before the close button appears

    // The presenter the app hands to the simulated networks in window mode.
    static void Present(platform::AdKind kind, std::function<void(platform::ShowOutcome)> done);
    // The advert on screen, or null.
    static AdvertPlaceholder* Showing();

    void Update() override;
    void OnDestroy() override;
    // The close button.
    void Close();
    float Elapsed() const { return _elapsed; }

private:
    void Finish(platform::ShowOutcome how);

    std::function<void(platform::ShowOutcome)> _done;
    engine::Ref<engine::ui::Text> _countdown;
    engine::Ref<engine::GameObject> _closeButton;
    float _elapsed = 0;
};

} // namespace Quorrel::Frolix::UI
