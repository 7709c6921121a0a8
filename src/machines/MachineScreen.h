#pragma once
// The machine host: a panel of the game screen that shows one machine at a
// time. It places the machine's template under its root, and offers every
// machine a hint panel, a solution panel, closing, and the result card for
// machines whose success is a card to take rather than a solution text.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/MachineHost.h"

namespace engine {
class Text;
}

namespace kavrin {

class Adventure;
class CodeScreen;
struct MachineCfg;

class MachineScreen : public MachineHost {
public:
    engine::Ref<engine::Transform> machineRoot;
    engine::Ref<engine::GameObject> hintScreen;
    engine::Ref<engine::Text> hintText;
    engine::Ref<engine::GameObject> solutionScreen;
    engine::Ref<engine::Text> solutionText;

    // Opens the machine of the card; a template that does not exist shows nothing.
    void OpenMachine(MachineCfg* cfg) override;
    void PrepareMachines(const std::string& adventurePath) override;
    void Close();
    // Success: `soundName` nothing for silence, empty for the chime, else a
    // story sound played with the music paused.
    void ShowSolution(int index, std::optional<std::string> soundName);
    void ShowHint(std::string msg);
    void CloseHint();

    MachineCfg* machineCfg() const { return _cfg; }
    MachineCfg* OpenMachineCfg() const override { return _go.get() ? _cfg : nullptr; }
    // The open machine's instance (null when none is open).
    engine::GameObject* machineObject() const { return _go.get(); }
    CodeScreen* cardScreen() const;
    Adventure* adventure() const;

    // "Machine_{ID}_{number}" unless the machine names its template.
    static std::string TemplateName(const MachineCfg& cfg, const std::string& adventureID);

private:
    MachineCfg* _cfg = nullptr;  // belongs to the adventure's configuration
    engine::Ref<engine::GameObject> _go;
    engine::Ref<Adventure> _adventure;
    engine::Ref<CodeScreen> _cardScreen;
};

}  // namespace kavrin
