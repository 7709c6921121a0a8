/*
 * Checks the push application id and keeps the desktop client's state. StartInit accepts or
 * refuses an id, and EndInit completes the start only if one was accepted. A registered handler is
 * reached through SimulateOpened alone.
 */
#include "platform/PushNotifications.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

#ifndef KAVRIN_PUSH_APP_ID
#define KAVRIN_PUSH_APP_ID ""
#endif

namespace kavrin::platform {

bool IsValidApplicationId(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        // The dashes follow from the group lengths: 8, then 8+1+4 = 13, 18 and 23, leaving
        // positions 24 to 35 for the last twelve digits.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

std::string ConfiguredPushApplicationId() {
    // A variable that is set but empty counts as unset, so the build setting still applies.
    if (const char* env = std::getenv("KAVRIN_PUSH_APP_ID"); env && *env) return env;
    return KAVRIN_PUSH_APP_ID;
}

bool DesktopPushNotifications::StartInit(const std::string& applicationId) {
    _starting = false;
    if (!IsValidApplicationId(applicationId)) {
        // No id configured (the usual desktop case) or a malformed one: stay off.
        engine::Log::Warning(applicationId.empty()
                                 ? "push notifications: no application id configured, notifications stay off"
                                 : "push notifications: the configured application id is not a GUID, notifications stay off");
        return false;
    }
    _appId = applicationId;
    _starting = true;
    return true;
}

void DesktopPushNotifications::EndInit() {
    // Without an accepted StartInit just before, this changes nothing.
    if (_starting) _initialised = true;
    _starting = false;
}

bool DesktopPushNotifications::SimulateOpened(const std::string& payload) {
    if (!_handler) return false;
    _handler(payload);
    return true;
}

}  // namespace kavrin::platform
