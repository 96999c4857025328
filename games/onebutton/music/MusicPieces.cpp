/*
 * Carries out what a tap shows and passes the tap itself on. A press on a Ufo goes to the level's
 * PlayMusic, which answers by calling the circle's DoPunch, a tip's Show and, for a nice tap, the
 * saucer's Accelerate. A circle is used once and stays played, while a tip switches itself off at
 * the end of its animation and so becomes free for the next tap.
 */
#include "games/onebutton/music/MusicPieces.h"

#include "core/avatar/AvatarUnderDome.h"
#include "core/utils/LocalizeExtension.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "games/onebutton/music/Music.h"

namespace Quorrel::Frolix::Games::Music {

void Circle::Init(engine::Color color) {
    if (auto* r = circleRenderer.Get()) r->color = color;
}

void Circle::Hide() {
    // Marked played as well as inactive, so fading and taps both pass it over.
    _played = true;
    gameObject().SetActive(false);
}

void Circle::DoAlpha(float alpha) {
    if (_played) return;
    if (auto* r = circleRenderer.Get()) r->color = r->color.WithAlpha(alpha);
}

void Circle::DoPunch(engine::Color color) {
    if (_played) return;
    // Set at the start of the animation: a second tap cannot score, and DoAlpha stops writing the
    // opacity that the fade below is changing.
    _played = true;
    auto* r = circleRenderer.Get();
    if (r && !shineSprite.empty()) r->SetSpriteName(shineSprite);
    auto sequence = engine::Tween::NewSequence();
    sequence.Join(engine::Tween::PunchScale(Body(), punchScale, punchDuration, 2, 0.5f));
    if (r) {
        sequence.Join(engine::Tween::Color(r, color.WithAlpha(r->color.a), punchDuration * 0.5f));
        // With the default 0.3 the colour changes until 0.15, then the fade runs to 0.45, when the
        // circle is switched off. Without a renderer it goes after the punch alone, at 0.3.
        sequence.Insert(punchDuration * 0.5f, engine::Tween::Fade(r, 0, punchDuration));
    }
    engine::Ref<Circle> self(this);
    sequence.SetLink(&gameObject()).OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
    });
}

void Tip::Show(engine::Vec2 position, Type type, Players player) {
    gameObject().SetActive(true);
    auto* text = textMesh.Get();
    if (text) {
        auto& s = type == Type::Late ? lateLocalizedString : type == Type::Nice ? niceLocalizedString : earlyLocalizedString;
        text->SetText(s.GetLocalizedString());
        text->color = type == Type::Nice ? goodColor : badColor;
    }
    auto* b = body ? body.Get() : &transform();
    b->SetPosition({position.x, position.y, 0});
    b->SetLocalScale(inStartScale);
    float angle = 0;
    // The four angles lie a quarter turn apart: -45 equals 315 and -225 equals 135.
    switch (player) {
    case Players::Blue: angle = 45; break;
    case Players::Green: angle = -45; break;
    case Players::Red: angle = 225; break;
    case Players::Pink: angle = -225; break;
    }
    b->SetLocalEulerAngles({0, 0, angle});
    // The sequence below is given this object as its target so that the next Show can stop it
    // here; an older one left running would fight over the scale and hide the new tip early.
    engine::Tween::KillAll(&gameObject());
    auto sequence = engine::Tween::NewSequence();
    auto grow = engine::Tween::Scale(b, inEndScale, inDuration);
    grow.SetEase(inEase);
    sequence.Append(grow);
    auto out = engine::Tween::Scale(b, type == Type::Nice ? outGoodEndScale : outBadEndScale, outDuration);
    out.SetEase(outEase);
    sequence.Append(out);
    if (text) {
        auto fade = engine::Tween::Fade(text, 0, outDuration);
        fade.SetEase(engine::Ease::InQuad);
        // Joined to the shrinking step, so the text is fully visible while it grows and fades only
        // afterwards.
        sequence.Join(fade);
    }
    engine::Ref<Tip> self(this);
    sequence.SetLink(&gameObject()).SetTarget(&gameObject()).OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
    });
}

engine::Routine Ufo::Init(std::string playerId, engine::Ref<UI::Joystick> joystick, Music& game) {
    // Stored before the base's routine is returned, so the level is known by the time the seat is
    // set up; a press before that does nothing.
    _game = &game;
    return ArenaPawn::Init(std::move(playerId), std::move(joystick));
}

// The character sits in the saucer's dome: drawn only inside its mask, without trails.
void Ufo::PlaceAvatar(Avatar& avatar) { General::Common::SeatUnderDome(avatar); }

void Ufo::OnPress() {
    if (_game) _game->PlayMusic(player);
}

void Ufo::Accelerate() {
    if (auto* ps = accelerateParticles.Get()) ps->Play();
}

} // namespace Quorrel::Frolix::Games::Music
