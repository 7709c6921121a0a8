#pragma once
// The real game screen on the headless backend with a small adventure that
// holds one code of every kind, string tables in English, and helpers to
// press its buttons, type on its keypad and ask what the players see and hear.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Object.h"
#include "engine/input/VirtualInput.h"

namespace kavrin {
class Adventure;
class CodeScreen;
class NumberInput;
}  // namespace kavrin
namespace engine {
class Button;
class Text;
}  // namespace engine

namespace screentest {

extern const char* const kAdventureJson;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `adventureJson` as the adventure "Bruv", opens the game screen,
    // waits for its start sequence and, with `play`, presses play.
    kavrin::Adventure* StartGame(bool play = true);

    void Step(int frames = 1) { backend.RunFrames(frames, kDt); }
    void RunFor(float seconds) { backend.RunFor(seconds, kDt); }
    bool RunUntil(const std::function<bool()>& pred, float seconds) { return backend.RunUntil(pred, seconds, kDt); }

    // A press the way a player does it; fails the test when something covers the button.
    void Click(engine::Button* b);
    // Opens the keypad with `modeButton`, types the digits on its keys and presses OK.
    void Type(engine::Button* modeButton, const std::string& digits);
    void TypeCode(const std::string& digits);
    engine::Button* Key(const std::string& name);  // "Key0".."Key9", "Clear", "Ok", "Close"
    void Answer(int choice);                        // the choice dialog's buttons
    void CloseAlert();

    bool AlertShown() const;
    std::string AlertMessage() const;
    bool ChoiceShown() const;
    std::string ChoiceMessage() const;
    kavrin::CodeScreen* card() const;
    kavrin::NumberInput* keypad() const;
    std::string TimerText() const;

    // Sounds started since the last ClearHeard(), by clip name.
    int Heard(const std::string& clip) const;
    void ClearHeard();

    static bool Shown(const engine::Component* c);       // active and enabled
    static bool Shown(const engine::GameObject* go);
    static std::string Label(engine::Button* b);

    static constexpr float kDt = 0.05f;
    std::string adventureJson = kAdventureJson;
    kavrin::Adventure* adv = nullptr;
    engine::HeadlessBackend backend{1080, 1920};
    std::unique_ptr<engine::VirtualInput> input;
    std::filesystem::path content, data;
};

}  // namespace screentest
