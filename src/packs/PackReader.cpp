/*
 * Unpacks a zip archive into a sink and decides whether it is an acceptable pack. Entries are
 * taken in archive order: kind, name and clashes with earlier names are checked first, then the
 * data goes piece by piece through limits and digest to the sink. The manifest is held back in
 * memory and compared, after the last entry, with the names, sizes and digests collected on the
 * way. The sink thus has its files before the verdict is known, and a caller must look at the
 * result before using them. FolderSink writes to disk, one open file at a time.
 */
#include "packs/PackReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/render/ImageSize.h"
#include "packs/PackNames.h"
#include "packs/Sha256.h"

namespace kavrin::packs {

namespace fs = std::filesystem;

namespace {

// A picture's size is in its first bytes (a JPEG's may follow a large
// block of camera data): this much of each picture is kept for the check.
constexpr size_t kPictureHead = 1024 * 1024;

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes the folded name, so "A.JSON" falls under the text limit as well.
bool IsTextFile(const std::string& folded) {
    return EndsWith(folded, ".json") || EndsWith(folded, ".txt") || EndsWith(folded, ".play");
}

bool IsPicture(const std::string& folded) {
    return EndsWith(folded, ".png") || EndsWith(folded, ".jpg") || EndsWith(folded, ".jpeg");
}

std::string MiB(uint64_t bytes) {
    if (bytes < 1024 * 1024) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

struct ArchiveDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};

std::string ArchiveError(archive* a) {
    const char* s = archive_error_string(a);
    return s && *s ? Printable(s) : "unknown error";
}

// Every folder above `path` ("a/b/c" -> "a", "a/b").
std::vector<std::string> Parents(const std::string& path) {
    std::vector<std::string> out;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (slash + 1 < path.size()) out.push_back(path.substr(0, slash));
    return out;
}

// One run over one archive. Entry and File return false once a refusal stands in the result, and
// Run then stops reading; the refusing helpers give false themselves, so a check can refuse and
// return in one statement. The archive, sink, limits and result belong to the caller and must
// outlive the run.
class Reader {
public:
    Reader(archive* a, PackSink& sink, const PackLimits& limits, uint64_t packBytes, PackReadResult& result)
        : _a(a), _sink(sink), _limits(limits), _result(result) {
        _result.packBytes = packBytes;
    }

    void Run() {
        for (;;) {
            archive_entry* entry = nullptr;
            // The library's codes fall as they get worse: ARCHIVE_FAILED and ARCHIVE_FATAL lie
            // below ARCHIVE_WARN, so those two end the run and a warning does not.
            int r = archive_read_next_header(_a, &entry);
            if (r == ARCHIVE_EOF) break;
            // A warning is a name the locale cannot show; its UTF-8 form is
            // what is checked and used.
            if (r < ARCHIVE_WARN || !entry) {
                Damaged(r);
                return;
            }
            if (!Entry(entry)) return;
        }
        if (_entries == 0) {
            _result.Refuse(PackFault::NotAPack, "the file is empty or not a zip archive: not an adventure pack");
            return;
        }
        if (!_sawManifest) {
            _result.Refuse(PackFault::NotAPack, "the pack has no manifest.json: it is not an adventure pack");
            return;
        }
        // The manifest may stand anywhere in the archive, and its check needs the size and digest
        // of every other file, so it waits for the end.
        CheckManifest(_manifest, _result);
    }

private:
    void Damaged(int r) {
        // Only before the first entry can the cause be a file of another kind, which is told by
        // the words of the library's message. Once an entry has been read, a failure counts as
        // damage.
        std::string why = ArchiveError(_a);
        if (_entries == 0 && r != ARCHIVE_EOF && why.find("Unrecognized archive format") != std::string::npos)
            _result.Refuse(PackFault::NotAPack, "the file is not a zip archive: not an adventure pack");
        else
            _result.Refuse(PackFault::Damaged, "the pack is damaged or cut short (" + why + ")");
    }

    bool Unsafe(const std::string& finding) {
        _result.Refuse(PackFault::Unsafe, finding);
        return false;
    }

    bool TooLarge(const std::string& finding) {
        _result.Refuse(PackFault::TooLarge, finding);
        return false;
    }

