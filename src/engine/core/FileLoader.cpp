/*
 * Turns a path or URL into a canonical path, checks that it lies under the root folder, then reads
 * the whole file into a string. Load and LoadText differ only in the size limit that Read passes
 * on. Read runs Resolve first and ReadRegularFile second; the latter is static, knows nothing of
 * the root and checks only file type and size. Failures come back as a FileResult with ok false,
 * not as exceptions from the file calls. The only state is the root path, set once in the
 * constructor.
 */
#include "FileLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Follows links in the part of the path that exists and tidies the rest by text, so a missing file
// still gets a path that Inside can compare.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// Compares whole path components, not characters: with root "/data/app", "/data/app2/x" fails at
// "app" against "app2", where a plain string prefix would match.
bool Inside(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;  // trailing separator of the root
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%20" and friends in a file URL; a broken escape is kept as written.
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // For "%2F", hi is 2 and lo is 15, giving 47, the code of '/'.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// For refusals made before any file is touched; unlike Failed it logs the message itself and
// leaves `reason` empty.
FileResult Fail(std::string message) {
    Log::Error(message);
    FileResult r;
    r.error = std::move(message);
    return r;
}
}  // namespace

FileLoader::FileLoader(std::string rootFolder) {
    std::error_code ec;
    // An empty folder means the working directory. It is made absolute here, so a later change of
    // directory does not move the root.
    fs::path abs = fs::absolute(rootFolder.empty() ? fs::path(".") : fs::path(rootFolder), ec);
    _root = Canonical(abs).string();
}

std::optional<std::string> FileLoader::Resolve(const std::string& url) const {
    std::string path = url;
    static const std::string scheme = "file://";
    if (path.rfind(scheme, 0) == 0) {
        // Decoded before the checks below, so an escaped ".." or null byte is seen by them. A
        // plain path is not decoded: "%20" in it stays three characters.
        path = PercentDecode(path.substr(scheme.size()));
    } else if (path.find("://") != std::string::npos) {
        return std::nullopt;  // only local files
    }
    // The C calls would stop at a null byte and open a shorter path than the one checked.
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    fs::path p(path);
    if (p.is_relative()) p = fs::path(_root) / p;
    fs::path c = Canonical(p);
    if (!Inside(fs::path(_root), c)) return std::nullopt;
    return c.string();
}

bool FileLoader::Exists(const std::string& url) const {
    auto p = Resolve(url);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

namespace {
std::string TooLarge(std::uintmax_t bytes, std::uintmax_t limit, const std::string& kind) {
    return "it is " + std::to_string(bytes) + " bytes, above the limit of " + std::to_string(limit) + " bytes for " + kind;
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A refusal ("Refused to read") or a failure ("Cannot read") naming the file.
FileResult Failed(bool refused, const std::string& displayPath, std::string reason) {
    FileResult r;
    // Built before `reason` is moved from on the next line.
    r.error = (refused ? "Refused to read '" : "Cannot read '") + displayPath + "': " + reason;
    r.reason = std::move(reason);
    return r;
}

FileResult Unreadable(const std::string& displayPath, int error) {
    // ENOTDIR arises when a file stands where a folder is needed, as in "a.txt/b".
    if (error == ENOENT || error == ENOTDIR) return Failed(false, displayPath, "no such file");
    return Failed(false, displayPath, std::strerror(error));
}
}  // namespace

std::string FileLoader::TextFileSizeProblem(const std::string& displayPath, std::uintmax_t bytes) {
    // The limit itself is allowed: 4194304 bytes pass, 4194305 do not.
    if (bytes <= kMaxTextFileBytes) return {};
    return "Refused to read '" + displayPath + "': " + TooLarge(bytes, kMaxTextFileBytes, "a content file");
}

FileResult FileLoader::ReadRegularFile(const std::string& path, std::uintmax_t maxBytes, const std::string& displayPath,
                                       const std::string& kind) {
    // Looked at before it is opened: opening a pipe or a device can block
    // or act. Looked at again once open, in case it was swapped meanwhile.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Unreadable(displayPath, errno);
    if (!S_ISREG(st.st_mode)) return Failed(true, displayPath, "it is not a regular file");
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place since the stat.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) return Unreadable(displayPath, errno);
    // fstat asks about the descriptor, so type and size belong to the file really opened.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return Failed(true, displayPath, "it is not a regular file");
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) return Failed(true, displayPath, TooLarge(size, maxBytes, kind));
    FileResult r;
    try {
        r.data.reserve(static_cast<size_t>(size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(file.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Failed(false, displayPath, std::string("read error (") + std::strerror(errno) + ")");
            if (n == 0) break;
            // Tested before appending, so `data` never exceeds the limit. With 4 MiB, 64 full
            // reads of 65536 bytes fit exactly; one byte more is refused.
            if (r.data.size() + static_cast<size_t>(n) > maxBytes)  // it grew while being read
                return Failed(true, displayPath, TooLarge(r.data.size() + static_cast<size_t>(n), maxBytes, kind));
            r.data.append(buf, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return Failed(false, displayPath, "it is too large to hold in memory");
    }
    r.ok = true;
    return r;
}

FileResult FileLoader::Load(const std::string& url) const { return Read(url, false); }

FileResult FileLoader::LoadText(const std::string& url) const { return Read(url, true); }

FileResult FileLoader::Read(const std::string& url, bool text) const {
    // Resolve rejects these too, but its nullopt carries no cause; testing here gives them their
    // own message.
    if (url.rfind("file://", 0) != 0 && url.find("://") != std::string::npos)
        return Fail("Refused to read '" + url + "': only local files can be read");
    auto p = Resolve(url);
    if (!p) return Fail("Refused to read '" + url + "': it is outside the folder '" + _root + "'");
    FileResult r = ReadRegularFile(*p, text ? kMaxTextFileBytes : kNoSizeLimit, url, "a content file");
    // ReadRegularFile does not log, while Fail already has, so each failure is logged once.
    if (!r.ok) Log::Error(r.error);
    return r;
}

}  // namespace engine
