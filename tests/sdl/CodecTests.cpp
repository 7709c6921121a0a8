// The built-in encoders (used without the desktop backend) write pictures a
// real decoder reads back with the same content.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/BuiltinImageCodec.h"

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

}  // namespace
