// Pictures whole on the outside and damaged inside (start and end intact)
// pass the header look and fail only when first drawn: the menu's titles and
// the box view's covers then fall back exactly as they do for a missing file.
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "FrontFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/render/BuiltinImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "frontend/BoxView.h"
#include "frontend/BoxViewItems.h"
#include "frontend/Menu.h"
#include "frontend/SceneQuery.h"
#include "frontend/Settings.h"

using namespace fronttest;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Flips a byte in the middle of a file, as a bad copy would.
std::vector<uint8_t> DamageMiddle(const fs::path& file) {
    std::vector<uint8_t> bytes = ReadAll(file);
    bytes[bytes.size() / 2] ^= 0x5A;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

// The headless codec reads sizes only; this one also refuses the damaged
// bytes, as a real decoder does when their checksum fails.
class DecoderFindingDamage : public engine::BuiltinImageCodec {
public:
    explicit DecoderFindingDamage(std::vector<std::vector<uint8_t>> damaged) : _damaged(std::move(damaged)) {}
    bool Decode(const std::vector<uint8_t>& bytes, engine::DecodedImage& out) override {
        for (const auto& d : _damaged)
            if (bytes == d) return false;
        return BuiltinImageCodec::Decode(bytes, out);
    }
private:
    std::vector<std::vector<uint8_t>> _damaged;
};

// What the renderer does with a picture it is about to draw.
void Draw(engine::Image* img) {
    if (img && img->sprite && img->sprite->texture) (void)img->sprite->texture->hasPixels();
}

engine::Vector2 SizeOf(engine::Image* img) { return img->sprite ? img->sprite->size() : engine::Vector2{}; }

// Which picture an image shows, the same from one start to the next.
std::string Shown(engine::Image* img) {
    if (!img->sprite) return "none";
    const auto s = img->sprite->size();
    return (img->sprite->texture ? img->sprite->texture->name : "") + " " + std::to_string(s.x) + "x" + std::to_string(s.y);
}

class PictureFallbackTest : public FrontTest {
protected:
    void TearDown() override {
        engine::ImageCodec::SetCurrent(nullptr);
        FrontTest::TearDown();
    }
};

TEST_F(PictureFallbackTest, ATitleThatDoesNotDecodeGivesWayToTheEnglishOneAsAMissingTitleDoes) {
    const fs::path french = content / "GameData/Locale/French/Title.png";
    struct Seen {
        engine::Vector2 title, subtitle;
        bool subtitleShown;
    };
    auto look = [](kavrin::Menu* m) { return Seen{SizeOf(m->titleImg), SizeOf(m->subtitleImg), m->subtitleImg->enabled()}; };
    engine::Prefs::SetString("locale", "French");

    // Damaged: the header says 810 x 250 and the menu lays that out...
    const auto damaged = DamageMiddle(french);
    engine::ImageCodec::SetCurrent(std::make_unique<DecoderFindingDamage>(std::vector<std::vector<uint8_t>>{damaged}));
    engine::LogCapture log;
    kavrin::Menu* menu = StartApp();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SizeOf(menu->titleImg), (engine::Vector2{810, 250}));
    // ...until its first draw finds it broken; the next frame falls back.
    Draw(menu->titleImg);
    EXPECT_EQ(log.Count("Cannot decode picture file://" + french.string()), 1);
    backend.Step();
    const Seen afterDamage = look(menu);
    // Going back and forth between languages does not try the file again.
    settings()->SetLanguage("English", false);
    settings()->SetLanguage("French", false);
    EXPECT_EQ(log.Count("Cannot decode picture file://" + french.string()), 1);
    EXPECT_EQ(SizeOf(menu->titleImg), afterDamage.title);

    // Missing: the same titles, the English pair.
    fs::remove(french);
    Restart();
    menu = StartApp();
    ASSERT_NE(menu, nullptr);
    const Seen missing = look(menu);
    EXPECT_EQ(missing.title, (engine::Vector2{800, 240}));
    EXPECT_EQ(afterDamage.title, missing.title);
    EXPECT_EQ(afterDamage.subtitle, missing.subtitle);
    EXPECT_EQ(afterDamage.subtitleShown, missing.subtitleShown);
}

TEST_F(PictureFallbackTest, ACoverThatDoesNotDecodeGivesWayToTheCellsOwnPicture) {
    const fs::path cover = content / "Covers/Ostravel.jpg";
    auto openBox = [this]() -> kavrin::AdventureItem* {
        StartApp();
        Run(2.1f);
        engine::GameObject* tab = engine::GameObject::Find("Tab_Boxes");
        if (!tab || !input.Click(tab)) return nullptr;
        Run(0.5f);
        auto* view = kavrin::FindInActiveScene<kavrin::BoxView>();
        if (!view || view->boxItems().empty() || !input.Click(view->boxItems()[0]->button->gameObject())) return nullptr;
        Run(1.6f);
        for (auto& item : view->adventureItems())
            if (item->coverName == "Ostravel") return item.get();
        return nullptr;
    };
    // Missing: the cell keeps the picture it was made with.
    kavrin::AdventureItem* item = openBox();
    ASSERT_NE(item, nullptr);
    const std::string builtIn = Shown(item->cover);
    const engine::Color builtInColor = item->cover->color;

    WritePng(cover, 64, 48);
    const auto damaged = DamageMiddle(cover);
    engine::ImageCodec::SetCurrent(std::make_unique<DecoderFindingDamage>(std::vector<std::vector<uint8_t>>{damaged}));
    engine::LogCapture log;
    Restart();
    item = openBox();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->cover->sprite, nullptr);
    EXPECT_EQ(item->cover->sprite->size(), (engine::Vector2{64, 48})) << "the cover was taken from its header";
    Draw(item->cover);
    backend.Step();
    EXPECT_EQ(Shown(item->cover), builtIn);
    EXPECT_EQ(item->cover->color, builtInColor);
    EXPECT_EQ(log.Count("Cannot decode picture file://" + cover.string()), 1);
}

}  // namespace
