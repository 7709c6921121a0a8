#pragma once
// Synchronous local file reads by path or "file://" URL. A loader is given a
// folder and never reads outside it (no "..", no absolute path elsewhere, no
// symlink escape).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct FileResult {
    bool ok = false;
    std::string data;   // the bytes when ok
    std::string error;  // readable message otherwise
    std::string reason; // the same without the file's name ("it is not a regular file")
};

class FileLoader {
public:
    explicit FileLoader(std::string rootFolder);
    // `url` is a path or "file://" + path (absolute or relative to the root).
    // On failure the error text is also written to the log.
    FileResult Load(const std::string& url) const;
    // Load for JSON and text content: a file above kMaxTextFileBytes is
    // refused before a byte of it is read (pictures are bounded by their
    // pixel count instead, see ImageSize.h).
    FileResult LoadText(const std::string& url) const;
    bool Exists(const std::string& url) const;
    const std::string& root() const { return _root; }
    // Resolves to a canonical path inside the root, or nullopt.
    std::optional<std::string> Resolve(const std::string& url) const;

    // The largest JSON or text content file the app reads: 4 MiB. The largest
    // real adventure with all its string tables is far below 1 MiB; a file
    // beyond this is a mistake or hostile and would stall the menu.
    static constexpr std::uintmax_t kMaxTextFileBytes = 4u * 1024 * 1024;
    // The refusal for a text file of `bytes` bytes named `displayPath`, or
    // an empty text when the size is fine. The content checker says the same.
    static std::string TextFileSizeProblem(const std::string& displayPath, std::uintmax_t bytes);

    // The whole of the regular file `path` (a link is followed to what it
    // names), refused unread when it is anything else (a pipe would block
    // the reader, a device never end) or holds more than `maxBytes`; a file
    // that grows past the limit while it is read is refused too. Nothing is
    // logged; the error text names the file `displayPath` and, for a file
    // too large, says what kind of file it was meant to be (`kind`).
    static FileResult ReadRegularFile(const std::string& path, std::uintmax_t maxBytes, const std::string& displayPath,
                                      const std::string& kind = "a file");
    static constexpr std::uintmax_t kNoSizeLimit = ~std::uintmax_t(0);

private:
    FileResult Read(const std::string& url, bool text) const;
    std::string _root;
};

}  // namespace engine
