#pragma once
// The animation state of an avatar's body: the parameters its procedural animations read,
// advanced by the game's frame time.
#include "engine/core/Behaviour.h"
#include "engine/math/AnimatorParameters.h"

namespace Quorrel::Frolix::General::Common {

class Animator : public engine::Behaviour {
public:
    using Key = engine::AnimatorParameters::Key;
    engine::AnimatorParameters parameters;

    void SetBool(const std::string& name, bool value) { parameters.SetBool(name, value); }
    void SetBool(Key key, bool value) { parameters.SetBool(key, value); }
    void SetFloat(const std::string& name, float value) { parameters.SetFloat(name, value); }
    void SetFloat(Key key, float value) { parameters.SetFloat(key, value); }
    void SetInteger(const std::string& name, int value) { parameters.SetInteger(name, value); }
    void SetTrigger(const std::string& name) { parameters.SetTrigger(name); }
    float speed() const { return parameters.speed(); }
    void SetSpeed(float speed) { parameters.SetSpeed(speed); }

    void Update() override;
};

} // namespace Quorrel::Frolix::General::Common
