#pragma once
// A small adventure as pack entries, its manifest, and folders of a test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ZipBuilder.h"
#include "packs/PackManifest.h"

namespace packtest {

// The files of a tiny adventure `id`, without its manifest.
std::vector<ZipEntry> AdventureFiles(const std::string& id);
// The manifest an honest packer writes for `files`, changed by `edit`.
kavrin::packs::PackManifest ManifestFor(const std::string& id, const std::vector<ZipEntry>& files);
// `files` with their manifest first.
std::vector<ZipEntry> WithManifest(const kavrin::packs::PackManifest& m, std::vector<ZipEntry> files);
std::string GoodPack(const std::string& id, const std::string& version = "1.0");

// Every file under `root`, relative, sorted.
std::vector<std::string> FilesUnder(const std::filesystem::path& root);

// A content folder with one built-in adventure (Tuto) and a data folder,
// both fresh, set as the app's.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string WritePack(const std::string& name, const std::string& bytes);
    std::filesystem::path root, content, data, incoming;
};

}  // namespace packtest
