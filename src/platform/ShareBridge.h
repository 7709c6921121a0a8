#pragma once
// Sharing a picture through the platform. The bridge reports the end of
// sharing by calling "AndroidSharingDone" on the scene object whose name it
// was given (through NativeMessages).
#include <functional>
#include <string>

namespace kavrin::platform {

inline constexpr const char* kSharingDoneMethod = "AndroidSharingDone";

class ShareBridge {
public:
    virtual ~ShareBridge() = default;
    virtual void SharePicture(const std::string& picturePath, const std::string& subject, const std::string& text,
                              const std::string& objectName) = 0;
};

// Desktop: copies the picture into the user's pictures folder under a dated
// name and reports where it went (or why it could not).
class DesktopShareBridge : public ShareBridge {
public:
    void SharePicture(const std::string& picturePath, const std::string& subject, const std::string& text,
                      const std::string& objectName) override;

    // Tests: a fixed destination folder and clock ("YYYY-MM-DD_HH-MM-SS").
    std::string destinationOverride;
    std::function<std::string()> stamp;
    const std::string& lastCopy() const { return _lastCopy; }

    // The text reported back; starts with "saved:" on success.
    std::string CopyToPictures(const std::string& picturePath);

private:
    std::string _lastCopy;
};

#if KAVRIN_WEB
// The browser: the page hands the picture to the browser's own share sheet
// where it takes files, and downloads it otherwise. The page reports back
// "shared", "downloaded: NAME", "cancelled" or "not saved: why".
class WebShareBridge : public ShareBridge {
public:
    void SharePicture(const std::string& picturePath, const std::string& subject, const std::string& text,
                      const std::string& objectName) override;
};
#endif

}  // namespace kavrin::platform
