#pragma once
// A small animation state machine. States have a length in seconds; a playing state's normalized
// time runs from 0 to 1 (and on, for looping states). Visuals hang a tween on a state (a function of
// the normalized time applied every frame) and events at normalized times (the "animation events"
// that configuration binds to operations such as a footstep). Triggers fire configured transitions.
//
// Time follows the scaled frame time, so a paused game freezes every pose. Playback speed 0 freezes
// one animator; a state may also take its speed from a float parameter ("Run Multiplier").
// Cross-fading makes the target the current state at once; the blend weight only shapes visuals.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct AnimationEvent {
    float normalizedTime = 0;
    std::function<void(SceneObject&)> action;
};

struct AnimationState {
    std::string name;
    float length = 1;             // seconds at speed 1
    bool loop = false;
    std::string speedParameter;   // optional float parameter multiplying the speed
    std::string next;             // optional state to cross into when a non-looping state ends
    std::function<void(SceneObject&, float normalizedTime)> tween;
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    std::string from;             // empty: from any state
    std::string trigger;
    std::string to;
    float duration = 0;           // normalized, a fraction of the current state's length
};

class Animator : public ComponentOf<Animator> {
public:
    Animator();

    void AddState(AnimationState state);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    bool HasState(std::string_view name) const;

    // Jumps to the state at the normalized time.
    void Play(std::string_view state, float normalizedTime = 0);
    // Fades into the state over `duration` (a fraction of the current state's length).
    void CrossFade(std::string_view state, float duration, float normalizedTime = 0);

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    const AnimationState* CurrentState() const;
    std::string_view CurrentStateName() const;
    float NormalizedTime() const { return normalizedTime_; }
    // 1 when no fade is running, else how far the current state has faded in.
    float BlendWeight() const;

protected:
    void Start() override;
    void Update() override;

private:
    const AnimationState* Find(std::string_view name) const;
    void Enter(const AnimationState& state, float normalizedTime, float fadeSeconds);
    void FireEvents(const AnimationState& state, float from, float to);
    // The value of the state's speed parameter (1 without one, 0 while it is unset).
    float SpeedParameter(size_t state);

    // Where each state's speed parameter sits in floats_, found by name once: the map's entries
    // stay where they are and none is ever erased. A parameter not set yet is looked up again.
    // A copy finds them in its own map.
    struct ParameterPlaces {
        std::vector<const float*> speed;   // by state
        ParameterPlaces() = default;
        ParameterPlaces(const ParameterPlaces&) {}
        ParameterPlaces& operator=(const ParameterPlaces&) {
            speed.clear();
            return *this;
        }
    };

    std::vector<AnimationState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::string defaultState_;
    int current_ = -1;
    float normalizedTime_ = 0;
    float speed_ = 1;
    float fadeTotal_ = 0, fadeElapsed_ = 0;
    ParameterPlaces places_;
};

} // namespace engine
