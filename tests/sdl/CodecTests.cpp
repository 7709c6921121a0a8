// The built-in encoders (used without the desktop backend) write pictures a
// real decoder reads back with the same content.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/BuiltinImageCodec.h"
#include "engine/render/DecodeAhead.h"
#include "engine/render/ImageSize.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

std::vector<uint8_t> Gradient(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(255 * x / (w - 1));
            p[1] = static_cast<uint8_t>(255 * y / (h - 1));
            p[2] = x < w / 2 ? 40 : 220;  // a hard edge
            p[3] = 255;
        }
    return px;
}

TEST(BuiltinCodec, JpegAndPngDecodeBackToThePicture) {
    const int w = 45, h = 29;  // not multiples of 8: edge blocks are padded
    auto px = Gradient(w, h);
    BuiltinImageCodec builtin;
    SdlImageCodec real;
    DecodedImage png;
    ASSERT_TRUE(real.Decode(builtin.EncodePNG(w, h, px), png));
    ASSERT_EQ(png.width, w);
    ASSERT_EQ(png.height, h);
    EXPECT_TRUE(png.rgba == px);  // lossless, rows in the same order

    for (int quality : {30, 75, 95}) {
        DecodedImage jpg;
        ASSERT_TRUE(real.Decode(builtin.EncodeJPG(w, h, px, quality), jpg)) << quality;
        ASSERT_EQ(jpg.width, w);
        ASSERT_EQ(jpg.height, h);
        double err = 0;
        for (size_t i = 0; i < px.size(); ++i)
            if (i % 4 != 3) err += std::abs(int(px[i]) - int(jpg.rgba[i]));
        err /= (px.size() / 4 * 3);
        EXPECT_LT(err, quality >= 75 ? 6.0 : 12.0) << "mean error at quality " << quality;
        // Bottom-left stays dark red-free, top-right bright: orientation kept.
        const uint8_t* bl = &jpg.rgba[0];
        const uint8_t* tr = &jpg.rgba[(static_cast<size_t>(h - 1) * w + (w - 1)) * 4];
        EXPECT_LT(bl[0] + bl[1], 60);
        EXPECT_GT(tr[0] + tr[1], 450);
    }
}

// A picture's first bytes as its format writes them, claiming w x h pixels
// (the rest is filler: nothing past the header may be looked at).
std::vector<uint8_t> Header(const std::string& format, uint32_t w, uint32_t h) {
    std::vector<uint8_t> b;
    auto big32 = [&](uint32_t v) { for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s)); };
    auto little = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(i < 4 ? uint8_t(v >> (8 * i)) : uint8_t(0));
    };
    if (format == "png") {
        b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        big32(w);
        big32(h);
        b.insert(b.end(), {8, 6, 0, 0, 0});
    } else if (format == "jpg") {
        b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xC0, 0, 17, 8, uint8_t(h >> 8), uint8_t(h),
             uint8_t(w >> 8), uint8_t(w), 3};
    } else if (format == "gif") {
        b = {'G', 'I', 'F', '8', '9', 'a'};
        little(w, 2);
        little(h, 2);
    } else {
        b = {'B', 'M'};
        little(0, 16);
        little(w, 4);
        little(h, 4);
    }
    b.resize(b.size() + 4096, 0x55);
    return b;
}

TEST(ImageLimit, HeadersTellTheSizeAndOversizedPicturesAreRefusedUndecoded) {
    struct Case {
        const char* format;
        uint32_t w, h;
        bool allowed;
    };
    const Case cases[] = {
        {"png", 20000, 20000, false}, {"png", 8193, 10, false},  {"png", 10, 8193, false},
        {"png", 8192, 4097, false},   {"png", 8192, 4096, true}, {"jpg", 9000, 20, false},
        {"jpg", 640, 480, true},      {"gif", 9000, 9000, false}, {"bmp", 30000, 2, false},
        {"png", 0, 10, false},
    };
    BuiltinImageCodec builtin;
    SdlImageCodec real;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto bytes = Header(c.format, c.w, c.h);
        auto size = ReadImageSize(bytes);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, c.w);
        EXPECT_EQ(size->height, c.h);
        const std::string problem = ImageSizeProblem(bytes, "Skins/Huge/x.png");
        EXPECT_EQ(problem.empty(), c.allowed) << problem;
        if (!c.allowed) {
            EXPECT_NE(problem.find("Skins/Huge/x.png"), std::string::npos) << problem;
            DecodedImage out;
            // Refused before the decoder allocates what the header claims.
            EXPECT_FALSE(real.Decode(bytes, out));
            EXPECT_FALSE(builtin.Decode(bytes, out));
        }
    }
    EXPECT_FALSE(ReadImageSize(std::vector<uint8_t>{'n', 'o', 't'}));
    EXPECT_TRUE(ImageSizeProblem(std::vector<uint8_t>{'n', 'o', 't'}, "x").empty()) << "left to the decoder";
}

