/*
 * Keeps one process-wide set of services, which the accessors hand out by reference and the
 * setters replace. The build decides which share bridge is the default. The first-menu step drives
 * these services through the same accessors, so replacements put in beforehand are the ones it
 * uses.
 */
#include "platform/Platform.h"

#include "engine/core/Engine.h"
#include "platform/UrlOpener.h"

namespace kavrin::platform {
namespace {

struct Services {
    std::unique_ptr<Permissions> permissions = std::make_unique<DesktopPermissions>();
    std::unique_ptr<Analytics> analytics = std::make_unique<FileAnalytics>();
    std::unique_ptr<PushNotifications> push = std::make_unique<DesktopPushNotifications>();
#if KAVRIN_WEB
    std::unique_ptr<ShareBridge> share = std::make_unique<WebShareBridge>();
#else
    std::unique_ptr<ShareBridge> share = std::make_unique<DesktopShareBridge>();
#endif
};

// Built at first use, so static initialisation order in other files does not matter.
Services& services() {
    static Services s;
    return s;
}

}  // namespace

Permissions& Platform::permissions() { return *services().permissions; }
Analytics& Platform::analytics() { return *services().analytics; }
PushNotifications& Platform::push() { return *services().push; }
ShareBridge& Platform::share() { return *services().share; }

// The setters destroy the previous service, so references taken earlier dangle. Passing null is
// not allowed, because the accessors dereference without a check.
void Platform::SetPermissions(std::unique_ptr<Permissions> p) { services().permissions = std::move(p); }
void Platform::SetAnalytics(std::unique_ptr<Analytics> a) { services().analytics = std::move(a); }
void Platform::SetPush(std::unique_ptr<PushNotifications> p) { services().push = std::move(p); }
void Platform::SetShare(std::unique_ptr<ShareBridge> s) { services().share = std::move(s); }
// Replaces all the services at once, with the same effect on old references. The URL handler set
// by InstallDesktop stays.
void Platform::Reset() { services() = Services{}; }

void Platform::InstallDesktop() {
    engine::Application::openUrlHandler = [](const std::string& url) { UrlOpener::Open(url); };
}

void Platform::RequestMicrophonePermission() { permissions().RequestUserPermissions({kRecordAudioPermission}); }

void Platform::OnNotificationOpened(const std::string& /*payload*/) {
    // Opening a notification only brings the app to the front.
}

void Platform::SetUpOnFirstMenuStart() {
    RequestMicrophonePermission();
    LogAnalyticsState();
    // The reference is held across the calls below, so the push service must not be replaced
    // during them.
    PushNotifications& p = push();
    p.StartInit(ConfiguredPushApplicationId());
    p.HandleNotificationOpened(&Platform::OnNotificationOpened);
    p.EndInit();
    p.SetInFocusDisplaying(InFocusDisplay::Notification);
}

}  // namespace kavrin::platform
