// Packs made to harm: each is refused with a line that says why, and nothing
// lands outside the pack's own folder (which is gone again afterwards).
#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <random>

#include "PackFixture.h"
#include "packs/PackReader.h"
#include "packs/PackStore.h"

namespace packtest {
namespace {

namespace fs = std::filesystem;
using kavrin::packs::PackFault;
using kavrin::packs::PackLimits;
using kavrin::packs::PackManifest;

constexpr const char* kId = "Lighthouse";
// The closing slash lets a row append a bare name. The folder is three levels deep, so the table's
// path with four "../" ends one level above the pack's root.
const std::string kFolder = std::string("content/GameData/") + kId + "/";

// The honest files plus `extra`, with a manifest that lists them all.
std::string Pack(std::vector<ZipEntry> extra) {
    // The extra entries join the list before the manifest is drawn up from it, so a row is refused
    // for the entry itself and not for a manifest that fails to mention it.
    auto files = AdventureFiles(kId);
    for (ZipEntry& e : extra) files.push_back(std::move(e));
    return BuildZip(WithManifest(ManifestFor(kId, files), files));
}

std::string Zeros(size_t n) { return std::string(n, '\0'); }

// Noise hardly compresses, so an entry made of it meets a size limit before a ratio limit. The
// fixed seed gives the same bytes on every run, which keeps a failure repeatable.
std::string Random(size_t n) {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// A PNG header (signature and IHDR) that claims `w` x `h` pixels.
std::string PngClaiming(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is given because the text starts with zero bytes: built from the bare literal,
    // the string would end at the first one and be empty. 0x0d is 13, the size of the IHDR data
    // that follows.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first: 9000 is 0x2328 and goes out as 00 00 23 28.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8, colour type 6 (RGBA) and three zero method bytes. With the two four-byte sizes
    // before them they make up the 13 bytes announced above.
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string(4, '\0');  // CRC, unread by the size check
    return s + std::string(64, '\0');
}

// The manifest is drawn up from the honest files before `edit` runs, so changing only the manifest
// or only the files makes the two disagree. An edit that touches neither would give a good pack.
std::string ManifestEdited(const std::function<void(PackManifest&, std::vector<ZipEntry>&)>& edit) {
    auto files = AdventureFiles(kId);
    PackManifest m = ManifestFor(kId, files);
    edit(m, files);
    return BuildZip(WithManifest(m, files));
}

// Builds a tar in memory: the regular files first, then one entry that is a hard link to `target`.
// The table expects the reader to turn the whole archive down as no zip, whatever its entries
// hold. The archive has to fit the 64 KiB buffer.
std::string Tar(const std::vector<std::pair<std::string, std::string>>& regular, const std::string& link,
                const std::string& target) {
    std::string out(1 << 16, '\0');
    size_t used = 0;
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open_memory(a, out.data(), out.size(), &used);
    archive_entry* e = archive_entry_new();
    for (const auto& [name, bytes] : regular) {
        // One entry object serves for all files, so it is cleared each time; otherwise fields of
        // the previous file would carry over.
        archive_entry_clear(e);
        archive_entry_set_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(a, e);
        archive_write_data(a, bytes.data(), bytes.size());
    }
    archive_entry_clear(e);
    archive_entry_set_pathname(e, link.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    // In a tar, a hard link is an entry that names another path and brings no data of its own,
    // which is why no size is set here.
    archive_entry_set_hardlink(e, target.c_str());
    archive_write_header(a, e);
    archive_entry_free(e);
    // Closing writes the end of the archive, so `used` is final only from here on and the buffer
    // is cut to size afterwards.
    archive_write_close(a);
    archive_write_free(a);
    out.resize(used);
    return out;
}

// One row of the table. `pack` is a function, so the bytes are made only when a test asks for them
// and the larger archives are not all held in memory at once.
struct Hostile {
    const char* name;
    std::function<std::string()> pack;
    PackFault fault;
    const char* finding;  // a part of the first finding
    // Rows that leave this out run with the default limits. The install test skips a row that
    // changes either of the two limits it compares.
    PackLimits limits{};
};

// How much a sink was asked to write, at most, for one read.
class CountingSink : public kavrin::packs::NullSink {
public:
    // Accepts everything, so a refusal can only come from the reader. The count runs over all
    // entries of one read, and each row starts with a new sink.
    bool Write(const char*, size_t size, std::string&) override {
        written += size;
        return true;
    }
    uint64_t written = 0;
};

// Lowers the total only and leaves the ratio at its default, so 200 KiB of noise against 64 KiB is
// stopped by its size.
PackLimits Small(uint64_t bytes) {
    PackLimits l;
    l.maxUnpackedBytes = bytes;
    return l;
}

// Built on first use and shared by the reader test and the install test. The octal numbers are
// Unix modes, whose leading digits give the file type: 0120000 is a symbolic link, 060000 a block
// device and 020000 a character device. Where an entry ends in a further number, that is the size
// it claims, which may differ from its data: one byte claiming 300 MiB, or 8 MiB of zeros claiming
// 2000 bytes. So the limits are tried both on what an archive says and on what really comes out.
const std::vector<Hostile>& Table() {
    static const std::vector<Hostile> table = {
        {"path climbing out", [] { return Pack({{kFolder + "../../../../evil.txt", "x"}}); }, PackFault::Unsafe, "climbs out"},
        {"absolute path", [] { return Pack({{"/tmp/kavrin-evil.txt", "x"}}); }, PackFault::Unsafe, "absolute path"},
        {"symbolic link", [] { return Pack({{kFolder + "passwd", "/etc/passwd", 0120777}}); }, PackFault::Unsafe, "symbolic link"},
        {"hard link (in a tar)", [] { return Tar({{"manifest.json", "{}"}}, "content/x", "/etc/passwd"); }, PackFault::NotAPack, "not a zip"},
        {"device file", [] { return Pack({{kFolder + "disk", "", 060660}}); }, PackFault::Unsafe, "device file"},
        {"character device", [] { return Pack({{kFolder + "tty", "", 020620}}); }, PackFault::Unsafe, "device file"},
        {"names equal but for case", [] { return Pack({{kFolder + "locale/English/locale.json", "{}"}}); }, PackFault::Unsafe, "letter case"},
        {"names equal but for accented case", [] { return Pack({{kFolder + "Äpfel.txt", "a"}, {kFolder + "äpfel.txt", "b"}}); }, PackFault::Unsafe, "letter case"},
        {"file where a folder is", [] { return Pack({{kFolder + "Locale", "x"}}); }, PackFault::Unsafe, "letter case"},
        {"control character", [] { return Pack({{kFolder + "a\x1b[31m.txt", "x"}}); }, PackFault::Unsafe, "control character"},
        {"not UTF-8", [] { return Pack({{kFolder + "a\xff.txt", "x"}}); }, PackFault::Unsafe, "not UTF-8"},
        {"more than 2000 files",
         [] {
             // 2001 empty files are one past the limit on their own, before the honest files are
             // added, and take no room that could trigger a size limit.
             std::vector<ZipEntry> many;
             for (int i = 0; i < 2001; ++i) many.push_back({kFolder + "f" + std::to_string(i) + ".txt", ""});
             return Pack(many);
         },
         PackFault::TooLarge, "more than 2000 files"},
        {"claims more than 256 MiB", [] { return Pack({{"resources/Sounds/big.ogg", "x", 0100644, false, 300u << 20}}); },
         PackFault::TooLarge, "past 256 MiB"},
        {"unpacks past the size limit", [] { return Pack({{"resources/Sounds/big.ogg", Random(200 << 10), 0100644, false, 10}}); },
         PackFault::TooLarge, "past 64 KiB", Small(64 << 10)},
        {"zip bomb, claimed", [] { return Pack({{"resources/Sounds/bomb.ogg", Zeros(8 << 20), 0100644, true}}); },
         PackFault::TooLarge, "zip bomb"},
        {"zip bomb, unclaimed", [] { return Pack({{"resources/Sounds/bomb.ogg", Zeros(8 << 20), 0100644, true, 2000}}); },
         PackFault::TooLarge, "zip bomb"},
        {"manifest lies about a size",
         [] { return ManifestEdited([](PackManifest& m, std::vector<ZipEntry>&) { m.files[1].size += 1; }); },
         PackFault::Tampered, "but the manifest says"},
        {"manifest lies about a digest",
         [] { return ManifestEdited([](PackManifest&, std::vector<ZipEntry>& f) { f[0].data[3] = 'X'; }); },
         PackFault::Tampered, "SHA-256 differs"},
        {"a file the manifest leaves out",
         [] { return ManifestEdited([](PackManifest&, std::vector<ZipEntry>& f) { f.push_back({kFolder + "extra.txt", "x"}); }); },
         PackFault::Tampered, "not in its manifest"},
        {"manifest lies about the total",
         [] { return ManifestEdited([](PackManifest& m, std::vector<ZipEntry>&) { m.size += 10; }); },
         PackFault::Tampered, "the files take"},
        {"JSON file over 4 MiB", [] { return Pack({{kFolder + "Big.json", std::string((4 << 20) + 1, ' '), 0100644, true}}); },
         PackFault::TooLarge, "4194304 bytes for a content file"},
        {"JSON file over 4 MiB, unclaimed",
         [] { return Pack({{kFolder + "Big.json", std::string(5 << 20, ' '), 0100644, true, 100}}); },
         PackFault::TooLarge, "4194304 bytes for a content file",
         [] {
             PackLimits l;
             // At this ratio, 5 MiB would need a pack of under 53 bytes to count as a bomb.
             l.maxRatio = 100000;  // so that the text limit is what stops it
             return l;
         }()},
        {"picture over the pixel cap", [] { return Pack({{kFolder + "Deck/card_12.png", PngClaiming(9000, 9000)}}); },
         PackFault::TooLarge, "card_12.png"},
        {"file outside the adventure", [] { return Pack({{"resources/Fonts/DejaVuSans.ttf", "x"}}); }, PackFault::Unsafe,
         "not a file an adventure pack"},
        {"another adventure's folder", [] { return Pack({{"content/GameData/Tuto/Tuto.json", "{}"}}); }, PackFault::Unsafe,
         "not a file an adventure pack"},
        {"truncated archive", [] { std::string p = Pack({{kFolder + "notes.txt", Random(4000)}}); return p.substr(0, p.size() * 6 / 10); },
         PackFault::Damaged, "damaged or cut short"},
        {"newer format",
         [] { return ManifestEdited([](PackManifest& m, std::vector<ZipEntry>&) { m.formatVersion = 2; }); },
         PackFault::NewerFormat, "its pack is format 2, and this app reads packs up to format 1"},
        {"no manifest", [] { return BuildZip(AdventureFiles(kId)); }, PackFault::NotAPack, "no manifest.json"},
        {"no zip at all", [] { return Random(3000); }, PackFault::NotAPack, "not a zip"},
        {"empty file", [] { return std::string(); }, PackFault::NotAPack, "not a zip"},
    };
    return table;
}

TEST(HostilePacks, TheReaderRefusesEachBeforeWritingItOut) {
    for (const Hostile& h : Table()) {
        SCOPED_TRACE(h.name);
        const std::string bytes = h.pack();
        CountingSink sink;
        auto result = kavrin::packs::ReadPackBytes(bytes.data(), bytes.size(), sink, h.limits);
        EXPECT_EQ(result.fault, h.fault);
        // Stops the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(result.findings.empty());
        EXPECT_NE(result.findings.front().find(h.finding), std::string::npos) << result.findings.front();
        // Never more than the limits allow reaches the disk: a bomb stops
        // before it is written out.
        EXPECT_LE(sink.written, std::min<uint64_t>(h.limits.maxUnpackedBytes, h.limits.maxRatio * bytes.size()));
    }
}

// The counterpart to the table: the same builder and the same picture header, now claiming 400 x
// 300, get through. Without it, a reader that refused everything could go unnoticed.
TEST(HostilePacks, AGoodPackPassesTheSameReader) {
    const std::string bytes = Pack({{kFolder + "Deck/card_12.png", PngClaiming(400, 300)}});
    CountingSink sink;
    auto result = kavrin::packs::ReadPackBytes(bytes.data(), bytes.size(), sink);
    EXPECT_TRUE(result.ok()) << (result.findings.empty() ? "" : result.findings.front());
    ASSERT_TRUE(result.manifest);
    EXPECT_EQ(result.manifest->id, kId);
    EXPECT_EQ(result.files.size(), 4u);
}

class HostileInstall : public StoreTest {};

TEST_F(HostileInstall, EachIsRefusedAndLeavesNothingBehind) {
    // Taken once, before any pack is written, so each row is measured against the same starting
    // state and traces of an earlier row would show up too.
    const auto before = FilesUnder(root);
    for (const Hostile& h : Table()) {
        // Only these two fields are compared. A row that changes another limit needs that field
        // added here, or it would be staged under limits it was not written for.
        if (h.limits.maxUnpackedBytes != PackLimits{}.maxUnpackedBytes || h.limits.maxRatio != PackLimits{}.maxRatio)
            continue;  // the store reads with the app's own limits
        SCOPED_TRACE(h.name);
        const std::string file = WritePack("hostile.kavrin", h.pack());
        auto staged = kavrin::packs::PackStore::Stage(file);
        EXPECT_FALSE(staged.ok());
        EXPECT_TRUE(staged.folder.empty());
        ASSERT_FALSE(staged.findings.empty());
        EXPECT_NE(staged.findings.front().find(h.finding), std::string::npos) << staged.findings.front();
        // The pack itself lies under `root`, so it has to go before the folder is listed again.
        fs::remove(file);
        // The store's folder is there, empty; nothing else anywhere changed.
        auto after = FilesUnder(root);
        // Only the folder's own entry is dropped. Anything left inside it has a longer path, stays
        // in the list and fails the comparison.
        after.erase(std::remove(after.begin(), after.end(), "data/adventures/"), after.end());
        EXPECT_EQ(after, before);
        // This path lies outside `root`, where the listing cannot see it.
        EXPECT_FALSE(fs::exists("/tmp/kavrin-evil.txt"));
        EXPECT_TRUE(kavrin::packs::PackStore::Installed().empty());
    }
}

// The ID is used for the files and the manifest alike, so the pack agrees with itself and the ID
// alone is the reason to refuse it.
TEST_F(HostileInstall, AnIdOfABuiltInAdventureIsRefusedInAnyLetterCase) {
    for (const std::string id : {"Tuto", "tuto"}) {
        auto files = AdventureFiles(id);
        const std::string file = WritePack("tuto.kavrin", BuildZip(WithManifest(ManifestFor(id, files), files)));
        auto staged = kavrin::packs::PackStore::Stage(file);
        EXPECT_EQ(staged.fault, PackFault::BuiltIn);
        ASSERT_FALSE(staged.findings.empty());
        EXPECT_NE(staged.findings.front().find("built into the app"), std::string::npos);
        EXPECT_EQ(FilesUnder(data / "adventures"), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace packtest
