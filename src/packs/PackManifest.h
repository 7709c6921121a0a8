#pragma once
// manifest.json, the first thing read of a pack: what the adventure is
// (its ID, its title in each language, its version and author), which
// format of pack it is written in, and every file it holds with its size
// and SHA-256, so that a pack changed after it was made is refused.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::packs {

struct PackedFile {
    std::string path;  // inside the pack, '/' between folders
    uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits
};

struct PackManifest {
    // The pack format this build writes, and the formats it reads: every
    // format the app has ever written stays readable.
    static constexpr int kFormatVersion = 1;
    static constexpr int kOldestFormatVersion = 1;
    static constexpr const char* kFileName = "manifest.json";
    // The most files a pack holds (the reader refuses more entries too).
    static constexpr int kMaxFiles = 2000;

    int formatVersion = kFormatVersion;
    std::string id;
    std::string version;  // numbers and dots: "1", "1.2", "2.0.3"
    std::map<std::string, std::string> titles;  // locale name -> title
    std::string author;
    std::vector<std::string> languages;
    uint64_t size = 0;  // the files' bytes, all told
    std::vector<PackedFile> files;

    std::string ToJson() const;
    // The manifest of a pack, or nothing with `error` saying what is wrong in
    // words a player can act on (a newer format says which one it is).
    static std::optional<PackManifest> Parse(std::string_view text, std::string& error);

    // The format a manifest's text says it is written in (whatever else it
    // holds), or 0 when it says none.
    static int FormatOf(std::string_view text);

    // The title in `locale`, else the English one, else any, else the ID.
    std::string Title(const std::string& locale) const;
    const PackedFile* Find(const std::string& path) const;
};

// "1.10" > "1.9" > "1": numbers compared one by one, a missing one is 0.
bool IsVersion(const std::string& version);
int CompareVersions(const std::string& a, const std::string& b);

}  // namespace kavrin::packs
