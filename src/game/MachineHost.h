#pragma once
// What the game screen knows of the machine host: a panel that opens the
// machine of a card. The machines themselves sit above the game (they reach
// the countdown, the music and the flags through it), so the game talks to
// their host only through this.
#include <string>

#include "engine/core/Object.h"

namespace kavrin {

struct MachineCfg;

class MachineHost : public engine::Behaviour {
public:
    // Opens the machine of the card; a template that does not exist shows nothing.
    virtual void OpenMachine(MachineCfg* cfg) = 0;
    // At the start of a game: the machines the adventure describes as
    // content, in the folder `adventurePath` (ending with "/"), become
    // templates the cards can open.
    virtual void PrepareMachines(const std::string& adventurePath) = 0;
    // The machine on the screen now, null when none is open.
    virtual MachineCfg* OpenMachineCfg() const = 0;
};

}  // namespace kavrin