    // The kind of entry, before its name is trusted for anything.
    bool KindProblem(archive_entry* e, const std::string& shown) {
        // Asked before the file type, since a hard link may carry the type of a plain file.
        // Despite its name, the method gives true when there is no problem.
        if (archive_entry_hardlink(e)) return Unsafe("\"" + shown + "\" is a hard link: a pack holds plain files only");
        switch (archive_entry_filetype(e)) {
            case AE_IFREG:
            case AE_IFDIR: return true;
            case AE_IFLNK: return Unsafe("\"" + shown + "\" is a symbolic link: a pack holds plain files only");
            case AE_IFCHR:
            case AE_IFBLK: return Unsafe("\"" + shown + "\" is a device file: a pack holds plain files only");
            case AE_IFIFO: return Unsafe("\"" + shown + "\" is a named pipe: a pack holds plain files only");
            case AE_IFSOCK: return Unsafe("\"" + shown + "\" is a socket: a pack holds plain files only");
            default: return Unsafe("\"" + shown + "\" is not a plain file: a pack holds plain files only");
        }
    }

    bool Entry(archive_entry* e) {
        // Counts folders and the manifest too, not just the files that reach the sink.
        if (++_entries > _limits.maxFiles)
            return TooLarge("the pack holds more than " + std::to_string(_limits.maxFiles) + " files");
        const char* utf8 = archive_entry_pathname_utf8(e);
        const char* raw = archive_entry_pathname(e);
        if (!utf8 && !raw) return Unsafe("a name in the pack is not UTF-8 text");
        // A name without a UTF-8 form is taken as raw bytes, and PathProblem then refuses it if
        // those are not UTF-8.
        const std::string path = utf8 ? utf8 : raw;
        const std::string shown = Printable(path);
        if (!KindProblem(e, shown)) return false;
        if (std::string why = PathProblem(path); !why.empty()) return Unsafe(why);
        const bool folder = archive_entry_filetype(e) == AE_IFDIR;
        std::string name = folder && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
        // Comparisons use this folded name, while the sink gets the name as it was written.
        const std::string folded = FoldCase(name);
        // Two names a disk that ignores letter case takes for one file, or a
        // file where another entry needs a folder.
        if (_files.count(folded) || (!folder && _folders.count(folded)))
            return Unsafe("\"" + shown + "\" and another file of the pack differ only in letter case, or are the same name");
        // Both orders are caught: a file "a" followed by "a/b" here, and "a/b" followed by a file
        // "a" by the test above, because the parents of "a/b" have been noted as folders. A folder
        // that comes again is simply noted again.
        for (const std::string& parent : Parents(folded))
            if (_files.count(parent)) return Unsafe("\"" + shown + "\" lies in a folder that another entry names as a file");
        for (const std::string& parent : Parents(folded)) _folders.insert(parent);
        if (folder) {
            _folders.insert(folded);
            std::string error;
            if (!_sink.Folder(name, error)) return Unwritable(error);
            return true;
        }
        // Noted for the manifest too, so a second manifest.json is refused as a duplicate.
        _files.insert(folded);
        return File(e, name, folded);
    }

    bool Unwritable(const std::string& error) {
        _result.Refuse(PackFault::Unwritable, error);
        return false;
    }

    // The ratio is reckoned on the whole pack: every byte written must be
    // paid for by at least 1/maxRatio byte of the pack itself.
    bool WithinRatio(uint64_t unpacked) const { return unpacked <= _limits.maxRatio * _result.packBytes; }

