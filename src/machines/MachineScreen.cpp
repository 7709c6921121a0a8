/*
 * Hosts one machine at a time on behalf of an adventure. OpenMachine finds the template by name,
 * replaces a machine still open with a new instance, and keeps the configuration in _cfg and the
 * instance in _go. ShowSolution marks that configuration as succeeded and shows either a solution
 * text or the result card, then hands any follow-up object or event to the adventure. Close drops
 * _go but leaves _cfg pointing at the last machine.
 */
#include "machines/MachineScreen.h"

#include <vector>

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/GameText.h"
#include "machines/MachineForms.h"
#include "media/SoundBank.h"

namespace kavrin {

CodeScreen* MachineScreen::cardScreen() const { return _cardScreen.get(); }
Adventure* MachineScreen::adventure() const { return _adventure.get(); }

// An ID of "Ostravel" and a number of 60 give "Machine_Ostravel_60", which OpenMachine then looks
// up under "Machines/".
std::string MachineScreen::TemplateName(const MachineCfg& cfg, const std::string& adventureID) {
    if (!cfg.name.empty()) return cfg.name;
    return "Machine_" + adventureID + "_" + std::to_string(cfg.number);
}

void MachineScreen::PrepareMachines(const std::string& adventurePath) { MachineForms::Register(adventurePath); }

void MachineScreen::OpenMachine(MachineCfg* cfg) {
    if (!cfg) return;
    // Looked up on the first opening and kept; while no adventure is found, later openings search
    // again. The first child holding a card screen wins.
    if (!_adventure) {
        _adventure = Adventure::Of(*this);
        for (auto& child : gameObject()->children())
            if (auto* cs = child->GetComponentInChildren<CodeScreen>(true)) {
                _cardScreen = cs;
                break;
            }
    }
    if (solutionScreen) solutionScreen->SetActive(false);
    _cfg = cfg;

    const std::string id = _adventure && _adventure->cfg ? _adventure->cfg->ID : std::string();
    const std::string path = "Machines/" + TemplateName(*cfg, id);
    engine::Template t = engine::Resources::LoadTemplate(path);
    if (!t) {
        // The keypad has already closed: the players simply see no machine.
        engine::Log::Info("no machine template " + path);
        return;
    }
    // A machine still open (opened again from its own result) makes room first.
    if (_go) {
        // Hidden first, since Destroy takes effect at the end of the frame and the old machine
        // would otherwise show beside the new one.
        _go->SetActive(false);
        engine::Object::Destroy(_go.get());
        _go = nullptr;
    }
    gameObject()->SetActive(true);
    engine::Transform* parent = machineRoot ? machineRoot.get() : transform();
    _go = engine::Instantiate(t, parent);
    if (!_go) return;
    if (_adventure) {
        _adventure->UpdateFonts(_go.get());
        _adventure->HighFps(true);
    }
    // Marked and recorded only here, so an opening that found no template or gave no instance
    // leaves no entry in the timeline.
    cfg->SetOpened(true);
    if (_adventure) {
        TimelineEntry e;
        e.kind = TimelineEntry::Kind::Machine;
        e.number = cfg->number;
        _adventure->Record(e);
    }
}

void MachineScreen::Close() {
    if (_go) {
        // Destroyed at the end of the frame: Close is usually called from one
        // of the machine's own buttons or sequences, which must not vanish
        // under their own feet. Hidden at once, so nothing of it runs on.
        _go->SetActive(false);
        engine::Object::Destroy(_go.get());
        _go = nullptr;
    }
    engine::Resources::UnloadUnusedAssets();
    gameObject()->SetActive(false);
    if (solutionScreen) solutionScreen->SetActive(false);
    if (_cardScreen) _cardScreen->gameObject()->SetActive(false);
    if (_adventure) _adventure->HighFps(false);
}

void MachineScreen::ShowSolution(int index, std::optional<std::string> soundName) {
    if (!_cfg) return;
    // Must come before SetSucceeded: the guard reads the old state, so a machine solved a second
    // time is not recorded twice.
    if (_adventure && !_cfg->Succeeded())
        _adventure->Record(TimelineEntry::Handing(TimelineEntry::Kind::Solved, _cfg->number, _cfg->cardsToTake, _cfg->cardsToDiscard));
    _cfg->SetSucceeded(true);
    if (soundName) {
        if (soundName->empty())
            SoundBank::Play("chime");
        else if (_adventure)
            _adventure->PlaySound(*soundName, true);
    }
    if (_cfg->solutions.empty()) {
        if (_cardScreen) _cardScreen->ShowMachineResult(_cfg);
    } else {
        const std::vector<std::string> entries = SplitCards(_cfg->solutions);
        std::string text;
        // Index 1 of two entries picks the second; index 2 is logged and the solution screen still
        // opens, with an empty text.
        if (index >= 0 && index < static_cast<int>(entries.size())) {
            text = entries[static_cast<size_t>(index)];
        } else {
            engine::Log::Error("machine " + std::to_string(_cfg->number) + " has no solution " +
                               std::to_string(index));
        }
        if (solutionText) solutionText->text = text;
        if (solutionScreen) solutionScreen->SetActive(true);
    }
    if (_adventure) {
        // Zero means that success leads to no hidden object or event.
        if (_cfg->objectNumber != 0) _adventure->SetNextHiddenObject(_cfg->objectNumber);
        if (_cfg->eventNumber != 0) _adventure->SetNextEvent(_cfg->eventNumber);
    }
}

void MachineScreen::ShowHint(std::string msg) {
    SoundBank::Play("xilo");
    if (hintText) hintText->text = msg;
    if (hintScreen) hintScreen->SetActive(true);
}

void MachineScreen::CloseHint() {
    if (hintScreen) hintScreen->SetActive(false);
}

}  // namespace kavrin
