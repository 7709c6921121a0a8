// Pictures streamed from the content folder into image elements at the end
// of the frame that made them.
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "media/StreamedTexture.h"
#include "media/StreamedTextureManager.h"
#include "media_fixture.h"
#include "scenes/Builder.h"

namespace mediatest {
namespace {

// Each image made by Streamed hangs under parent, so a test creates parent before its first call.
// The component only gets its path there; the sprite is filled in once a frame has run.
class StreamedTest : public MediaTest {
protected:
    // An image with a StreamedTexture for `path`, made the way a screen builder does.
    engine::Image* Streamed(const std::string& path, std::shared_ptr<engine::Sprite> sprite = nullptr) {
        engine::Image* img = kavrin::scenes::MakeImage(parent, path, std::move(sprite));
        img->gameObject()->AddComponent<kavrin::StreamedTexture>()->path = path;
        return img;
    }
    engine::GameObject* parent = nullptr;
};

TEST_F(StreamedTest, ImagesGetTheirPictureAtTheEndOfTheFrameUnlessTheyShowOneOrItCannotBeRead) {
    Picture("Covers/Wide.png", 64, 32);
    Picture("Covers/Tall.png", 8, 40);
    // This file exists, just outside the content folder, so the empty sprite expected for it below
    // comes from a refused path and not from a missing file.
    Picture("../outside.png", 5, 5);
    parent = engine::GameObject::Create("Screen");
    // At 3 x 3 it cannot be confused with the 64 x 32 picture its image's path names, and the test
    // compares the sprite pointer itself.
    auto own = engine::Sprite::FromTexture(std::make_shared<engine::Texture2D>(3, 3));

    engine::Image* wide = Streamed("Covers/Wide.png");
    engine::Image* tall = Streamed("Covers/Tall.png");
    engine::Image* kept = Streamed("Covers/Wide.png", own);
    engine::Image* missing = Streamed("Covers/None.png");
    engine::Image* escaping = Streamed("../outside.png");
    engine::Image* gone = Streamed("Covers/Tall.png");
    // The object goes before the frame that would have filled it. The pending count of zero at the
    // end shows that its request is not left waiting.
    engine::Object::DestroyImmediate(gone->gameObject());
    EXPECT_EQ(wide->sprite, nullptr) << "read at once instead of after the frame's updates";

    Step();
    ASSERT_NE(wide->sprite, nullptr);
    EXPECT_EQ(wide->sprite->rect.width, 64);
    EXPECT_EQ(wide->sprite->rect.height, 32);
    EXPECT_EQ(wide->sprite->pivot, engine::Vector2(0.5f, 0.5f));
    ASSERT_NE(tall->sprite, nullptr);
    EXPECT_EQ(tall->sprite->texture->width(), 8);
    EXPECT_EQ(kept->sprite, own);
    EXPECT_EQ(missing->sprite, nullptr);
    EXPECT_EQ(escaping->sprite, nullptr);
    EXPECT_EQ(kavrin::StreamedTextureManager::Instance()->pendingCount(), 0u);
}

}  // namespace
}  // namespace mediatest
