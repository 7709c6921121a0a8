/*
 * Puts process-wide statics and singletons back to their starting values between tests, and
 * locates the source tree from the environment. Only shared state is reset; the objects a test
 * owns are its own to drop.
 */
#include "support/FreshProcess.h"

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "frontend/Menu.h"
#include "game/Adventure.h"
#include "game/GameSave.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/NativeMessages.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"

namespace testsupport {

std::filesystem::path SourceRoot() {
    // Only an unset variable falls back to the working folder: one set to nothing gives an empty
    // path.
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    return src ? std::filesystem::path(src) : std::filesystem::current_path();
}

void FreshProcess() {
    engine::Engine::Get().Reset();
    engine::AudioMixer::ClearRegistry();
    engine::AudioSystem::ClearHistory();
    Nolvarine::LocalizationManager::Destroy();
    Nolvarine::LocaleGlobals::ResetCachedLocale();
    kavrin::platform::Platform::Reset();
    kavrin::platform::NativeMessages::Reset();
    kavrin::Adventure::AdventureName.clear();
    kavrin::Adventure::Config.reset();
    kavrin::Adventure::Language.clear();
    kavrin::GameSave::Reset();
    kavrin::Menu::_firstLaunch = true;
    engine::Application::isFocused = true;
    kavrin::scenes::RegisterAll();
}

}  // namespace testsupport
