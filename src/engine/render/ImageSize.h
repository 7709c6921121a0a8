#pragma once
// A picture's size read from its file headers, before anything is decoded,
// and the limit of what the app agrees to decode. A small file can claim a
// huge picture (a 1 MB PNG of 20000 x 20000 pixels takes 1.6 GB once
// decoded), so the decoders look here first.
//
// The size is read the way the decoder reads the file, so that it is the
// size the decoder will allocate: every frame of a GIF (its header may say
// 1 x 1 while a frame says 20000 x 20000), and a JPEG's size segment found
// past the markers that carry no length (a segment length read where there
// is none would jump into a comment holding a fake size).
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

// The formats this reader knows, told apart by their first bytes. Pictures
// are decoded from PNG and JPEG only, each by its own format's decoder, so
// that bytes this reader took for one format never reach a decoder of
// another. GIF and BMP files are measured (a refusal can say what they
// claim) but not decoded: the library's GIF decoder corrupts its memory on
// some damaged files, and no content of the app is in either format.
enum class ImageFormat { Unknown, Png, Jpeg, Gif, Bmp };
ImageFormat FormatOf(const std::vector<uint8_t>& bytes);

// The size of the largest picture decoding the file would allocate (for a
// GIF: the largest of its screen and its frames, one above the limit
// first); nullopt for another format or headers too short to tell.
std::optional<ImageSize> ReadImageSize(const std::vector<uint8_t>& bytes);

// True when `size` is within the limit (and not empty).
bool WithinImageLimit(const ImageSize& size);

// The refusal of a picture whose headers claim no size or more than the
// limit, or of a GIF or BMP file, naming `source` (a file name; "a picture"
// when empty); empty when the picture may be decoded or is of no format
// this reader knows (the decoder then refuses it).
std::string ImageSizeProblem(const std::vector<uint8_t>& bytes, const std::string& source);

// What the decoders ask first: a PNG or JPEG file whose headers they can
// read, within the limit.
bool MayDecode(const std::vector<uint8_t>& bytes);

// A PNG or JPEG file that reads whole: its size header first and its end
// marker last (a file cut short fails this). Such a file may be kept
// undecoded until its pixels are needed; anything else is decoded at once,
// so that a broken file is refused as it is loaded.
bool LooksWholePngOrJpeg(const std::vector<uint8_t>& bytes);

// A picture file's bytes in one read; empty when it cannot be read.
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& file);

}  // namespace engine
