/*
 * Reads the width and height a picture's header claims and decides from them whether it may be
 * decoded. ReadImageSize tries the four format readers in turn; ImageSizeProblem turns its answer
 * into a refusal text, and MayDecode into a yes or no. LooksWholePngOrJpeg also checks how the
 * file ends. Nothing is kept between calls.
 */
#include "engine/render/ImageSize.h"

#include <algorithm>
#include <fstream>

namespace engine {
namespace {

// Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would
// overflow at 24 bits.
uint32_t Big32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t Little32(const uint8_t* p) { return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]; }

std::optional<ImageSize> Png(const std::vector<uint8_t>& b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 8 signature bytes, 4 of length, 4 of type and two 4-byte sizes make 24, so the reads up to
    // offset 23 stay inside.
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return std::nullopt;
    if (!std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return std::nullopt;
    return ImageSize{Big32(&b[16]), Big32(&b[20])};
}

// The first start-of-frame segment holds the size; every segment before it
// says its own length.
std::optional<ImageSize> Jpeg(const std::vector<uint8_t>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    size_t i = 2;
    // The furthest byte read below is i + 8.
    while (i + 9 < b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        const uint8_t m = b[i + 1];
        // Extra 0xFF bytes may pad the space before a marker; one step makes the second the
        // possible start.
        if (m == 0xFF) {
            ++i;
            continue;
        }
        const size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
        // C4, C8 and CC lie in the range but do not start a frame.
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        // Height comes before width: 04 38 07 80 gives 1920 x 1080.
        if (sof) return ImageSize{(int64_t(b[i + 7]) << 8) | b[i + 8], (int64_t(b[i + 5]) << 8) | b[i + 6]};
        if (len < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker's: 16 at offset 2 leads to 20.
        i += 2 + len;
    }
    return std::nullopt;
}

std::optional<ImageSize> Gif(const std::vector<uint8_t>& b) {
    if (b.size() < 10 || !std::equal(b.begin(), b.begin() + 3, "GIF")) return std::nullopt;
    return ImageSize{b[6] | (int64_t(b[7]) << 8), b[8] | (int64_t(b[9]) << 8)};
}

std::optional<ImageSize> Bmp(const std::vector<uint8_t>& b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    // Height is negative for top-down rows.
    const int64_t h = static_cast<int32_t>(Little32(&b[22]));
    return ImageSize{static_cast<int32_t>(Little32(&b[18])), h < 0 ? -h : h};
}

}  // namespace

bool MayDecode(const std::vector<uint8_t>& bytes) {
    // ImageSizeProblem is also empty for an unknown format, so the header must be read as well.
    return ReadImageSize(bytes) && ImageSizeProblem(bytes, {}).empty();
}

bool LooksWholePngOrJpeg(const std::vector<uint8_t>& bytes) {
    static const uint8_t iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    const size_t n = bytes.size();
    const bool png = Png(bytes) && n >= 24 + 12 && std::equal(iend, iend + 12, bytes.end() - 12);
    // Jpeg succeeds only on 12 bytes or more, which keeps n - 2 in range.
    const bool jpeg = !png && Jpeg(bytes) && bytes[n - 2] == 0xFF && bytes[n - 1] == 0xD9;
    return (png || jpeg) && MayDecode(bytes);
}

std::optional<ImageSize> ReadImageSize(const std::vector<uint8_t>& bytes) {
    if (auto s = Png(bytes)) return s;
    if (auto s = Jpeg(bytes)) return s;
    if (auto s = Gif(bytes)) return s;
    return Bmp(bytes);
}

std::string ImageSizeProblem(const std::vector<uint8_t>& bytes, const std::string& source) {
    const std::string name = source.empty() ? "a picture" : "picture '" + source + "'";
    auto size = ReadImageSize(bytes);
    if (!size) return {};  // not a picture we know: the decoder refuses it
    if (size->width <= 0 || size->height <= 0) return "Refused " + name + ": its header gives no size";
    // Sides are tested first, so the product cannot overflow. 8192 x 8192 passes the sides but
    // fails the area.
    if (size->width > kMaxImageSide || size->height > kMaxImageSide || size->width * size->height > kMaxImagePixels)
        return "Refused " + name + ": it claims " + std::to_string(size->width) + " x " + std::to_string(size->height) +
               " pixels, above the limit of " + std::to_string(kMaxImageSide) + " pixels a side and " +
               std::to_string(kMaxImagePixels / (1024 * 1024)) + " Mpx";
    return {};
}

// One read of the whole file: a byte-by-byte copy costs more than the
// header look that replaces the decoding at load.
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Opened at the end, the stream's position is the file's size; a failed tellg gives -1, raised
    // to 0.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

}  // namespace engine
