#pragma once
// Writes a pack: manifest.json first, then every file in path order,
// deflated, with fixed times and modes, so that the same adventure always
// packs to the same bytes.
#include <string>
#include <vector>

#include "packs/PackManifest.h"

namespace kavrin::packs {

struct PackSource {
    std::string path;      // inside the pack
    std::string diskPath;  // where the file is now
};

// `manifest` brings the ID, version, titles, author and languages; its files
// and size are filled in here from the sources. The pack is written beside
// `out` and renamed over it once whole. False with `error` set otherwise.
bool WritePack(PackManifest& manifest, std::vector<PackSource> sources, const std::string& out, std::string& error);

}  // namespace kavrin::packs
