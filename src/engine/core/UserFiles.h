#pragma once
// Files the app keeps for the player in the user's data folder
// (Application::persistentDataPath): preferences, the game in progress.
// Writes are atomic (a temporary file, then a rename), so a crash or a closed
// browser tab never leaves half a file; in the browser build each write is
// then copied into the browser's own storage, where it survives a reload.
#include <optional>
#include <string>

namespace engine {

class UserFiles {
public:
    // `name` is a plain file name in the data folder ("save.json"): no folders, no "..".
    // False (logged) when the name is not one or the file cannot be written.
    static bool Write(const std::string& name, const std::string& bytes);
    // The whole file; nothing when it is missing, unreadable or the name is not a plain one.
    static std::optional<std::string> Read(const std::string& name);
    static bool Remove(const std::string& name);
    // Writes `bytes` to `path` through a temporary file beside it.
    static bool WriteAtomically(const std::string& path, const std::string& bytes);
    // Copies the data folder into the browser's storage (nothing elsewhere).
    static void Persist();
    static bool IsPlainName(const std::string& name);
};

}  // namespace engine