// The headless codec as the current one, counting what it is asked to decode.
class CountingCodec : public BuiltinImageCodec {
public:
    explicit CountingCodec(int& n) : _n(n) {}
    bool Decode(const std::vector<uint8_t>& bytes, DecodedImage& out) override {
        ++_n;
        return BuiltinImageCodec::Decode(bytes, out);
    }
private:
    int& _n;
};

// Pictures decoded ahead on the worker reach the textures that load the same
// bytes, without a second decoding; other bytes, and a picture already
// handed out, are decoded as usual; files that cannot be read are skipped.
TEST(DecodeAhead, TexturesOfTheSameBytesTakeThePicturesDecodedAhead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kavrin-ahead-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    BuiltinImageCodec builtin;
    const auto green = builtin.EncodePNG(2, 1, std::vector<uint8_t>{0, 255, 0, 255, 0, 255, 0, 255});
    const auto blue = builtin.EncodePNG(2, 1, std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 255, 255});
    std::ofstream(dir / "green.png", std::ios::binary).write(reinterpret_cast<const char*>(green.data()), std::streamsize(green.size()));
    std::ofstream(dir / "broken.png", std::ios::binary) << "not a picture";

    int current = 0;
    ImageCodec::SetCurrent(std::make_unique<CountingCodec>(current));
    DecodeAhead::Start({(dir / "missing.png").string(), (dir / "broken.png").string(), (dir / "green.png").string()},
                       std::make_unique<SdlImageCodec>());
    Texture2D ahead, other, again;
    ASSERT_TRUE(ahead.LoadImage(green, "green.png"));
    ASSERT_TRUE(other.LoadImage(blue, "blue.png"));
    EXPECT_EQ(ahead.GetPixel(1, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(current, 0) << "decoded ahead, not again";
    other.GetPixel(0, 0);
    EXPECT_EQ(current, 1);
    ASSERT_TRUE(again.LoadImage(green, "green.png"));
    again.GetPixel(0, 0);
    EXPECT_EQ(current, 2) << "each picture decoded ahead is handed out once";
    DecodedImage none;
    EXPECT_FALSE(DecodeAhead::Take(green, none));
    DecodeAhead::Stop();
    ImageCodec::SetCurrent(nullptr);
    fs::remove_all(dir);
}

}  // namespace

// ---- hostile pictures ------------------------------------------------------

namespace hostile {

using Bytes = std::vector<uint8_t>;

void Little16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Big16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }

// A GIF without colour tables: screen size, then `body` and the trailer.
Bytes Gif(uint32_t w, uint32_t h, const Bytes& body) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Little16(b, w);
    Little16(b, h);
    b.insert(b.end(), {0, 0, 0});
    b.insert(b.end(), body.begin(), body.end());
    b.push_back(';');
    return b;
}

