#pragma once
// Synchronous local file reads by path or "file://" URL. A loader is given a
// folder and never reads outside it (no "..", no absolute path elsewhere, no
// symlink escape).
#include <optional>
#include <string>

namespace engine {

struct FileResult {
    bool ok = false;
    std::string data;   // the bytes when ok
    std::string error;  // readable message otherwise
};

class FileLoader {
public:
    explicit FileLoader(std::string rootFolder);
    // `url` is a path or "file://" + path (absolute or relative to the root).
    // On failure the error text is also written to the log.
    FileResult Load(const std::string& url) const;
    bool Exists(const std::string& url) const;
    const std::string& root() const { return _root; }
    // Resolves to a canonical path inside the root, or nullopt.
    std::optional<std::string> Resolve(const std::string& url) const;
private:
    std::string _root;
};

}  // namespace engine
