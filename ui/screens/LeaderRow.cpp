/*
 * Fills the leaderboard rows and brings in player pictures that arrive after the texts. SetData
 * writes the labels at once, puts the empty-profile sprite on the icon and starts a PollPicture
 * routine, which later stores the picture in the ProfileIcon; from then on Draw paints that
 * picture instead of the sprite. Rows are reused, so a place's old poll has to stop before a new
 * one starts, or it could put the former player's picture on the new one. The poll handles are
 * kept in the row for that purpose.
 */
#include "ui/screens/LeaderRow.h"

#include "engine/render/Canvas2D.h"

namespace Quorrel::Frolix::UI::Screens {

std::string LeaderData::RankText(int rank) { return rank > 99999 ? std::string("99999+") : std::to_string(rank); }

// Both sides must exceed 4 pixels, so 5 by 5 passes and 4 by 100 does not; null counts as
// unusable.
bool LeaderData::IsUsablePicture(const engine::Image* picture) {
    return picture && picture->Width() > 4 && picture->Height() > 4;
}

void ProfileIcon::Draw(const engine::ui::UIDrawContext& ctx) {
    if (!picture) {
        engine::ui::Image::Draw(ctx);
        return;
    }
    const engine::Color c = DrawColor(ctx);
    if (c.a <= 0 || !ctx.canvas) return;
    engine::ImageStyle style;
    style.tint = c;
    ctx.canvas->DrawImage(*picture, DrawRect(), style);
}

// Both arguments are taken by value because the coroutine outlives the call that starts it. The
// wait has no time limit: it ends when a picture arrives or the handle is stopped.
engine::Routine PollPicture(std::shared_ptr<LeaderProfile> profile, engine::Ref<ProfileIcon> icon) {
    if (!profile) co_return;
    while (!profile->picture) co_await engine::Seconds(0.25f);
    // The icon may have gone during the wait, so it is looked up only now. An unusable picture
    // also ends the poll and leaves the sprite in place.
    if (auto* target = icon.Get(); target && LeaderData::IsUsablePicture(profile->picture.get()))
        target->picture = profile->picture;
}

// ---- Podium ------------------------------------------------------------------------------------

const std::shared_ptr<LeaderData>& LeaderTopRow::Leader(int place) const {
    // Any place other than 1 or 2 answers the third leader; the result is null when that place has
    // no data.
    return place == 1 ? _leader1St : place == 2 ? _leader2Nd : _leader3Rd;
}

void LeaderTopRow::SetData(const std::shared_ptr<LeaderData>& first, const std::shared_ptr<LeaderData>& second,
                           const std::shared_ptr<LeaderData>& third) {
    _leader1St = ApplyLeader(leaderInfo1St, first);
    _leader2Nd = ApplyLeader(leaderInfo2Nd, second);
    _leader3Rd = ApplyLeader(leaderInfo3Rd, third);
    if (first) ApplyIcon(leaderInfo1St, first, _iconPoll1St);
    if (second) ApplyIcon(leaderInfo2Nd, second, _iconPoll2Nd);
    if (third) ApplyIcon(leaderInfo3Rd, third, _iconPoll3Rd);
}

std::shared_ptr<LeaderData> LeaderTopRow::ApplyLeader(LeaderInfo& info, const std::shared_ptr<LeaderData>& data) {
    if (info.go) info.go->SetActive(data != nullptr);
    if (!data) return nullptr;
    if (info.iconImage) {
        // Draw prefers the picture to the sprite, so the old picture must go before the
        // empty-profile sprite can show.
        info.iconImage->picture.reset();
        info.iconImage->SetSpriteName(emptyProfileIcon);
    }
    if (info.nickLabel) info.nickLabel->SetText(data->profile ? data->profile->userName : std::string());
    if (info.scoreLabel) info.scoreLabel->SetText(std::to_string(data->score));
    return data;
}

void LeaderTopRow::ApplyIcon(LeaderInfo& info, const std::shared_ptr<LeaderData>& data, engine::RoutineHandle& poll) {
    poll.Stop();
    poll = engine::StartRoutine(PollPicture(data->profile, info.iconImage), this);
}

void LeaderTopRow::ClearImage() {
    for (auto* info : {&leaderInfo1St, &leaderInfo2Nd, &leaderInfo3Rd})
        if (info->iconImage) {
            info->iconImage->picture.reset();
            info->iconImage->SetSpriteName(emptyProfileIcon);
        }
}

void LeaderTopRow::WillRecycle() {
    _iconPoll1St.Stop();
    _iconPoll2Nd.Stop();
    _iconPoll3Rd.Stop();
}

// ---- Single place ------------------------------------------------------------------------------

void LeaderSingleRow::SetData(const std::shared_ptr<LeaderData>& data) {
    _leaderData = data;
    _iconPoll.Stop();
    if (iconImage) {
        iconImage->picture.reset();
        iconImage->SetSpriteName(emptyProfileIcon);
    }
    if (!data) {
        // A reused row still holds the last player's texts, so they are emptied here, and no poll
        // is started.
        if (rankLabel) rankLabel->SetText("");
        if (nickLabel) nickLabel->SetText("");
        if (scoreLabel) scoreLabel->SetText("");
        for (auto& panel : panelImages)
            if (panel) panel->color = evenColor;
        return;
    }
    if (rankLabel) rankLabel->SetText(LeaderData::RankText(data->rank));
    if (nickLabel) nickLabel->SetText(data->profile ? data->profile->userName : std::string());
    if (scoreLabel) scoreLabel->SetText(std::to_string(data->score));
    _iconPoll = engine::StartRoutine(PollPicture(data->profile, iconImage), this);
    // Stripes follow the rank, not the list index: rank 4 gets evenColor and rank 5 oddColor.
    for (auto& panel : panelImages)
        if (panel) panel->color = data->rank % 2 == 0 ? evenColor : oddColor;
}

void LeaderSingleRow::ClearImage() {
    if (!iconImage) return;
    iconImage->picture.reset();
    iconImage->SetSpriteName(emptyProfileIcon);
}

void LeaderSingleRow::WillRecycle() { _iconPoll.Stop(); }

} // namespace Quorrel::Frolix::UI::Screens