// One image: descriptor, LZW code size, `data` as one sub-block, the end block.
Bytes Frame(uint32_t w, uint32_t h, const Bytes& data, uint8_t codeSize = 2) {
    Bytes b = {',', 0, 0, 0, 0};
    Little16(b, w);
    Little16(b, h);
    b.push_back(0);
    b.push_back(codeSize);
    b.push_back(uint8_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// One pixel of colour 0: clear code, 0, end code.
const Bytes kOnePixel = {0x44, 0x01};

// A JPEG frame header (baseline, three components) claiming w x h.
Bytes Sof(uint32_t w, uint32_t h) {
    Bytes b = {0xFF, 0xC0, 0, 17, 8};
    Big16(b, h);
    Big16(b, w);
    b.insert(b.end(), {3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
    return b;
}

Bytes Comment(const Bytes& text) {
    Bytes b = {0xFF, 0xFE};
    Big16(b, uint32_t(text.size() + 2));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

const Bytes kSoi = {0xFF, 0xD8}, kEoi = {0xFF, 0xD9};

// A BMP of 2 x 1 pixels, 24 bits, with the Windows header or the OS/2 one.
Bytes Bmp(bool core) {
    const uint32_t header = core ? 12 : 40, offset = 14 + header;
    Bytes b = {'B', 'M'};
    auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    le32(offset + 8);
    le32(0);
    le32(offset);
    le32(header);
    if (core) {
        Little16(b, 2);
        Little16(b, 1);
    } else {
        le32(2);
        le32(1);
    }
    Little16(b, 1);
    Little16(b, 24);
    if (!core) for (int i = 0; i < 6; ++i) le32(0);
    b.insert(b.end(), {0, 0, 255, 0, 255, 0, 0, 0});  // red, green, row padding
    return b;
}

// Every request SDL's allocator gets while one is alive; requests above
// 64 MB are refused (and noted), so a decoder that would go past the limit
// shows it here without taking the memory.
class AllocationWatch {
public:
    explicit AllocationWatch(size_t failAbove = size_t(64) << 20) {
        SDL_GetMemoryFunctions(&_malloc, &_calloc, &_realloc, &_free);
        current() = this;
        _failAbove = failAbove;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, _free);
    }
    ~AllocationWatch() {
        SDL_SetMemoryFunctions(_malloc, _calloc, _realloc, _free);
        current() = nullptr;
    }
    size_t largest = 0;

private:
    static AllocationWatch*& current() {
        static AllocationWatch* w = nullptr;
        return w;
    }
    static bool Allowed(size_t n) {
        AllocationWatch* w = current();
        w->largest = std::max(w->largest, n);
        return n <= w->_failAbove;
    }
    static void* Malloc(size_t n) { return Allowed(n) ? current()->_malloc(n) : nullptr; }
    static void* Calloc(size_t k, size_t n) { return Allowed(k * n) ? current()->_calloc(k, n) : nullptr; }
    static void* Realloc(void* p, size_t n) { return Allowed(n) ? current()->_realloc(p, n) : nullptr; }
    SDL_malloc_func _malloc = nullptr;
    SDL_calloc_func _calloc = nullptr;
    SDL_realloc_func _realloc = nullptr;
    SDL_free_func _free = nullptr;
    size_t _failAbove = 0;
};

}  // namespace hostile

// Files made to claim one size where the decoder reads another: the size
// reader walks them as the decoder does, so what it reports is what would
// be allocated, and a file above the limit is refused before the decoder
// allocates anything.
TEST(ImageLimit, HostileFilesAreMeasuredAsTheDecoderReadsThem) {
    using namespace hostile;
    struct Case {
        const char* what;
        Bytes bytes;
        int64_t w, h;
    };
    const Bytes fakeSof = Sof(16, 16);
    const Case cases[] = {
        {"gif: header 1x1, frame 20000x20000", Gif(1, 1, Frame(20000, 20000, kOnePixel)), 20000, 20000},
        {"gif: a small frame, then a huge one", Gif(4, 4, Join({Frame(4, 4, kOnePixel), Frame(20000, 300, kOnePixel)})),
         20000, 300},
        {"gif: an extension and stray bytes before the frame",
         Gif(1, 1, Join({{'!', 0xF9, 4, 0, 0, 0, 0, 0}, {'x', 'y'}, Frame(9000, 9000, kOnePixel)})), 9000, 9000},
        // An empty frame and an impossible code size are not allocated: the
        // decoder reads on from there, through the bytes of their data.
        {"gif: a frame hidden in an empty frame's data", Gif(1, 1, Frame(0, 5, Frame(20000, 20000, {}))), 20000, 20000},
        {"gif: a frame hidden behind a code size of 13", Gif(1, 1, Frame(4, 4, Frame(20000, 20000, {}), 13)), 20000, 20000},
        {"jpeg: a restart marker, then a fake size in a comment",
         Join({kSoi, {0xFF, 0xD0, 0x00, 0x06}, Comment(fakeSof), Sof(20000, 20000), kEoi}), 20000, 20000},
        {"jpeg: TEM, a second SOI and fill bytes before the size",
         Join({kSoi, {0xFF, 0x01, 0xFF, 0xD8, 0xFF, 0xFF}, Sof(30000, 30000), kEoi}), 30000, 30000},
        {"jpeg: stray bytes and a stuffed zero before the size", Join({kSoi, Comment({'a'}), {0x12, 0xFF, 0x00, 0x34}, Sof(640, 480), kEoi}),
         640, 480},
        {"bmp: the OS/2 header's 16-bit sizes", Bmp(true), 2, 1},
    };
    SdlImageCodec real;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.bytes.size(), 100u) << "a probe is a few dozen bytes";
        auto size = ReadImageSize(c.bytes);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, c.w);
        EXPECT_EQ(size->height, c.h);
        const bool allowed = c.w <= kMaxImageSide && c.h <= kMaxImageSide && c.w * c.h <= kMaxImagePixels;
        const bool decoded = FormatOf(c.bytes) == ImageFormat::Png || FormatOf(c.bytes) == ImageFormat::Jpeg;
        EXPECT_EQ(ImageSizeProblem(c.bytes, "x").empty(), allowed && decoded);
        if (allowed) continue;
        AllocationWatch watch;
        DecodedImage out;
        EXPECT_FALSE(real.Decode(c.bytes, out));
        EXPECT_LT(watch.largest, size_t(1) << 20) << "the decoder was reached";
    }
}

