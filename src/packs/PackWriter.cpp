/*
 * Builds a zip pack from loose files through libarchive. WritePack first reads and digests all the
 * sources into memory, because the manifest lists their sizes and digests and yet goes in as the
 * first entry. Add then writes one entry at a time into a ".part" file, which takes the final name
 * only after the archive has closed without error. Failures come back as false with a message in
 * `error`, and the manifest may be partly filled by then.
 */
#include "packs/PackWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "packs/PackNames.h"
#include "packs/Sha256.h"

namespace kavrin::packs {

namespace fs = std::filesystem;

namespace {

constexpr time_t kPackTime = 1577836800;  // 2020-01-01: packs do not differ by when they were made

// Freeing a writer also closes it if it is still open, but the result is dropped here, so
// WritePack closes explicitly where it needs to know.
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

bool ReadWhole(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Add(archive* a, const std::string& path, const std::string& bytes, std::string& error) {
    std::unique_ptr<archive_entry, EntryDeleter> e(archive_entry_new());
    archive_entry_set_pathname_utf8(e.get(), path.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    // The size belongs to the entry's header, so it must be set before the header is written.
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(e.get(), kPackTime, 0);
    // Even a libarchive warning counts as failure, and so does a short write. An empty file is
    // complete with its header alone.
    if (archive_write_header(a, e.get()) != ARCHIVE_OK ||
        (!bytes.empty() && archive_write_data(a, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))) {
        const char* why = archive_error_string(a);
        error = "cannot write " + path + " into the pack: " + (why ? why : "unknown error");
        return false;
    }
    return true;
}

}  // namespace

bool WritePack(PackManifest& manifest, std::vector<PackSource> sources, const std::string& out, std::string& error) {
    std::sort(sources.begin(), sources.end(), [](const PackSource& a, const PackSource& b) { return a.path < b.path; });
    manifest.files.clear();
    manifest.size = 0;
    manifest.formatVersion = PackManifest::kFormatVersion;
    std::vector<std::string> contents;
    for (size_t i = 0; i < sources.size(); ++i) {
        const PackSource& s = sources[i];
        if (i > 0 && FoldCase(sources[i - 1].path) == FoldCase(s.path)) {
            error = "two files would be one in the pack: " + sources[i - 1].path + " and " + s.path;
            return false;
        }
        if (std::string why = PathProblem(s.path); !why.empty()) {
            error = "cannot pack " + why;
            return false;
        }
        std::string bytes;
        if (!ReadWhole(s.diskPath, bytes)) {
            error = "cannot read " + s.diskPath;
            return false;
        }
        // Size and digest come from the same bytes that are kept for packing, so the manifest
        // still matches if the file changes on disk meanwhile. The total counts bytes before
        // compression: files of 300 and 200 bytes give 500.
        manifest.files.push_back({s.path, bytes.size(), Sha256::Of(bytes)});
        manifest.size += bytes.size();
        contents.push_back(std::move(bytes));
    }
    const std::string temporary = out + ".part";
    {
        std::unique_ptr<archive, WriterDeleter> a(archive_write_new());
        archive_write_set_format_zip(a.get());
        archive_write_set_format_option(a.get(), "zip", "compression", "deflate");
        if (archive_write_open_filename(a.get(), temporary.c_str()) != ARCHIVE_OK) {
            const char* why = archive_error_string(a.get());
            error = "cannot write " + out + ": " + (why ? why : "unknown error");
            return false;
        }
        bool ok = Add(a.get(), PackManifest::kFileName, manifest.ToJson(), error);
        for (size_t i = 0; ok && i < sources.size(); ++i) ok = Add(a.get(), sources[i].path, contents[i], error);
        // Closing writes the zip's central directory, without which the pack is unreadable, so an
        // error here fails the whole pack.
        if (ok && archive_write_close(a.get()) != ARCHIVE_OK) {
            const char* why = archive_error_string(a.get());
            error = "cannot finish " + out + ": " + (why ? why : "unknown error");
            ok = false;
        }
        if (!ok) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, out, ec);
    if (ec) {
        error = "cannot write " + out + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace kavrin::packs
