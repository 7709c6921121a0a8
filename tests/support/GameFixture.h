#pragma once
// The real game screen on the headless backend, shared by the game-screen,
// panel and machine tests: a fresh engine and process state for each test,
// content and data folders of its own, the real resources, and presses made
// the way a player makes them (through the virtual input).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Object.h"
#include "engine/input/VirtualInput.h"
#include "support/FreshProcess.h"

namespace kavrin {
class Adventure;
}
namespace engine {
class Button;
class Selectable;
class Text;
}  // namespace engine

namespace gametest {

// Writes `text` to `file`, making its folders.
void WriteFile(const std::filesystem::path& file, const std::string& text);
// The whole file (empty when there is none).
std::string ReadFile(const std::filesystem::path& file);
using testsupport::FreshProcess;
using testsupport::SourceRoot;

class GameTest : public ::testing::Test {
protected:
    // `tag` names the test's temporary folder; `seed`, when given, seeds the
    // engine's random numbers; `stepDt` is the frame length of Step().
    explicit GameTest(std::string tag, std::optional<unsigned> seed = std::nullopt, float stepDt = kDt)
        : tag_(std::move(tag)), seed_(seed), stepDt_(stepDt) {}

    // Empty content and data folders, preferences in memory ("English"), the
    // 1080x1920 screen, a fresh process.
    void SetUp() override;
    void TearDown() override;

    // Opens the game screen for the adventure `id`, waits for its start
    // sequence and, with `play`, presses play.
    kavrin::Adventure* OpenGame(const std::string& id, bool play);

    void Step(int frames = 1) { backend.RunFrames(frames, stepDt_); }
    void RunFor(float seconds) { backend.RunFor(seconds, kDt); }
    bool RunUntil(const std::function<bool()>& pred, float seconds) { return backend.RunUntil(pred, seconds, kDt); }

    // A press the way a player does it; fails the test when something covers the control.
    void Click(engine::Selectable* s);
    // Opens the keypad with `modeButton`, types the digits on its keys and presses OK.
    void Type(engine::Button* modeButton, const std::string& digits);
    engine::Button* Key(const std::string& name);  // "Key0".."Key9", "Clear", "Ok", "Close"

    bool AlertShown() const;
    std::string AlertMessage() const;
    void CloseAlert();  // presses the alert's button
    bool ChoiceShown() const;
    std::string ChoiceMessage() const;

    // Sounds started since the last ClearHeard(), by clip name.
    int Heard(const std::string& clip) const;
    void ClearHeard();

    static bool Shown(const engine::Component* c);  // active and enabled
    static bool Shown(const engine::GameObject* go);
    static std::string Label(engine::Button* b);

    static constexpr float kDt = 0.05f;
    kavrin::Adventure* adv = nullptr;
    engine::HeadlessBackend backend{1080, 1920};
    std::unique_ptr<engine::VirtualInput> input;
    std::filesystem::path content, data;

private:
    std::string tag_;
    std::optional<unsigned> seed_;
    float stepDt_;
};

}  // namespace gametest