// PNG and JPEG files each go to their own decoder, and nothing else to
// any: GIF and BMP files are refused with a sentence saying so (one GIF
// below makes the library's decoder write past its memory), and bytes that
// the library would take for yet another format (a drawing behind a
// GIF-like start) are not decoded at all.
TEST(ImageLimit, OnlyPngAndJpegFilesReachADecoderTheirOwn) {
    using namespace hostile;
    BuiltinImageCodec builtin;
    const Bytes red(2 * 1 * 4, 255);
    const Bytes overrun = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x6d, 0x6d, 0x6d, 0x6d,
        0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x6d, 0x4d, 0x00, 0x00, 0x2c, 0x97, 0x00,
        0x00, 0xfe, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xff, 0xcb};
    Bytes overrunGif = overrun;
    overrunGif.insert(overrunGif.end(), 58, 0xcb);
    overrunGif.insert(overrunGif.end(), {0x11, 0x00});
    std::string svg = "GIF8<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>";
    const struct {
        const char* what;
        Bytes bytes;
        int w, h;            // 0: refused
        const char* refusal;  // the sentence, when there is one
    } cases[] = {
        {"png", builtin.EncodePNG(2, 1, red), 2, 1, nullptr},
        {"jpeg", builtin.EncodeJPG(2, 1, red, 90), 2, 1, nullptr},
        {"gif", Gif(1, 1, Frame(1, 1, kOnePixel)), 0, 0, "it is a GIF file; pictures are read from PNG and JPEG files"},
        {"a gif the library's decoder overruns on", overrunGif, 0, 0, "it is a GIF file"},
        {"bmp", Bmp(false), 0, 0, "it is a BMP file"},
        {"bmp (OS/2)", Bmp(true), 0, 0, "it is a BMP file"},
        {"a drawing behind a GIF-like start", Bytes(svg.begin(), svg.end()), 0, 0, nullptr},
    };
    SdlImageCodec real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = ImageSizeProblem(c.bytes, "x.png");
        EXPECT_EQ(problem.empty(), c.refusal == nullptr) << problem;
        if (c.refusal) {
            EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
        }
        AllocationWatch watch;
        DecodedImage out;
        EXPECT_EQ(real.Decode(c.bytes, out), c.w > 0);
        EXPECT_EQ(out.width, c.w);
        EXPECT_EQ(out.height, c.h);
        if (c.w == 0) {
            EXPECT_LT(watch.largest, size_t(1) << 10) << "no decoder was reached";
        }
    }
}

// Memory that runs out inside the decoder is a picture refused.
TEST(ImageLimit, AnAllocationThatFailsInsideTheDecoderRefusesThePicture) {
    BuiltinImageCodec builtin;
    const auto png = builtin.EncodePNG(64, 64, std::vector<uint8_t>(64 * 64 * 4, 128));
    SdlImageCodec real;
    DecodedImage out;
    {
        hostile::AllocationWatch scarce(4096);  // the 16 KB of pixels cannot be had
        EXPECT_FALSE(real.Decode(png, out));
    }
    EXPECT_TRUE(out.rgba.empty());
    ASSERT_TRUE(real.Decode(png, out)) << "and it decodes once there is memory";
    EXPECT_EQ(out.width, 64);
}

// Damage in the middle of a file leaves its start and its end as they
// were: the file looks whole, is kept undecoded, and only its decoding,
// when the picture is first drawn, finds it broken.
TEST(ImageLimit, FilesDamagedInTheMiddleLookWholeButDoNotDecode) {
    BuiltinImageCodec builtin;
    std::vector<uint8_t> px(64 * 64 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
    auto png = builtin.EncodePNG(64, 64, px);
    png[png.size() / 2] ^= 0x5A;  // inside the compressed pixels: the checksum no longer holds
    auto jpeg = builtin.EncodeJPG(64, 64, px, 90);
    jpeg[jpeg.size() / 2] = 0xFF;  // a marker no decoder knows, inside the scan
    jpeg[jpeg.size() / 2 + 1] = 0x02;
    SdlImageCodec real;
    for (const auto* bytes : {&png, &jpeg}) {
        EXPECT_TRUE(LooksWholePngOrJpeg(*bytes));
        DecodedImage out;
        EXPECT_FALSE(real.Decode(*bytes, out));
    }
}
