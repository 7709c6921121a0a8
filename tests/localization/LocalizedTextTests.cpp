// The localized text components put their text on the element of their object.
#include "LocalizationFixture.h"
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "localization/LocaleFont.h"
#include "localization/LocalizedText.h"
#include "localization/LocalizedTextMesh.h"
#include "localization/LocalizedTextUI.h"

using Nolvarine::LocaleGlobals;

namespace {

using LocalizedTextComponents = LocalizationTest;

template <class Component, class Element>
Element* Make(const std::string& key) {
    auto* go = engine::GameObject::Create("Text");
    go->SetActive(false);
    auto* element = go->AddComponent<Element>();
    go->AddComponent<Component>()->initialID = key;
    go->SetActive(true);
    return element;
}

TEST_F(LocalizedTextComponents, ShowAndRefreshOnTheirElement) {
    Add(R"({"language":"English","localizations":{"title":"The Vault"}})");
    Add(R"({"language":"French","localizations":{"title":"La Crypte"}})");
    LocaleGlobals::SetLocale("English");
    auto* a = Make<Nolvarine::LocalizedText, engine::Text>("title");
    auto* b = Make<Nolvarine::LocalizedTextUI, engine::Text>("title");
    auto* c = Make<Nolvarine::LocalizedTextMesh, engine::TextMesh>("Nope");
    EXPECT_EQ(a->text, "The Vault");
    EXPECT_EQ(b->text, "The Vault");
    EXPECT_EQ(c->text, "??nope??");
    LocaleGlobals::SetLocale("French");
    EXPECT_EQ(a->text, "La Crypte");
    EXPECT_EQ(b->text, "La Crypte");
    // A component without an element on its object shows nothing and survives.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<Nolvarine::LocalizedText>();
    bare->SetID("title");
    EXPECT_FALSE(bare->thisText);
}

// Chinese texts get the bundled Chinese face as the fallback; it is let go
// again in any other language, and a missing face only costs a log line.
TEST_F(LocalizedTextComponents, ChineseLocalesBringTheChineseFace) {
    const std::string savedRoot = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(std::getenv("KAVRIN_SOURCE_DIR")) + "/assets/resources");
    for (const char* locale : {"Chinese", "ChineseT"}) {
        Nolvarine::LocaleFont::Apply(locale);
        ASSERT_NE(engine::Font::Fallback(), nullptr) << locale;
        EXPECT_EQ(std::filesystem::path(engine::Font::Fallback()->filePath).filename(), "NotoSansCJK-Subset.otf");
    }
    for (const char* locale : {"English", "Russian", "Unknown"}) {
        Nolvarine::LocaleFont::Apply("Chinese");
        Nolvarine::LocaleFont::Apply(locale);
        EXPECT_EQ(engine::Font::Fallback(), nullptr) << locale;
    }
    engine::Resources::SetRoot("/nonexistent");
    engine::LogCapture log;
    Nolvarine::LocaleFont::Apply("Chinese");
    EXPECT_EQ(engine::Font::Fallback(), nullptr);
    EXPECT_TRUE(log.Contains("Font not found"));
    engine::Resources::SetRoot(savedRoot);
}

}  // namespace
