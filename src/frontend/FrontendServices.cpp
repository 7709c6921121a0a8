/*
 * Forwards the front end's service calls to the platform layer, the engine and the sound bank,
 * keeping no state of its own.
 */
#include "frontend/FrontendServices.h"

#include "engine/core/Engine.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#if __has_include("media/SoundBank.h")
#include "media/SoundBank.h"
// Set only when the sound bank header can be found at compile time; without it PlayClick has an
// empty body and makes no sound.
#define KAVRIN_HAS_SOUNDBANK 1
#endif

namespace kavrin::services {

void RequestMicrophonePermission() { platform::Platform::RequestMicrophonePermission(); }

void SetUpOnFirstMenuStart() { platform::Platform::SetUpOnFirstMenuStart(); }

bool PushPermissionAuthorized() {
    return platform::Platform::push().GetPermissionStatus() == platform::PushPermission::Authorized;
}

bool PushServiceAvailable() { return platform::Platform::push().IsAvailable(); }

void SetPushSubscription(bool on) { platform::Platform::push().SetSubscription(on); }

void OpenURL(const std::string& url) { engine::Application::OpenURL(url); }

void PlayClick() {
#ifdef KAVRIN_HAS_SOUNDBANK
    SoundBank::Play("click");
#endif
}

}  // namespace kavrin::services
