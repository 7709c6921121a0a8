/*
 * Maps a path or file URL to a canonical path, checks it against the loader's root and reads the
 * whole file into memory. Load and LoadText both end in Read, which asks Resolve for the path
 * first and opens the file only when one came back. Exists goes through the same Resolve, so a
 * path outside the root counts as absent. A refusal or failure in Read leaves through Fail, which
 * logs the message and also returns it in the result.
 */
#include "FileLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// weakly_canonical accepts a path whose last parts do not exist, so a missing file still gets a
// path to test against the root. The error_code form keeps a failed lookup from throwing.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// Compares whole components, not characters: with the root /data/app, the path /data/app2/x fails
// at "app2" although its text begins the same. Both paths must already be canonical. The root
// itself counts as inside.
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
        // An escape needs two characters after the '%', so "%2" at the end of the text is copied
        // unchanged.
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, the letter A.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

FileResult Fail(std::string message) {
    Log::Error(message);
    FileResult r;
    r.error = std::move(message);
    return r;
}
}  // namespace

// An empty folder means the working directory. The root is made absolute once, so a later change
// of the working directory does not move it.
FileLoader::FileLoader(std::string rootFolder) {
    std::error_code ec;
    fs::path abs = fs::absolute(rootFolder.empty() ? fs::path(".") : fs::path(rootFolder), ec);
    _root = Canonical(abs).string();
}

std::optional<std::string> FileLoader::Resolve(const std::string& url) const {
    std::string path = url;
    static const std::string scheme = "file://";
    if (path.rfind(scheme, 0) == 0) {
        path = PercentDecode(path.substr(scheme.size()));
    } else if (path.find("://") != std::string::npos) {
        return std::nullopt;  // only local files
    }
    // Tested after decoding because "%00" turns into a NUL, which would cut the path short in the
    // system calls.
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

std::string FileLoader::TextFileSizeProblem(const std::string& displayPath, std::uintmax_t bytes) {
    if (bytes <= kMaxTextFileBytes) return {};
    return "Refused to read '" + displayPath + "': it is " + std::to_string(bytes) +
           " bytes, above the limit of " + std::to_string(kMaxTextFileBytes) + " bytes for a content file";
}

FileResult FileLoader::Load(const std::string& url) const { return Read(url, false); }

FileResult FileLoader::LoadText(const std::string& url) const { return Read(url, true); }

FileResult FileLoader::Read(const std::string& url, bool text) const {
    // Resolve refuses other schemes as well; testing here first gives them their own message.
    if (url.rfind("file://", 0) != 0 && url.find("://") != std::string::npos)
        return Fail("Refused to read '" + url + "': only local files can be read");
    auto p = Resolve(url);
    if (!p) return Fail("Refused to read '" + url + "': it is outside the folder '" + _root + "'");
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return Fail("Cannot read '" + url + "': no such file");
    if (text) {
        // The size is checked before the file is opened: 4194304 bytes pass, 4194305 are refused.
        const std::uintmax_t size = fs::file_size(*p, ec);
        if (ec) return Fail("Cannot read '" + url + "': " + ec.message());
        if (std::string problem = TextFileSizeProblem(url, size); !problem.empty()) return Fail(problem);
    }
    std::ifstream in(*p, std::ios::binary);
    if (!in) return Fail("Cannot read '" + url + "': the file cannot be opened");
    std::ostringstream ss;
    ss << in.rdbuf();
    // The test is on the input stream: an empty file only sets the fail bit of `ss`, so it still
    // loads as ok with empty data.
    if (in.bad()) return Fail("Cannot read '" + url + "': read error");
    FileResult r;
    r.ok = true;
    r.data = ss.str();
    return r;
}

}  // namespace engine
