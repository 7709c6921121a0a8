#pragma once
// The few platform and media services the front end calls, in one place so
// the screens read as plain calls.
#include <string>

namespace kavrin::services {

void RequestMicrophonePermission();
// First menu start of the process: microphone, analytics state, push set-up.
void SetUpOnFirstMenuStart();
bool PushPermissionAuthorized();
// False where no push service exists (a desktop).
bool PushServiceAvailable();
void SetPushSubscription(bool on);
void OpenURL(const std::string& url);
// The interface click of the sound bank.
void PlayClick();

}  // namespace kavrin::services
