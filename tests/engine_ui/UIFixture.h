/*
 * Base fixture for the UI tests: it resets the engine before and after each test and drives it
 * through a headless backend with scripted input.
 */
#pragma once
// A clean engine on a 1080 x 1920 headless screen with scripted input.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "scenes/Builder.h"

namespace uitest {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::AudioSystem::ClearHistory();
        engine::AudioMixer::ClearRegistry();
    }
    void TearDown() override { engine::Engine::Get().Reset(); }

    engine::HeadlessBackend backend{1080, 1920, 420};
    // Must stay below backend, which it is built from: members are initialised in declaration
    // order.
    engine::VirtualInput input{backend};
};

}  // namespace uitest
