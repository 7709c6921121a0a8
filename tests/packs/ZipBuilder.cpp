/*
 * Builds a zip archive in memory. For each entry the local header, name and body go straight to
 * the output, while the matching central record gathers in a second string that is appended after
 * the last entry and closed by the end record. Names, modes and claimed sizes are written as
 * given, without checks. Two helpers move whole files between strings and disk.
 */
#include "ZipBuilder.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace packtest {

namespace {

// Writes the low byte first whatever the host's byte order: 0x0800 becomes 00 08.
void U16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void U32(std::string& out, uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

std::string RawDeflate(const std::string& data) {
    z_stream z{};
    // Negative window bits ask zlib for a bare deflate stream without its own header and checksum,
    // which is what a zip entry holds.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    // deflateBound leaves room for the whole result, so a single deflate call with Z_FINISH can
    // complete it; the resize below trims the rest.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

std::string BuildZip(const std::vector<ZipEntry>& entries) {
    std::string zip, central;
    for (const ZipEntry& e : entries) {
        const std::string body = e.deflate ? RawDeflate(e.data) : e.data;
        // The checksum covers the uncompressed data, even when the body is deflated.
        const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                         static_cast<uInt>(e.data.size())));
        // A claimed size replaces only the stated uncompressed size; the body and its compressed
        // size stay true.
        const uint32_t size = e.claimedSize.value_or(static_cast<uint32_t>(e.data.size()));
        // Taken before the local header is appended, so it points at that header; the first entry
        // gets 0.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        // Both headers share these fields, so a claimed size appears the same in each.
        auto common = [&](std::string& out) {
            U16(out, 20);          // version needed
            U16(out, 0x0800);      // names are UTF-8
            U16(out, e.deflate ? 8 : 0);
            U16(out, 0);           // time
            U16(out, 0x5021);      // date: 2020-01-01
            U32(out, crc);
            U32(out, static_cast<uint32_t>(body.size()));
            U32(out, size);
            U16(out, static_cast<uint32_t>(e.name.size()));
            U16(out, 0);           // no extra field
        };
        U32(zip, 0x04034b50);
        common(zip);
        zip += e.name;
        zip += body;
        U32(central, 0x02014b50);
        U16(central, (3u << 8) | 20);  // made on Unix: the mode is in the external attributes
        common(central);
        U16(central, 0);  // comment
        U16(central, 0);  // disk
        U16(central, 0);  // internal attributes
        // The Unix mode takes the upper 16 bits: 0100644 is 0x81A4 and becomes 0x81A40000.
        U32(central, e.mode << 16);
        U32(central, offset);
        central += e.name;
    }
    const uint32_t centralAt = static_cast<uint32_t>(zip.size());
    zip += central;
    U32(zip, 0x06054b50);
    U16(zip, 0);
    U16(zip, 0);
    U16(zip, static_cast<uint32_t>(entries.size()));
    U16(zip, static_cast<uint32_t>(entries.size()));
    U32(zip, static_cast<uint32_t>(central.size()));
    U32(zip, centralAt);
    U16(zip, 0);
    return zip;
}

void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    // Flushing here brings out a failed open or write as an exception instead of a silently short
    // file.
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
}

std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace packtest
