#pragma once
// SHA-256 of a byte stream, fed in pieces as a pack is unpacked: the
// manifest names every file by its digest, so a file changed or swapped
// after the author packed it is found before it is installed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrin::packs {

class Sha256 {
public:
    Sha256();
    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest as 64 lower-case hex digits; the object is spent after it.
    std::string HexDigest();

    static std::string Of(std::string_view bytes);

private:
    void Block(const uint8_t* block);
    std::array<uint32_t, 8> _h;
    std::array<uint8_t, 64> _buffer{};
    size_t _buffered = 0;
    uint64_t _length = 0;  // bytes
};

}  // namespace kavrin::packs
