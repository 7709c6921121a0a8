#pragma once
// The current platform services (desktop implementations by default; tests
// swap them) and the start-up steps that use them.
#include <memory>

#include "platform/Analytics.h"
#include "platform/Permissions.h"
#include "platform/PushNotifications.h"
#include "platform/ShareBridge.h"

namespace kavrin::platform {

class Platform {
public:
    static Permissions& permissions();
    static Analytics& analytics();
    static PushNotifications& push();
    static ShareBridge& share();

    static void SetPermissions(std::unique_ptr<Permissions> p);
    static void SetAnalytics(std::unique_ptr<Analytics> a);
    static void SetPush(std::unique_ptr<PushNotifications> p);
    static void SetShare(std::unique_ptr<ShareBridge> s);
    // Back to fresh desktop implementations.
    static void Reset();

    // Hooks the URL opener into Application::OpenURL (main calls it once).
    static void InstallDesktop();

    // Asked at every app start and again at the first menu start.
    static void RequestMicrophonePermission();
    // The first menu start of the process: microphone, analytics state line,
    // push notifications with a handler that does nothing, shown as system
    // notifications while the app is in front.
    static void SetUpOnFirstMenuStart();
    // The handler given to the push service: opening a notification changes nothing.
    static void OnNotificationOpened(const std::string& payload);
};

}  // namespace kavrin::platform
