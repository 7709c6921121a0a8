#pragma once
// The standard machines an adventure writes as content: every
// "Machines/{name}.json" in its folder becomes the template
// "Machines/{name}" for the game in progress. The look is built by the same
// builders as the machines written in code; the scenes install that builder.
#include <functional>
#include <string>
#include <vector>

#include "content/MachineForm.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace kavrin {

class MachineForms {
public:
    // Builds the machine `name` described by `form` under `parent`;
    // `folder` is the adventure's folder, where its pictures are.
    using Builder = std::function<engine::GameObject*(engine::Transform* parent, const std::string& name,
                                                      const MachineFormCfg& form, const std::string& folder)>;
    static void SetBuilder(Builder builder);

    // Registers the machines of the adventure in `adventurePath` (its folder,
    // ending with "/"), withdrawing those of the adventure before. A file that
    // does not parse or bind, or that takes the name of a built-in machine, is
    // logged and left out. Returns the names registered.
    static std::vector<std::string> Register(const std::string& adventurePath);
    // The data-form machines registered now.
    static const std::vector<std::string>& Registered();

    // Reads one machine file through the content loader; false (and a log
    // line) when it cannot be read, does not parse or does not bind, or asks
    // for more controls than a machine's screen holds.
    static bool Load(const std::string& file, MachineFormCfg& out);
    // Why the machine's screen cannot hold what `form` asks for (more than 6
    // switches, 3 counters or 3 card-hint buttons), or an empty text.
    static std::string LimitProblem(const MachineFormCfg& form);
};

}  // namespace kavrin
