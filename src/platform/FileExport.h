#pragma once
// Files the players take away from the app (the history of plays, the
// playtest file): on the desktop they go to the user's documents folder
// under a name of their own, never over an earlier file; in the browser the
// page downloads them.
#include <string>

namespace kavrin::platform {

class FileExport {
public:
    // Writes `bytes` as `name` ("kavrin-history-2025-03-14.csv"). The report
    // says what happened, for the players: "saved: PATH", "downloaded: NAME"
    // or "not saved: WHY".
    static std::string Export(const std::string& name, const std::string& bytes, const std::string& mimeType);
    // Where the desktop puts them (a test's folder when set).
    static std::string folderOverride;
};

}  // namespace kavrin::platform
