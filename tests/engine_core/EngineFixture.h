#pragma once
// A clean engine on the headless backend for every test, plus an event log
// that behaviours write to so whole orderings can be compared at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace enginetest {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}
inline void Note(const std::string& s) { Events().push_back(s); }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        Events().clear();
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        Events().clear();
    }
    engine::HeadlessBackend backend;
};

// Records every lifecycle call as "<name>.<Hook>".
struct Recorder : engine::Behaviour {
    std::string tagName() const { return gameObject()->name; }
    void Awake() override { Note(tagName() + ".Awake"); }
    void OnEnable() override { Note(tagName() + ".OnEnable"); }
    void Start() override { Note(tagName() + ".Start"); }
    void Update() override { Note(tagName() + ".Update"); }
    void LateUpdate() override { Note(tagName() + ".LateUpdate"); }
    void OnDisable() override { Note(tagName() + ".OnDisable"); }
    void OnDestroy() override { Note(tagName() + ".OnDestroy"); }
};

// A behaviour with no hooks, to host sequences.
struct Host : engine::Behaviour {};

}  // namespace enginetest
