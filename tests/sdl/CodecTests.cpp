// The built-in encoders (used without the desktop backend) write pictures a
// real decoder reads back with the same content.
#include <gtest/gtest.h>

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
