#pragma once
// The desktop backend's window for tests: 200x200, hidden, silent. Null when
// the backend cannot start (the test then fails on it).
#include <memory>

#include "engine/backend/sdl/SdlBackend.h"

inline std::unique_ptr<engine::SdlBackend> OpenTestWindow() {
    engine::SdlOptions o;
    o.width = 200;
    o.height = 200;
    o.hidden = true;
    o.audio = false;
    auto backend = std::make_unique<engine::SdlBackend>(o);
    if (!backend->Init()) return nullptr;
    return backend;
}
