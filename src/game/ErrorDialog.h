#pragma once
// A panel for a problem the players cannot fix; its content is made in the scene.
#include "engine/core/Object.h"

namespace kavrin {

class ErrorDialog : public engine::Behaviour {
public:
    void OnQuit();
};

}  // namespace kavrin
