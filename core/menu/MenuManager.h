#pragma once
// The home scene's backdrop: a row of distinct characters that a timeline animates. Reports
// ready once the avatars are placed and bound; the launch and the way home wait for that.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/avatar/Animator.h"
#include "core/menu/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::Menu {

class MenuManager : public Framework::Singleton<MenuManager> {
public:
    // Designer-set.
    std::vector<engine::Ref<engine::GameObject>> backgrounds;
    engine::Ref<PlayableDirector> playableDirector;
    std::vector<engine::Ref<engine::Transform>> characterPoints;

    bool IsReady() const { return _isReady; }
    // Character ids placed, in point order.
    const std::vector<std::string>& Placed() const { return _placed; }

    void Start() override;
    void SetActive(bool active);

private:
    engine::Routine Fill();

    bool _isReady = false;
    std::vector<std::string> _placed;
};

} // namespace Quorrel::Frolix::Menu
