#pragma once
// The push-notification client. The app identifies itself with an application
// id (a GUID) that comes from the build settings or the environment, never
// from the code.
#include <functional>
#include <string>

namespace kavrin::platform {

enum class PushPermission { NotDetermined, Denied, Authorized };
// How a notification that arrives while the app is in front is shown.
enum class InFocusDisplay { None, InAppAlert, Notification };

class PushNotifications {
public:
    using OpenedHandler = std::function<void(const std::string& payload)>;
    virtual ~PushNotifications() = default;
    // Starting the initialisation, then the handler, then its end.
    virtual bool StartInit(const std::string& applicationId) = 0;
    virtual void HandleNotificationOpened(OpenedHandler handler) = 0;
    virtual void EndInit() = 0;
    virtual void SetInFocusDisplaying(InFocusDisplay mode) = 0;
    virtual PushPermission GetPermissionStatus() const = 0;
    virtual bool IsSubscribed() const = 0;
    virtual void SetSubscription(bool on) = 0;
    // Whether a push service reaches this device at all (the settings show
    // the notification switch only then).
    virtual bool IsAvailable() const { return true; }
};

// Desktop: no push service; the permission stays "not determined", the
// subscription switch is remembered, and an opened notification can be
// simulated (it reaches the registered handler).
class DesktopPushNotifications : public PushNotifications {
public:
    bool StartInit(const std::string& applicationId) override;
    void HandleNotificationOpened(OpenedHandler handler) override { _handler = std::move(handler); }
    void EndInit() override;
    void SetInFocusDisplaying(InFocusDisplay mode) override { _display = mode; }
    PushPermission GetPermissionStatus() const override { return PushPermission::NotDetermined; }
    bool IsSubscribed() const override { return _subscribed; }
    void SetSubscription(bool on) override { _subscribed = on; }
    bool IsAvailable() const override { return false; }

    bool initialised() const { return _initialised; }
    const std::string& applicationId() const { return _appId; }
    InFocusDisplay inFocusDisplay() const { return _display; }
    // Simulates the player opening a notification; false when no handler is set.
    bool SimulateOpened(const std::string& payload);

private:
    std::string _appId;
    bool _starting = false;
    bool _initialised = false;
    bool _subscribed = false;
    InFocusDisplay _display = InFocusDisplay::InAppAlert;
    OpenedHandler _handler;
};

// A GUID in its textual form: 8-4-4-4-12 hexadecimal digits.
bool IsValidApplicationId(const std::string& id);
// KAVRIN_PUSH_APP_ID from the environment, else the build setting; may be empty.
std::string ConfiguredPushApplicationId();

}  // namespace kavrin::platform
