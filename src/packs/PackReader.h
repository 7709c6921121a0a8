#pragma once
// Reads a pack (a zip file) entry by entry through libarchive and hands each
// file to a sink, checking everything a hostile pack could try before a
// byte of it is written: names that climb out of the pack or are absolute,
// links, device files, names equal but for letter case, control characters
// in names, too many files, too many bytes, a compression ratio no honest
// pack has, text files and pictures above the app's own limits, a manifest
// that does not match what the pack holds, an archive cut short.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "packs/PackManifest.h"

namespace kavrin::packs {

// What went wrong, for the words the player reads; the findings say where.
enum class PackFault {
    None,
    NotAPack,     // not a zip, or no manifest: not an adventure pack at all
    Damaged,      // the archive is cut short or broken
    Unsafe,       // a name, a link or a device file the app never writes
    TooLarge,     // too many files or bytes, or a zip bomb
    Tampered,     // the manifest does not match the files
    NewerFormat,  // written for a newer app
    BuiltIn,      // its ID is an adventure built into the app
    Content,      // the adventure inside does not pass the content check
    Unwritable,   // the data folder refused a file
};

struct PackLimits {
    int maxFiles = PackManifest::kMaxFiles;
    uint64_t maxUnpackedBytes = 256ull * 1024 * 1024;
    uint64_t maxRatio = 100;  // unpacked bytes per byte of the pack
    uint64_t maxTextBytes = 4ull * 1024 * 1024;  // JSON and text files, as the content loader reads them
};

// Where unpacked files go. Paths are checked before the sink sees them.
class PackSink {
public:
    virtual ~PackSink() = default;
    virtual bool Folder(const std::string& path, std::string& error) = 0;
    virtual bool Begin(const std::string& path, std::string& error) = 0;
    virtual bool Write(const char* data, size_t size, std::string& error) = 0;
    virtual bool End(std::string& error) = 0;
    // A file that was begun and is then refused.
    virtual void Abandon() {}
};

// Keeps nothing: for reading a pack only to check it.
class NullSink : public PackSink {
public:
    bool Folder(const std::string&, std::string&) override { return true; }
    bool Begin(const std::string&, std::string&) override { return true; }
    bool Write(const char*, size_t, std::string&) override { return true; }
    bool End(std::string&) override { return true; }
};

// Writes into `root`, an empty folder the caller made for this pack alone.
// Files are created new (never through an existing name or a link).
class FolderSink : public PackSink {
public:
    explicit FolderSink(std::string root) : _root(std::move(root)) {}
    ~FolderSink() override;
    bool Folder(const std::string& path, std::string& error) override;
    bool Begin(const std::string& path, std::string& error) override;
    bool Write(const char* data, size_t size, std::string& error) override;
    bool End(std::string& error) override;
    void Abandon() override;

private:
    std::string _root;
    std::string _current;
    int _fd = -1;
};

struct PackReadResult {
    PackFault fault = PackFault::None;
    std::vector<std::string> findings;  // the first says why the pack is refused
    std::optional<PackManifest> manifest;
    std::vector<PackedFile> files;  // as found, the manifest itself left out
    uint64_t packBytes = 0;
    int requiredFormat = 0;  // NewerFormat: the format the pack is written in
    bool ok() const { return fault == PackFault::None; }
    void Refuse(PackFault f, std::string finding);
};

// Reads the whole pack into `sink`. On any fault the reading stops there:
// nothing more is written, and the caller throws away what the sink holds.
PackReadResult ReadPackFile(const std::string& file, PackSink& sink, const PackLimits& limits = {});
PackReadResult ReadPackBytes(const void* data, size_t size, PackSink& sink, const PackLimits& limits = {});

// The folders and files a pack of adventure `id` may hold:
//   content/GameData/ID/...      the adventure's folder
//   content/Covers/ID.jpg|png    its cover in the boxes
//   content/Skins/NAME/...       the skin it names
//   resources/Sounds/...         the sounds and music it names
//   resources/Covers/ID.*        its cover sprite
// and manifest.json. Empty when `path` fits, else why not.
std::string LayoutProblem(const std::string& id, const std::string& path);

// Checks the manifest against the files found (and the layout), filling
// `result`; ReadPack* call it once the archive is read.
void CheckManifest(const std::string& manifestText, PackReadResult& result);

}  // namespace kavrin::packs