    bool File(archive_entry* e, const std::string& path, const std::string& folded) {
        const std::string shown = Printable(path);
        const bool text = IsTextFile(folded), picture = IsPicture(folded);
        const bool manifest = path == PackManifest::kFileName;
        // The claimed size is a first, cheap test that refuses before the sink opens anything. It
        // may be absent or untrue, so the loop below measures the real bytes against the same
        // limits.
        if (archive_entry_size_is_set(e)) {
            const auto claimed = static_cast<uint64_t>(std::max<la_int64_t>(0, archive_entry_size(e)));
            if ((text || manifest) && claimed > _limits.maxTextBytes)
                return TooLarge("\"" + shown + "\" is " + std::to_string(claimed) + " bytes, above the limit of " +
                                std::to_string(_limits.maxTextBytes) + " bytes for a content file");
            if (claimed > _limits.maxUnpackedBytes || _unpacked + claimed > _limits.maxUnpackedBytes)
                return TooLarge("\"" + shown + "\" would take the pack past " + MiB(_limits.maxUnpackedBytes) + " unpacked");
            // With a ratio of 100 and a pack of 1,000 bytes, 100,000 unpacked bytes still pass and
            // 100,001 do not.
            if (!WithinRatio(_unpacked + claimed))
                return TooLarge("\"" + shown + "\" claims " + std::to_string(claimed) +
                                " bytes: the pack would unpack to more than " + std::to_string(_limits.maxRatio) +
                                " times its size (a zip bomb)");
        }
        std::string error;
        // The manifest gets no Begin, so the failure paths below abandon nothing for it either.
        if (!manifest && !_sink.Begin(path, error)) return Unwritable(error);
        Sha256 digest;
        uint64_t size = 0;
        std::string head;
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            // Gives 0 at the end of the entry and a negative code on failure. The buffer is reused
            // for each piece, so a large file is not held in memory whole.
            la_ssize_t n = archive_read_data(_a, buffer.data(), buffer.size());
            if (n == 0) break;
            if (n < 0) {
                if (!manifest) _sink.Abandon();
                Damaged(static_cast<int>(n));
                return false;
            }
            const auto got = static_cast<uint64_t>(n);
            // This counter is for one file; _unpacked runs on over all entries, the manifest
            // included.
            size += got;
            _unpacked += got;
            // Each piece is weighed before it is written: a file that claims
            // little and expands to much stops here.
            const char* refusal = nullptr;
            if ((text || manifest) && size > _limits.maxTextBytes) refusal = "text";
            else if (_unpacked > _limits.maxUnpackedBytes) refusal = "size";
            else if (!WithinRatio(_unpacked)) refusal = "ratio";
            if (refusal) {
                if (!manifest) _sink.Abandon();
                // The reason is told by its first letter: s for size, r for ratio, and text is
                // what remains.
                if (refusal[0] == 's')
                    return TooLarge("\"" + shown + "\" takes the pack past " + MiB(_limits.maxUnpackedBytes) + " unpacked");
                if (refusal[0] == 'r')
                    return TooLarge("\"" + shown + "\" expands the pack to more than " + std::to_string(_limits.maxRatio) +
                                    " times its size (a zip bomb)");
                return TooLarge("\"" + shown + "\" is above the limit of " + std::to_string(_limits.maxTextBytes) +
                                " bytes for a content file");
            }
            digest.Update(buffer.data(), got);
            if (manifest) {
                _manifest.append(buffer.data(), got);
                continue;
            }
            if (picture && head.size() < kPictureHead)
                head.append(buffer.data(), std::min<size_t>(got, kPictureHead - head.size()));
            if (!_sink.Write(buffer.data(), got, error)) {
                _sink.Abandon();
                return Unwritable(error);
            }
        }
        if (manifest) {
            _sawManifest = true;
            return true;
        }
        if (!_sink.End(error)) return Unwritable(error);
        if (picture) {
            // Judged after the last piece, when the head is as long as it will get: the whole
            // picture, or its first 1 MiB.
            std::vector<uint8_t> bytes(head.begin(), head.end());
            if (std::string why = engine::ImageSizeProblem(bytes, shown); !why.empty()) {
                // A picture the app would refuse to decode is refused now, not at play.
                return TooLarge(why);
            }
        }
        // Folders and the manifest do not get this far, so a manifest that lists itself is refused
        // as naming a file the pack lacks.
        _result.files.push_back({path, size, digest.HexDigest()});
        return true;
    }

