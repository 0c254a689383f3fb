/*
 * Plays one state at a time and moves it forward by the frame's time. Play and CrossFade both go
 * through Enter, which records the state as an index and resets its time and fade. Update first
 * lets a trigger change the state, then advances the time, fires the events passed, applies the
 * tween and, when a non-looping state ends, moves on to the next one. Event actions may switch
 * state themselves, so that is checked after each event.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

Animator::Animator() { ReceiveUpdates(true); }

void Animator::AddState(AnimationState state) {
    // Update divides by the length, so it must be above zero.
    if (state.length <= 0) state.length = 1e-3f;
    std::sort(state.events.begin(), state.events.end(),
              [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
    if (defaultState_.empty()) defaultState_ = state.name;
    states_.push_back(std::move(state));
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

const AnimationState* Animator::Find(std::string_view name) const {
    for (auto& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

float Animator::SpeedParameter(size_t state) {
    const std::string& name = states_[state].speedParameter;
    if (name.empty()) return 1.0f;
    // Adding states changes the count, which drops the remembered places; they are then looked up
    // again as needed.
    if (places_.speed.size() != states_.size()) places_.speed.assign(states_.size(), nullptr);
    const float*& place = places_.speed[state];
    if (!place) {
        auto it = floats_.find(name);
        if (it == floats_.end()) return 0.0f;
        place = &it->second;
    }
    return *place;
}

const AnimationState* Animator::CurrentState() const {
    return current_ >= 0 ? &states_[static_cast<size_t>(current_)] : nullptr;
}

std::string_view Animator::CurrentStateName() const {
    auto* s = CurrentState();
    return s ? std::string_view(s->name) : std::string_view();
}

float Animator::BlendWeight() const { return fadeTotal_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeTotal_) : 1.0f; }

void Animator::Enter(const AnimationState& state, float normalizedTime, float fadeSeconds) {
    // The index comes from pointer subtraction, so the state must be an element of states_, not a
    // copy.
    current_ = static_cast<int>(&state - states_.data());
    normalizedTime_ = normalizedTime;
    fadeTotal_ = std::max(0.0f, fadeSeconds);
    fadeElapsed_ = 0;
    if (state.tween && IsAwake()) state.tween(Object(), normalizedTime_);
}

void Animator::Play(std::string_view name, float normalizedTime) {
    const AnimationState* s = Find(name);
    if (!s) {
        Log::Once(LogLevel::Warning, "animator on '" + (IsAwake() ? Object().Name() : std::string("?")) +
                                         "' has no state named '" + std::string(name) + "'");
        return;
    }
    Enter(*s, normalizedTime, 0);
}

void Animator::CrossFade(std::string_view name, float duration, float normalizedTime) {
    const AnimationState* s = Find(name);
    if (!s) {
        Play(name);   // logs the missing state
        return;
    }
    const AnimationState* from = CurrentState();
    // A duration of 0.25 from a 2 second state fades for 0.5 seconds; with nothing playing, the
    // target's own length counts.
    float seconds = duration * (from ? from->length : s->length);
    Enter(*s, normalizedTime, seconds);
}

void Animator::Start() {
    // A state entered by Play before Start is kept.
    if (current_ < 0 && !defaultState_.empty()) {
        if (auto* s = Find(defaultState_)) Enter(*s, 0, 0);
    }
}

void Animator::FireEvents(const AnimationState& state, float from, float to) {
    if (state.events.empty() || to <= from) return;
    // Events are placed within one cycle; a looping state fires them again each cycle.
    float cycleStart = state.loop ? std::floor(from) : 0;
    for (float base = cycleStart; base <= to; base += 1) {
        for (auto& e : state.events) {
            // The start is excluded and the end included, so no event fires twice across frames.
            // Looping from 0.9 to 1.2, an event at 0.1 is tried at 0.1 and then fires at 1.1.
            float t = base + e.normalizedTime;
            if (t > from && t <= to && e.action) e.action(Object());
            if (CurrentState() != &state) return;   // an event switched state
        }
        if (!state.loop) break;
    }
}

void Animator::Update() {
    if (current_ < 0) return;
    // Triggers fire the first matching transition; unmatched triggers stay set, as configured.
    for (auto& t : transitions_) {
        auto it = triggers_.find(t.trigger);
        if (it == triggers_.end() || !it->second) continue;
        if (!t.from.empty() && t.from != CurrentStateName()) continue;
        // The trigger is used up, and the break below allows one transition per frame, in the
        // order they were added.
        triggers_.erase(it);
        CrossFade(t.to, t.duration);
        break;
    }
    const AnimationState& s = states_[static_cast<size_t>(current_)];
    float rate = speed_ * SpeedParameter(static_cast<size_t>(current_));
    float dt = Time().DeltaTime() * rate;
    // The fade ignores the speed parameter and still advances when the speed is negative.
    fadeElapsed_ += Time().DeltaTime() * std::fabs(speed_);
    float before = normalizedTime_;
    float after = before + dt / s.length;
    if (!s.loop) after = std::min(after, 1.0f);
    normalizedTime_ = after;
    FireEvents(s, before, after);
    // Enter has already posed the object for the new state; the old tween would overwrite that.
    if (CurrentState() != &s) return;
    if (s.tween) s.tween(Object(), s.loop ? after - std::floor(after) : after);
    // Testing the time before the step makes this happen only on the frame that reaches the end.
    if (!s.loop && after >= 1.0f && before < 1.0f && !s.next.empty()) CrossFade(s.next, 0);
}

} // namespace engine
