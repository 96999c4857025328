#pragma once
// A small timeline player for the menu backdrop: animator tracks of clips, each clip firing
// animator triggers and parameters once when it becomes the dominant input of its track.
#include <string>
#include <vector>

#include "core/avatar/Animator.h"
#include "engine/core/Behaviour.h"

class AnimatorBehaviour {
public:
    enum class Type : int { Trigger = 0, Bool = 1, Float = 2, Int = 3 };
    struct AnimatorAction {
        Type type = Type::Trigger;
        std::string id;  // the animator parameter
        float value = 0;
    };

    std::vector<AnimatorAction> actions;
    bool actionsApplied = false;

    void Apply(Quorrel::Frolix::General::Common::Animator& animator) const;
};

class AnimatorClip {
public:
    double start = 0;
    double duration = 1;
    double easeIn = 0;   // seconds over which the weight climbs from 0 to 1
    double easeOut = 0;  // and falls back to 0
    AnimatorBehaviour behaviour;  // the playable: a copy of the template

    // The clip's weight at timeline time `t`: 0 outside it, ramps at its ends.
    double WeightAt(double t) const;
};

class AnimatorMixerBehaviour {
public:
    // Applies the actions of the first input above half weight whose actions are not applied yet.
    void ProcessFrame(std::vector<AnimatorClip>& inputs, const std::vector<double>& weights,
                      Quorrel::Frolix::General::Common::Animator* animator);

private:
    AnimatorBehaviour* _lastInput = nullptr;
};

class AnimatorTrack {
public:
    std::vector<AnimatorClip> clips;
    engine::Ref<Quorrel::Frolix::General::Common::Animator> binding;

    void Evaluate(double t);
    // The graph starts again: every clip may fire anew.
    void ResetGraph();

private:
    AnimatorMixerBehaviour _mixer;
    std::vector<double> _weights;
};

// Plays the tracks on unscaled frame time; a paused director keeps its place.
class PlayableDirector : public engine::Behaviour {
public:
    std::vector<AnimatorTrack> tracks;
    double duration = 10;
    bool loop = true;
    bool playOnAwake = true;

    void Start() override;
    void Update() override;
    void Play();
    void Pause();
    void Resume();
    bool IsPlaying() const { return _playing; }
    double Time() const { return _time; }
    // Moves the play head and evaluates there.
    void SetTime(double t);
    void Evaluate();

private:
    double _time = 0;
    bool _playing = false;
};
