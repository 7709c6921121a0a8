#pragma once
// Runtime permission requests. The app never reads the answer: it starts the
// same way whether the player grants or refuses.
#include <string>
#include <vector>

namespace kavrin::platform {

inline constexpr const char* kRecordAudioPermission = "android.permission.RECORD_AUDIO";

class Permissions {
public:
    virtual ~Permissions() = default;
    virtual void RequestUserPermissions(const std::vector<std::string>& names) = 0;
    // What was asked so far (for the log and the tests).
    virtual const std::vector<std::string>& requested() const = 0;
};

// The desktop has no runtime permissions: everything counts as granted.
class DesktopPermissions : public Permissions {
public:
    void RequestUserPermissions(const std::vector<std::string>& names) override;
    const std::vector<std::string>& requested() const override { return _requested; }
private:
    std::vector<std::string> _requested;
};

}  // namespace kavrin::platform