    archive* _a;
    PackSink& _sink;
    const PackLimits& _limits;
    PackReadResult& _result;
    int _entries = 0;
    uint64_t _unpacked = 0;
    std::set<std::string> _files, _folders;  // folded names
    bool _sawManifest = false;
    std::string _manifest;
};

std::unique_ptr<archive, ArchiveDeleter> NewReader() {
    std::unique_ptr<archive, ArchiveDeleter> a(archive_read_new());
    // Zip alone: a pack is a zip, and every other format is code that a
    // hostile file could reach for nothing.
    archive_read_support_format_zip(a.get());
    archive_read_support_filter_none(a.get());
    // Names are UTF-8 whatever the zip's flags say and whatever the locale.
    archive_read_set_format_option(a.get(), "zip", "hdrcharset", "UTF-8");
    return a;
}

// libarchive turns names into the locale's characters; in the "C" locale
// the app runs in, a name with an accent would come out as nothing. The
// reading thread reads in a UTF-8 locale for the time of one pack.
class Utf8Names {
public:
    Utf8Names() {
        // Only the character category is replaced. If the system lacks this locale, newlocale
        // gives 0 and the thread keeps the one it has.
        _utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (_utf8) _previous = uselocale(_utf8);
    }
    ~Utf8Names() {
        if (!_utf8) return;
        // The old locale goes back first: one that a thread still uses must not be freed.
        uselocale(_previous);
        freelocale(_utf8);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
    locale_t _utf8 = static_cast<locale_t>(0);
    locale_t _previous = static_cast<locale_t>(0);
};

PackReadResult Read(archive* a, int opened, uint64_t packBytes, PackSink& sink, const PackLimits& limits) {
    PackReadResult result;
    result.packBytes = packBytes;
    if (opened != ARCHIVE_OK) {
        const std::string why = ArchiveError(a);
        if (why.find("Unrecognized archive format") != std::string::npos)
            result.Refuse(PackFault::NotAPack, "the file is not a zip archive: not an adventure pack");
        else
            result.Refuse(PackFault::NotAPack, "the file cannot be read as a zip archive (" + why + ")");
        return result;
    }
    Reader(a, sink, limits, packBytes, result).Run();
    return result;
}

}  // namespace

void PackReadResult::Refuse(PackFault f, std::string finding) {
    // The first fault stays as the verdict, while each finding is added in order.
    if (fault == PackFault::None) fault = f;
    findings.push_back(std::move(finding));
}

PackReadResult ReadPackFile(const std::string& file, PackSink& sink, const PackLimits& limits) {
    // Declared before the archive, so the locale stays until the archive has been freed.
    Utf8Names names;
    std::error_code ec;
    // The size on disk is what the ratio test multiplies, so it must be known before reading
    // starts.
    const uintmax_t bytes = fs::file_size(file, ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        PackReadResult result;
        result.Refuse(PackFault::NotAPack, "cannot read \"" + Printable(file) + "\": no such file");
        return result;
    }
    auto a = NewReader();
    int opened = archive_read_open_filename(a.get(), file.c_str(), 64 * 1024);
    return Read(a.get(), opened, bytes, sink, limits);
}

// The library reads straight from the caller's memory, which must stay valid and unchanged until
// the call returns.
PackReadResult ReadPackBytes(const void* data, size_t size, PackSink& sink, const PackLimits& limits) {
    Utf8Names names;
    auto a = NewReader();
    int opened = archive_read_open_memory(a.get(), data, size);
    return Read(a.get(), opened, size, sink, limits);
}

std::string LayoutProblem(const std::string& id, const std::string& path) {
    auto under = [&](const std::string& folder) { return path.rfind(folder, 0) == 0 && path.size() > folder.size(); };
    auto cover = [&](const std::string& folder) {
        if (!under(folder + id + ".")) return false;
        // For the ID "Vosk" and "content/Covers/Vosk.JPG", 15 + 4 + 1 characters are skipped and
        // "JPG" folds to "jpg". A cover named "Vosk.old.jpg" leaves "old.jpg" and is refused.
        const std::string ext = FoldCase(path.substr(folder.size() + id.size() + 1));
        return ext == "jpg" || ext == "jpeg" || ext == "png";
    };
    if (path == PackManifest::kFileName || under("content/GameData/" + id + "/") || cover("content/Covers/") ||
        under("content/Skins/") || under("resources/Sounds/") || cover("resources/Covers/"))
        return {};
    return "\"" + Printable(path) + "\" is not a file an adventure pack of " + id +
           " holds (its folder content/GameData/" + id + "/, its covers, skin and sounds)";
}

// Matches two lists in both directions: each file found must be listed with its size and digest,
// then each listed file must have been found. The reader and Parse both refuse duplicate names, so
// this makes a one-to-one match. It needs result.files complete, and it stops at the first
// mismatch.
void CheckManifest(const std::string& text, PackReadResult& result) {
    std::string error;
    result.manifest = PackManifest::Parse(text, error);
    if (!result.manifest) {
        // Parse gives no number back on failure, so the text is asked again. Format 2 against a
        // kFormatVersion of 1 is reported as a newer format; a missing number gives 0 and counts
        // as tampering.
        const int format = PackManifest::FormatOf(text);
        if (format > PackManifest::kFormatVersion) {
            result.requiredFormat = format;
            result.Refuse(PackFault::NewerFormat, error);
        } else {
            result.Refuse(PackFault::Tampered, error);
        }
        return;
    }
    const PackManifest& m = *result.manifest;
    uint64_t total = 0;
    for (const PackedFile& found : result.files) {
        total += found.size;
        const PackedFile* listed = m.Find(found.path);
        if (!listed) {
            result.Refuse(PackFault::Tampered, "\"" + Printable(found.path) + "\" is in the pack but not in its manifest");
            return;
        }
        if (listed->size != found.size) {
            result.Refuse(PackFault::Tampered, "\"" + Printable(found.path) + "\" is " + std::to_string(found.size) +
                                                   " bytes, but the manifest says " + std::to_string(listed->size));
            return;
        }
        if (listed->sha256 != found.sha256) {
            result.Refuse(PackFault::Tampered,
                          "\"" + Printable(found.path) + "\" is not the file the manifest names (its SHA-256 differs)");
            return;
        }
        // The allowed folders depend on the ID, which is known only now that the manifest has been
        // read.
        if (std::string why = LayoutProblem(m.id, found.path); !why.empty()) {
            result.Refuse(PackFault::Unsafe, why);
            return;
        }
    }
    for (const PackedFile& listed : m.files) {
        bool present = false;
        for (const PackedFile& found : result.files) present = present || found.path == listed.path;
        if (!present) {
            result.Refuse(PackFault::Tampered, "the manifest lists \"" + Printable(listed.path) + "\", which the pack lacks");
            return;
        }
    }
    // The manifest's own bytes are not part of this sum, as result.files leaves it out.
    if (m.size != total) {
        result.Refuse(PackFault::Tampered, "the manifest says the files take " + std::to_string(m.size) +
                                               " bytes; they take " + std::to_string(total));
        return;
    }
    const std::string adventureFile = "content/GameData/" + m.id + "/" + m.id + ".json";
    // Asking the manifest is enough: the loop above has shown that each listed file is in the
    // pack.
    if (!m.Find(adventureFile))
        result.Refuse(PackFault::NotAPack, "the pack has no adventure file " + adventureFile);
}

// ---- FolderSink ----

FolderSink::~FolderSink() { Abandon(); }

bool FolderSink::Folder(const std::string& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(_root) / path, ec);
    if (ec) error = "cannot make the folder " + Printable(path) + ": " + ec.message();
    return !ec;
}

