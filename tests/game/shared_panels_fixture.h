#pragma once
// The real game screen on the headless backend with a small adventure made
// for the hint, event and victory panels: its file, string tables and the
// scene's own panels, buttons pressed through the virtual input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Object.h"
#include "engine/input/VirtualInput.h"

namespace kavrin {
class Adventure;
}
namespace engine {
class Button;
class Text;
}  // namespace engine

namespace panelstest {

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the game screen and waits for its start sequence; `play` presses play.
    kavrin::Adventure* StartGame(bool play = true);
    void Step(int frames = 1) { backend.RunFrames(frames); }
    void RunFor(float seconds) { backend.RunFor(seconds, 0.05f); }
    bool RunUntil(const std::function<bool()>& pred, float seconds) { return backend.RunUntil(pred, seconds, 0.05f); }

    // Presses a button the way a player does (fails the test when covered).
    void Click(engine::Button* b);
    // Answers the choice dialog: 0 the first choice ("yes"), 1 the second.
    void Answer(int choice);
    bool ChoiceShown() const;
    std::string ChoiceMessage() const;
    bool AlertShown() const;
    std::string AlertMessage() const;
    void CloseAlert();

    static bool Shown(const engine::Component* c);
    static bool Shown(const engine::GameObject* go);
    static std::string Label(engine::Button* b);

    kavrin::Adventure* adv = nullptr;
    engine::HeadlessBackend backend{1080, 1920};
    std::unique_ptr<engine::VirtualInput> input;
    std::filesystem::path content, data;
};

}  // namespace panelstest
