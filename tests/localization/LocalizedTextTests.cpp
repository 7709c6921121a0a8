// The localized text components put their text on the element of their object.
#include "LocalizationFixture.h"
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

}  // namespace