// Expects no file to be open, since _fd is overwritten. Parent folders are made here too, because
// an archive need not hold entries for them.
bool FolderSink::Begin(const std::string& path, std::string& error) {
    const fs::path target = fs::path(_root) / path;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder for " + Printable(path) + ": " + ec.message();
        return false;
    }
    // A new file or nothing: never through a name that exists or a link.
    _fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (_fd < 0) {
        error = "cannot write " + Printable(path) + ": " + std::strerror(errno);
        return false;
    }
    // Reached only when the open has made the file. If it fails because the name exists, _fd is
    // negative and Abandon leaves the existing file alone.
    _current = target.string();
    return true;
}

bool FolderSink::Write(const char* data, size_t size, std::string& error) {
    // The system may take only a part: of 65,536 bytes it may accept 40,000, and the next round
    // offers the other 25,536. An interrupted call is repeated, and a result of 0 is treated as a
    // failure so that the loop cannot spin for ever.
    while (size > 0) {
        ssize_t n = ::write(_fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + _current + ": " + std::strerror(errno);
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool FolderSink::End(std::string& error) {
    // EINVAL and EROFS are what fsync gives where a file does not support syncing, so they do not
    // count as a failure.
    const bool synced = ::fsync(_fd) == 0 || errno == EINVAL || errno == EROFS;
    const bool closed = ::close(_fd) == 0;
    // Cleared whatever the outcome, so that a later Abandon does not close the number again, which
    // may by then belong to another file.
    _fd = -1;
    _current.clear();
    if (!synced || !closed) error = "cannot finish writing a file of the pack: " + std::string(std::strerror(errno));
    return synced && closed;
}

void FolderSink::Abandon() {
    // Without an open file there is nothing to undo, so the destructor can come here after End or
    // an earlier Abandon.
    if (_fd < 0) return;
    ::close(_fd);
    _fd = -1;
    std::error_code ec;
    // The error is dropped, since neither the destructor nor a caller already reporting a refusal
    // could pass it on.
    fs::remove(_current, ec);
    _current.clear();
}

}  // namespace kavrin::packs
