/*
 * Fills one row of the results for a quick game, a puzzle or a tournament. Each fill sets the
 * face, kills the flight left from an earlier fill, sets the medals and then writes the texts.
 * Quick and puzzle rows turn the win medals off and leave ranks 0 to 2 to the side medal's
 * sequence; tournament rows hide the side medal and light win medals instead. _medalSequence is
 * shared by the fills and must be killed before the side medal is hidden, or a pending callback
 * could show it again.
 */
#include "ui/screens/Finisher.h"

#include "core/DataManager.h"
#include "core/audio/SoundType.h"
#include "ui/UISound.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::SoundType;

engine::ui::RectTransform* Finisher::RT() {
    // Looked up on the first call when the designer left it unset, then kept.
    if (!rectTransform) rectTransform = gameObject().transformAs<engine::ui::RectTransform>();
    return rectTransform.Get();
}

std::string Finisher::PlaceText(const General::Common::LocalizedString& pattern, int place) {
    engine::SmartArgs args;
    args.Set("place", place);
    return engine::Localization::Get(pattern.table, pattern.entry, args);
}

void Finisher::SetFace(const std::string& id) {
    if (!icon) return;
    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    // Without a data manager or character table the name is empty, so a refilled row does not keep
    // the last character's sprite name.
    icon->SetSpriteName(characters ? characters->GetIcon(id) : std::string());
    icon->Refresh();
}

void Finisher::FillSideMedal(int rank, const std::string& sprite) {
    _medalSequence.Kill();
    if (medalSide) medalSide->gameObject().SetActive(false);
    // Rank counts from 0, and 0 to 2 also index kSounds below; any other rank leaves here with the
    // medal hidden.
    if (rank < 0 || rank > 2 || !medalSide || !rectTransformMedal) return;
    medalSide->SetSpriteName(sprite);
    auto* medal = rectTransformMedal.Get();
    medal->gameObject().SetActive(false);
    engine::Ref<engine::ui::RectTransform> self(medal);
    const engine::Vec2 offset = startOffset;
    const engine::Vec2 scale = startScale;
    static constexpr SoundType kSounds[] = {SoundType::RatingOne, SoundType::RatingTwo, SoundType::RatingThree};
    const SoundType sound = kSounds[rank];
    auto sequence = engine::Tween::NewSequence();
    sequence.AppendInterval(delay);
    // Runs after the delay, when the medal may already be destroyed, hence the checked Ref and the
    // copied values.
    sequence.AppendCallback([self, offset, scale] {
        if (!self) return;
        self->gameObject().SetActive(true);
        self->SetAnchoredPosition(offset);
        self->SetLocalScale({scale.x, scale.y, 0});
    });
    // With the defaults: a 0.5 s wait, 0.25 s shrinking from 3 to 1 while sliding from (50, 50) to
    // (0, 0), the sound, then a 0.25 s wobble of the row.
    sequence.Append(engine::Tween::Scale(medal, 1.f, duration));
    sequence.Join(engine::Tween::AnchorPos(medal, {0, 0}, duration).SetEase(engine::Ease::OutExpo));
    sequence.AppendCallback([sound] { UISound::Play(sound, 1); });
    sequence.Append(engine::Tween::PunchRotation(RT(), punch, duration, 20, 0.2f));
    sequence.SetUnscaled().SetLink(&medal->gameObject());
    _medalSequence = sequence;
    _medalSequence.Play();
}

void Finisher::FillQuick(const std::string& id, int rank, const std::string& line, const std::string& sprite) {
    SetFace(id);
    FillSideMedal(rank, sprite);
    for (auto& medal : medals)
        if (medal) medal->SetState(false);
    if (count) count->SetText(line);
    if (result) result->SetText(PlaceText(placeString, rank + 1));
    if (horizontalLayoutGroup) horizontalLayoutGroup->spacing = -25;
}

void Finisher::FillPuzzle(const std::string& id, int rank, int position, const std::string& line, engine::Color,
                          const std::string& sprite) {
    SetFace(id);
    FillSideMedal(rank, sprite);
    for (auto& medal : medals)
        if (medal) medal->SetState(false);
    if (count) count->SetText(line);
    // The medal goes by rank but the text by position: rank 0 at position 4 flies the first medal
    // and shows place 5.
    if (result) result->SetText(PlaceText(turnString, position + 1));
    if (horizontalLayoutGroup) horizontalLayoutGroup->spacing = -25;
}

void Finisher::FillTournament(const std::string& id, int, int wins, const std::string& line, const std::string& sprite) {
    SetFace(id);
    _medalSequence.Kill();
    if (medalSide) medalSide->gameObject().SetActive(false);
    for (int i = 0; i < int(medals.size()); ++i)
        if (auto* medal = medals[i].Get()) medal->SetState(i < wins, sprite);
    if (count) count->SetText("x" + std::to_string(wins));
    if (result) result->SetText(line);
    if (horizontalLayoutGroup) horizontalLayoutGroup->spacing = -25;
}

void FinisherAnimated::FillTournament(const std::string& id, int rank, int wins, const std::string& line,
                                      const std::string& sprite) {
    SetFace(id);
    _medalSequence.Kill();
    if (medalSide) medalSide->gameObject().SetActive(false);
    // Only the winner's newest cup flies: rank 0 with 2 wins animates slot 1, while slot 0 just
    // appears. With more wins than slots none flies, though the count still shows the full number.
    for (int i = 0; i < int(medals.size()); ++i)
        if (auto* medal = dynamic_cast<MedalAnimated*>(medals[i].Get()))
            medal->SetStateAnimate(i < wins, sprite, rank == 0 && i == wins - 1 ? RT() : nullptr);
    if (count) count->SetText("x" + std::to_string(wins));
    if (result) result->SetText(line);
    if (horizontalLayoutGroup) horizontalLayoutGroup->spacing = -25;
}

} // namespace Quorrel::Frolix::UI::Screens
