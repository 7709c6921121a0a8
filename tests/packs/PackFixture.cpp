/*
 * Makes small adventure packs in memory and gives each store test its own folders on disk.
 * AdventureFiles feeds ManifestFor, WithManifest puts the result in front, and BuildZip turns the
 * list into the bytes that WritePack saves in the incoming folder. The content path, the data path
 * and the store's hooks are global, so SetUp points them at a fresh tree before it scans, and
 * TearDown undoes the data path and hooks.
 */
#include "PackFixture.h"

#include <algorithm>

#include "content/AdventureFolders.h"
#include "engine/core/Engine.h"
#include "packs/PackStore.h"
#include "packs/Sha256.h"

namespace packtest {

namespace fs = std::filesystem;
using kavrin::packs::PackManifest;

// The two JSON entries are deflated and the sound is stored as it is, so one pack covers both ways
// of writing an entry.
std::vector<ZipEntry> AdventureFiles(const std::string& id) {
    const std::string folder = "content/GameData/" + id + "/";
    return {
        {folder + id + ".json", "{\"ID\": \"" + id + "\", \"maxTime\": 600}\n", 0100644, true},
        {folder + "Locale/English/locale.json", "{\"language\": \"English\", \"localizations\": {\"title\": \"The " + id + "\"}}\n", 0100644, true},
        {"resources/Sounds/" + id + "_theme.ogg", std::string(300, '\x01'), 0100644, false},
    };
}

PackManifest ManifestFor(const std::string& id, const std::vector<ZipEntry>& files) {
    PackManifest m;
    m.id = id;
    m.version = "1.0";
    m.author = "Test Author";
    m.titles = {{"English", "The " + id}};
    m.languages = {"English"};
    for (const ZipEntry& e : files) {
        // Size and hash come from the uncompressed data, so they hold whether or not BuildZip
        // deflates the entry.
        m.files.push_back({e.name, e.data.size(), kavrin::packs::Sha256::Of(e.data)});
        m.size += e.data.size();
    }
    return m;
}

// The list is taken by value, so the caller's own stays without the manifest.
std::vector<ZipEntry> WithManifest(const PackManifest& m, std::vector<ZipEntry> files) {
    files.insert(files.begin(), ZipEntry{PackManifest::kFileName, m.ToJson(), 0100644, true});
    return files;
}

std::string GoodPack(const std::string& id, const std::string& version) {
    auto files = AdventureFiles(id);
    PackManifest m = ManifestFor(id, files);
    m.version = version;
    return BuildZip(WithManifest(m, files));
}

std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // A root that cannot be opened sets ec and gives an empty list instead of an exception.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        out.push_back(fs::relative(it->path(), root).string() + (it->is_directory() ? "/" : ""));
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

void StoreTest::SetUp() {
    root = fs::temp_directory_path() / ("kavrin-packs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    content = root / "content";
    data = root / "data";
    incoming = root / "incoming";
    fs::create_directories(content / "GameData" / "Tuto");
    fs::create_directories(data);
    fs::create_directories(incoming);
    WriteBytes((content / "GameData" / "Tuto" / "Tuto.json").string(), "{\"ID\": \"Tuto\"}");
    engine::Application::contentPath = content.string();
    engine::Application::persistentDataPath = data.string();
    // A hook left by another test could refer to that test's dead locals, so both are cleared
    // before the scan.
    kavrin::packs::PackStore::contentCheck = nullptr;
    kavrin::packs::PackStore::beforeChange = nullptr;
    kavrin::packs::PackStore::Scan();
}

void StoreTest::TearDown() {
    kavrin::packs::PackStore::contentCheck = nullptr;
    kavrin::packs::PackStore::beforeChange = nullptr;
    // The scan has to follow the cleared path, or it would read this test's folder again.
    engine::Application::persistentDataPath.clear();
    kavrin::packs::PackStore::Scan();
    fs::remove_all(root);
}

std::string StoreTest::WritePack(const std::string& name, const std::string& bytes) {
    const std::string file = (incoming / name).string();
    WriteBytes(file, bytes);
    return file;
}

}  // namespace packtest
