// The built-in encoders (used without the desktop backend) write pictures a
// real decoder reads back with the same content.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/BuiltinImageCodec.h"
#include "engine/render/ImageSize.h"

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

}  // namespace
