#pragma once
// The rows of the leaderboard list: the podium for the first three places, one row for every
// further place and an empty spacer where the account's answer has a gap. Player pictures
// arrive late, so every shown place polls its profile for one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"

namespace Quorrel::Frolix::UI::Screens {

// The account's player profile as the rows read it; `picture` is filled in when it arrives.
struct LeaderProfile {
    std::string id;
    std::string userName;
    std::shared_ptr<engine::Image> picture;
};

struct LeaderData {
    std::shared_ptr<LeaderProfile> profile;
    int rank = 0;             // 1 for the best
    std::int64_t score = 0;   // the account keeps 64 bits; so do we

    // "99999+" above 99999, else the rank.
    static std::string RankText(int rank);
    // Pictures of 4 pixels or less on a side are placeholders of the account, never shown.
    static bool IsUsablePicture(const engine::Image* picture);
};

// A profile icon: the account's picture once it has one, else the image's own sprite.
class ProfileIcon : public engine::ui::Image {
public:
    std::shared_ptr<engine::Image> picture;
    void Draw(const engine::ui::UIDrawContext& ctx) override;
};

// Polls a profile every 0.25 s until its picture is there, then shows it when it is usable.
engine::Routine PollPicture(std::shared_ptr<LeaderProfile> profile, engine::Ref<ProfileIcon> icon);

class LeaderTopRow : public engine::ui::RecycledRow {
public:
    struct LeaderInfo {
        engine::Ref<engine::GameObject> go;
        engine::Ref<ProfileIcon> iconImage;
        engine::Ref<engine::ui::Text> nickLabel;
        engine::Ref<engine::ui::Text> scoreLabel;
    };

    // Designer-set.
    LeaderInfo leaderInfo1St, leaderInfo2Nd, leaderInfo3Rd;
    std::string emptyProfileIcon = "icon/user";

    // A place without data is hidden.
    void SetData(const std::shared_ptr<LeaderData>& first, const std::shared_ptr<LeaderData>& second,
                 const std::shared_ptr<LeaderData>& third);
    void ClearImage();
    void WillRecycle();

    const std::shared_ptr<LeaderData>& Leader(int place) const;

private:
    std::shared_ptr<LeaderData> ApplyLeader(LeaderInfo& info, const std::shared_ptr<LeaderData>& data);
    void ApplyIcon(LeaderInfo& info, const std::shared_ptr<LeaderData>& data, engine::RoutineHandle& poll);

    std::shared_ptr<LeaderData> _leader1St, _leader2Nd, _leader3Rd;
    engine::RoutineHandle _iconPoll1St, _iconPoll2Nd, _iconPoll3Rd;
};

class LeaderSingleRow : public engine::ui::RecycledRow {
public:
    // Designer-set.
    engine::Ref<engine::ui::Text> rankLabel;
    engine::Ref<ProfileIcon> iconImage;
    engine::Ref<engine::ui::Text> nickLabel;
    engine::Ref<engine::ui::Text> scoreLabel;
    std::string emptyProfileIcon = "icon/user";
    std::vector<engine::Ref<engine::ui::Image>> panelImages;
    engine::Color evenColor{1, 1, 1, 1};
    engine::Color oddColor{0.9f, 0.9f, 0.9f, 1};

    void SetData(const std::shared_ptr<LeaderData>& data);
    void ClearImage();
    void WillRecycle();

    const std::shared_ptr<LeaderData>& Data() const { return _leaderData; }
    bool IsPolling() const { return _iconPoll.IsRunning(); }

private:
    std::shared_ptr<LeaderData> _leaderData;
    engine::RoutineHandle _iconPoll;
};

class LeaderSpaceRow : public engine::ui::RecycledRow {};

} // namespace Quorrel::Frolix::UI::Screens
