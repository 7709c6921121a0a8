#pragma once
// The real game screen with the machine host placed on it, on the headless
// backend, for a small adventure written by each test; helpers to open a
// machine through the keypad, press its controls and ask what the players
// see and hear.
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
class MachineScreen;
}  // namespace kavrin
namespace engine {
class Button;
class Selectable;
class Text;
class Toggle;
}  // namespace engine

namespace machinetest {

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the adventure `id` (its file and English table), opens the game
    // screen with the machine host, waits for the start and presses play.
    kavrin::Adventure* StartGame(const std::string& id, const std::string& adventureJson,
                                 const std::string& localizations = "");
    // The same with a sample adventure of the app's own content folder.
    kavrin::Adventure* StartSample(const std::string& id);
    // Machine button, the digits, OK: the way players open a machine.
    void OpenMachine(int number);

    void Step(int frames = 1) { backend.RunFrames(frames, kDt); }
    void RunFor(float seconds) { backend.RunFor(seconds, kDt); }
    bool RunUntil(const std::function<bool()>& pred, float seconds) { return backend.RunUntil(pred, seconds, kDt); }

    // A real press; fails the test when something covers the control.
    void Click(engine::Selectable* s);
    void Click(const std::string& name) { Click(Control(name)); }
    // A control of the open machine (or of the host) by object name.
    engine::Selectable* Control(const std::string& name) const;
    engine::Button* Button(const std::string& name) const;
    engine::Toggle* Toggle(const std::string& name) const;
    engine::Text* TextOf(const std::string& objectName) const;
    engine::GameObject* Object(const std::string& name) const;  // in the open machine  // first text at or below that object

    kavrin::MachineScreen* host() const;
    template <class T>
    T* machine() const {
        engine::GameObject* go = machineObject();
        return go ? go->GetComponent<T>() : nullptr;
    }
    engine::GameObject* machineObject() const;
    bool MachineOpen() const;
    bool SolutionShown() const;
    std::string SolutionText() const;
    bool HintShown() const;
    std::string HintText() const;
    bool AlertShown() const;
    std::string AlertMessage() const;
    void CloseAlert();
    bool CardShown() const;          // the game's own result card
    std::string CardMessage() const;  // its message or end line
    bool HostCardShown() const;      // the host's result card (machine results)
    std::string HostCardMessage() const;
    void CloseHostCard();            // its OK control

    // Sounds started since the last ClearHeard(), by clip name ("click" counts both recordings).
    int Heard(const std::string& clip) const;
    void ClearHeard();

    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

    kavrin::Adventure* Launch(const std::string& id);

    static constexpr float kDt = 0.05f;
    kavrin::Adventure* adv = nullptr;
    engine::HeadlessBackend backend{1080, 1920};
    std::unique_ptr<engine::VirtualInput> input;
    std::filesystem::path content, data;
};

}  // namespace machinetest
