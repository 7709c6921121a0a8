#pragma once
// The real game screen with the machine host placed on it, on the headless
// backend, for a small adventure written by each test; helpers to open a
// machine through the keypad, press its controls and ask what the players
// see and hear.
#include <string>

#include "support/GameFixture.h"

namespace kavrin {
class MachineScreen;
}
namespace engine {
class Toggle;
}

namespace machinetest {

class MachineTest : public gametest::GameTest {
protected:
    MachineTest() : GameTest("machines", 11) {}
    void SetUp() override;

    // Writes the adventure `id` (its file and English table), opens the game
    // screen with the machine host, waits for the start and presses play.
    kavrin::Adventure* StartGame(const std::string& id, const std::string& adventureJson,
                                 const std::string& localizations = "");
    // Copies the machines a sample adventure describes as content into the
    // test's adventure `id` (call before StartGame).
    void CopySampleMachines(const std::string& id);
    // The same with a sample adventure of the app's own content folder.
    kavrin::Adventure* StartSample(const std::string& id);
    // Machine button, the digits, OK: the way players open a machine.
    void OpenMachine(int number);

    using GameTest::Click;
    void Click(const std::string& name) { Click(Control(name)); }
    // A control of the open machine (or of the host) by object name.
    engine::Selectable* Control(const std::string& name) const;
    engine::Button* Button(const std::string& name) const;
    engine::Toggle* Toggle(const std::string& name) const;
    engine::Text* TextOf(const std::string& objectName) const;  // first text at or below that object
    engine::GameObject* Object(const std::string& name) const;  // in the open machine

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
    bool CardShown() const;          // the game's own result card
    std::string CardMessage() const;  // its message or end line
    bool HostCardShown() const;      // the host's result card (machine results)
    std::string HostCardMessage() const;
    void CloseHostCard();            // its OK control

    // Sounds started since the last ClearHeard(), by clip name ("click" counts both recordings).
    int Heard(const std::string& clip) const;

    kavrin::Adventure* Launch(const std::string& id);
};

}  // namespace machinetest
