/*
 * Plays timed clips that set animator parameters. Each frame the director advances its time and
 * evaluates its tracks; a track turns the time into one weight per clip, and its mixer fires the
 * actions of a clip whose weight passes one half. A flag on each clip and the mixer's pointer to
 * the last fired one keep actions from repeating every frame.
 */
#include "core/menu/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

using Quorrel::Frolix::General::Common::Animator;

void AnimatorBehaviour::Apply(Animator& animator) const {
    for (const auto& action : actions) {
        switch (action.type) {
        case Type::Trigger: animator.SetTrigger(action.id); break;
        // The single numeric value serves all types: above 0 means true here, and for Int the
        // fraction is cut off, so 2.9 becomes 2.
        case Type::Bool: animator.SetBool(action.id, action.value > 0); break;
        case Type::Float: animator.SetFloat(action.id, action.value); break;
        case Type::Int: animator.SetInteger(action.id, int(action.value)); break;
        }
    }
}

// Trapezoid weight, 0 outside the clip. With start 2, duration 4 and both eases 1, time 2.25 gives
// 0.25, time 4 gives 1 and time 5.25 gives 0.75. Where the ramps overlap, the lower one counts.
double AnimatorClip::WeightAt(double t) const {
    const double end = start + duration;
    if (t < start || t > end) return 0;
    double w = 1;
    if (easeIn > 0) w = std::min(w, (t - start) / easeIn);
    if (easeOut > 0) w = std::min(w, (end - t) / easeOut);
    return std::clamp(w, 0.0, 1.0);
}

void AnimatorMixerBehaviour::ProcessFrame(std::vector<AnimatorClip>& inputs, const std::vector<double>& weights,
                                          Animator* animator) {
    // Leaves the flags untouched, so a clip under way can still fire once an animator is bound.
    if (!animator) return;
    for (std::size_t i = 0; i < inputs.size() && i < weights.size(); ++i) {
        auto& behaviour = inputs[i].behaviour;
        if (weights[i] > 0.5 && !behaviour.actionsApplied) {
            // Firing a clip releases the previous one to fire again. The pointer refers into the
            // track's clips, so that vector must not be resized until ResetGraph drops it.
            if (_lastInput) _lastInput->actionsApplied = false;
            behaviour.Apply(*animator);
            _lastInput = &behaviour;
            behaviour.actionsApplied = true;
        }
    }
}

void AnimatorTrack::Evaluate(double t) {
    // Kept between frames: a playing timeline allocates nothing.
    _weights.clear();
    for (const auto& clip : clips) _weights.push_back(clip.WeightAt(t));
    _mixer.ProcessFrame(clips, _weights, binding.Get());
}

void AnimatorTrack::ResetGraph() {
    for (auto& clip : clips) clip.behaviour.actionsApplied = false;
    _mixer = AnimatorMixerBehaviour{};
}

void PlayableDirector::Start() {
    if (playOnAwake) Play();
}

void PlayableDirector::Play() {
    for (auto& track : tracks) track.ResetGraph();
    _time = 0;
    _playing = true;
    Evaluate();
}

void PlayableDirector::Pause() { _playing = false; }
// Continues from the current time, whereas Play rewinds to 0 and resets the tracks.
void PlayableDirector::Resume() { _playing = true; }

void PlayableDirector::SetTime(double t) {
    _time = t;
    Evaluate();
}

void PlayableDirector::Evaluate() {
    for (auto& track : tracks) track.Evaluate(_time);
}

void PlayableDirector::Update() {
    if (!_playing) return;
    _time += engine::Time::unscaledDeltaTime();
    if (_time > duration) {
        // Looping keeps the overshoot: with duration 10, time 10.3 becomes 0.3. A zero duration
        // takes the other branch, since fmod by 0 is not a number.
        if (loop && duration > 0) _time = std::fmod(_time, duration);
        else {
            // Stops exactly at the end; the call below still evaluates this last position once.
            _time = duration;
            _playing = false;
        }
    }
    Evaluate();
}
