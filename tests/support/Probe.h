/*
 * Each overridden callback appends one "name.Callback" entry to a journal the caller supplies, so
 * probes sharing a journal leave one interleaved order to compare.
 */
#pragma once
// A component that records every lifecycle callback it receives, for the engine's order tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/TriggerVolume.h"
#include "engine/scene/Component.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public engine::ComponentOf<Probe> {
public:
    // The journal is held as a plain pointer and written without a null check, so it must outlive
    // the probe, including its OnDestroy entry.
    Probe(std::string name, Journal* journal, bool updates = true) : name_(std::move(name)), journal_(journal) {
        ReceiveUpdates(updates, updates);
    }
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onStart;
    int triggerEnters = 0;
    void EnableUpdates() { ReceiveUpdates(true, true); }

protected:
    // The entry goes in before the hook runs, so whatever the hook sets off is journalled after
    // it: probe "a" leaves "a.Awake" first.
    void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); if (onStart) onStart(*this); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnTriggerEnter(engine::TriggerVolume&) override { ++triggerEnters; Note("TriggerEnter"); }

private:
    void Note(const char* what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    Journal* journal_;
};

} // namespace testing_support
