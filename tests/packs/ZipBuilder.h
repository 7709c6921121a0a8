#pragma once
// Builds zip files byte by byte, so a test can write what no honest packer
// writes: links and device files, sizes that lie, names that climb out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace packtest {

struct ZipEntry {
    std::string name;
    std::string data;             // a link's target for a link
    uint32_t mode = 0100644;      // Unix type and permissions
    bool deflate = false;
    std::optional<uint32_t> claimedSize;  // the uncompressed size the headers state
};

std::string BuildZip(const std::vector<ZipEntry>& entries);
void WriteBytes(const std::string& file, const std::string& bytes);
std::string ReadBytes(const std::string& file);

}  // namespace packtest
