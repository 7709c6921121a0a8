/*
 * Shares a picture and reports the outcome to a named scene object as a native message. The
 * desktop bridge copies the picture into a folder and posts its report at once, for the next
 * frame. The web bridge reads the picture into memory and gives it to the page, posting by itself
 * only when the share could not be started.
 */
#include "platform/ShareBridge.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#if KAVRIN_WEB
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "platform/NativeMessages.h"
#include "platform/UserFolders.h"

namespace kavrin::platform {
namespace fs = std::filesystem;
namespace {

// Local time without colons or spaces, so it can go straight into a file name, as in
// 2025-03-14_09-05-07. The 19 characters and the terminator fit the buffer.
std::string NowStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &tm);
    return buf;
}

}  // namespace

// Returns the report for the player and changes _lastCopy only after a successful copy, so a
// failed share leaves the earlier path in place.
std::string DesktopShareBridge::CopyToPictures(const std::string& picturePath) {
    std::error_code ec;
    if (!fs::is_regular_file(picturePath, ec)) return "not saved: the picture " + picturePath + " does not exist";
    std::string dir = destinationOverride.empty() ? UserFolders::PicturesDir() : destinationOverride;
    if (dir.empty()) return "not saved: no pictures folder is known";
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return "not saved: cannot create " + dir;
    // A set `stamp` function replaces the clock, which makes the file name predictable.
    std::string base = "kavrin-" + (stamp ? stamp() : NowStamp());
    fs::path target = fs::path(dir) / (base + ".jpg");
    // Two shares within the same second must not overwrite each other.
    for (int n = 2; fs::exists(target, ec); ++n) target = fs::path(dir) / (base + "-" + std::to_string(n) + ".jpg");
    // Without an overwrite option copy_file refuses an existing target, so a file that appears
    // after the loop above is reported as an error and not replaced.
    fs::copy_file(picturePath, target, ec);
    if (ec) return "not saved: " + ec.message();
    _lastCopy = target.string();
    return "saved: " + _lastCopy;
}

void DesktopShareBridge::SharePicture(const std::string& picturePath, const std::string& /*subject*/,
                                      const std::string& /*text*/, const std::string& objectName) {
    std::string report = CopyToPictures(picturePath);
    engine::Log::Info("share: picture " + report);
    // Reported even on failure, so the screen never waits forever.
    NativeMessages::Post(objectName, kSharingDoneMethod, report);
}

#if KAVRIN_WEB
void WebShareBridge::SharePicture(const std::string& picturePath, const std::string& subject,
                                  const std::string& text, const std::string& objectName) {
    std::ifstream in(picturePath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened and an empty one both end up here, and the waiting object still
    // gets its answer.
    if (bytes.empty()) {
        NativeMessages::Post(objectName, kSharingDoneMethod, "not saved: the picture " + picturePath + " is missing");
        return;
    }
    const std::string name = "kavrin-" + NowStamp() + ".jpg";
    // The page copies the bytes before it returns; its answer comes later,
    // through kavrin_web_share_done.
    const int started = EM_ASM_INT({
        if (!Module.kavrinShare) return 0;
        Module.kavrinShare(HEAPU8.slice($0, $0 + $1), UTF8ToString($2), UTF8ToString($3), UTF8ToString($4),
                           UTF8ToString($5));
        return 1;
    }, bytes.data(), static_cast<int>(bytes.size()), name.c_str(), subject.c_str(), text.c_str(), objectName.c_str());
    // Only the case without a share function is answered here; posting after a successful start as
    // well would give the object two answers for one share.
    if (!started) NativeMessages::Post(objectName, kSharingDoneMethod, "not saved: this page cannot share");
}
#endif

}  // namespace kavrin::platform
