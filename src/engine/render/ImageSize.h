#pragma once
// A picture's size read from its file header, before anything is decoded, and
// the limit of what the app agrees to decode. A small file can claim a huge
// picture (a 1 MB PNG of 20000 x 20000 pixels takes 1.6 GB once decoded), so
// the decoders look here first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ImageSize {
    int64_t width = 0, height = 0;
};

// Far beyond any screen: 8192 pixels a side, 32 Mpx (8192 x 4096) in all.
constexpr int64_t kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = 8192LL * 4096;

// The size claimed by a PNG, JPEG, GIF or BMP header; nullopt for anything
// else or a header too short to tell.
std::optional<ImageSize> ReadImageSize(const std::vector<uint8_t>& bytes);

// The refusal of a picture whose header claims no size or more than the
// limit, naming `source` (a file name; "a picture" when empty); empty when
// the size is fine or cannot be read.
std::string ImageSizeProblem(const std::vector<uint8_t>& bytes, const std::string& source);

// What the decoders ask first: a header they can read, within the limit.
bool MayDecode(const std::vector<uint8_t>& bytes);

// A PNG or JPEG file that reads whole: its size header first and its end
// marker last (a file cut short fails this). Such a file may be kept
// undecoded until its pixels are needed; anything else is decoded at once,
// so that a broken file is refused as it is loaded.
bool LooksWholePngOrJpeg(const std::vector<uint8_t>& bytes);

// A picture file's bytes in one read; empty when it cannot be read.
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& file);

}  // namespace engine
