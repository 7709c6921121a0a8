// The screens as the players use them: a paused game that says so wherever
// they look, keys that reach what they name, a press that does nothing
// saying why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ObjectPath.h"
#include "ScreenTour.h"
#include "TextMeasure.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Scene.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/NumberInput.h"

namespace fs = std::filesystem;
using engine::KeyCode;
using kavrin::tools::ScreenDriver;

namespace {

fs::path Source() {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    return src ? fs::path(src) : fs::current_path();
}

// The shown text whose object's path ends so, or null.
engine::Text* Shown(const std::string& pathEnd) {
    engine::Canvas::ForceUpdateCanvases();
    for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        if (s)
            for (const auto& r : s->rootObjects())
                for (auto* t : r->GetComponentsInChildren<engine::Text>(false))
                    if (t->IsVisible() && kavrin::tools::EndsWithPath(kavrin::tools::PathOf(t->gameObject()), pathEnd)) return t;
    return nullptr;
}

std::string TextOf(const std::string& pathEnd) {
    engine::Text* t = Shown(pathEnd);
    return t ? t->text : "(not shown)";
}

class ScreenPlay : public ::testing::Test {
protected:
    void SetUp() override { kavrin::tools::UseRealTextMeasure(); }
    void TearDown() override { driver.Leave(); }

    // A fresh process on the tutorial, playing (or only ready).
    void Tutorial(bool play) {
        kavrin::tools::ScreenState state{"tuto", [play](ScreenDriver& d) { return d.OpenGame("Tuto", play); }};
        ASSERT_EQ(driver.Enter(state, "English", {540, 960}), "");
        driver.Wait(1);
    }
    kavrin::Adventure* game() { return driver.adventure(); }
    float CountdownAlpha() {
        auto* group = game()->ui.timerText->GetComponent<engine::CanvasGroup>();
        return group ? group->alpha : 1;
    }

    engine::HeadlessBackend backend{540, 960};
    ScreenDriver driver{backend, Source() / "assets/content", Source() / "assets/resources"};
};

TEST_F(ScreenPlay, APausedGameDimsItsCountdownAndSaysSo) {
    Tutorial(true);
    EXPECT_EQ(TextOf("PauseWords/Paused"), "(not shown)");
    EXPECT_FLOAT_EQ(CountdownAlpha(), 1);

    ASSERT_EQ(driver.Click(game()->ui.buttonPause.get()), "");
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("PauseWords/Paused"), "Paused");
    EXPECT_LT(CountdownAlpha(), 0.5f);

    ASSERT_EQ(driver.Click(game()->ui.buttonPlay.get()), "");
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("PauseWords/Paused"), "(not shown)");
    EXPECT_FLOAT_EQ(CountdownAlpha(), 1);
}

// What does nothing while the game waits for play says what to press: a
// digit, H, M, a press on an action; before the first play it says "start".
TEST_F(ScreenPlay, AKeyOrAPressThatDoesNothingSaysWhatToPress) {
    Tutorial(false);
    driver.Key(static_cast<int>(KeyCode::Alpha4));
    EXPECT_EQ(TextOf("PauseWords/Why"), "Press \u25B6 to start the countdown");
    EXPECT_FALSE(game()->ui.numberInput->gameObject()->activeInHierarchy());
    driver.Wait(4);
    EXPECT_EQ(TextOf("PauseWords/Why"), "(not shown)") << "the line goes after a while";

    ASSERT_EQ(driver.Click(game()->ui.buttonPlay.get()), "");
    ASSERT_EQ(driver.Click(game()->ui.buttonPause.get()), "");
    driver.Wait(0.5f);
    for (KeyCode k : {KeyCode::H, KeyCode::M, KeyCode::Alpha7}) {
        driver.Wait(4);
        driver.Key(static_cast<int>(k));
        EXPECT_EQ(TextOf("PauseWords/Why"), "Press \u25B6 to play on") << static_cast<int>(k);
    }
    driver.Wait(4);
    ASSERT_EQ(driver.Press("GameCanvas/Hint"), "");
    EXPECT_EQ(TextOf("PauseWords/Why"), "Press \u25B6 to play on") << "a press on a greyed action";
    EXPECT_FALSE(game()->ui.numberInput->gameObject()->activeInHierarchy());
}

TEST_F(ScreenPlay, HAndMOpenTheHintAndMachineKeypads) {
    Tutorial(true);
    struct Case {
        KeyCode key;
        const char* mode;
    };
    for (Case c : {Case{KeyCode::H, "Hint"}, Case{KeyCode::M, "Machine"}, Case{KeyCode::C, "Code"}}) {
        driver.Key(static_cast<int>(c.key));
        driver.Wait(0.5f);
        ASSERT_TRUE(game()->ui.numberInput->gameObject()->activeInHierarchy()) << c.mode;
        EXPECT_EQ(TextOf("NumberInput/Keypad/Mode"), c.mode);
        driver.Key(static_cast<int>(KeyCode::Escape));
        driver.Wait(0.5f);
        ASSERT_FALSE(game()->ui.numberInput->gameObject()->activeInHierarchy()) << c.mode;
    }
}

TEST_F(ScreenPlay, APausedGameInsideAMachineIsCoveredUntilPlayed) {
    Tutorial(true);
    ASSERT_EQ(driver.Keypad("machine", "21"), "");
    driver.Wait(1.5f);
    EXPECT_EQ(TextOf("PausedScreen/Card/Title"), "(not shown)");
    game()->OnButtonPlay(false);  // as a game resumed paused inside its machine
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("PausedScreen/Card/Title"), "Paused");
    // Enter plays on, as the button does.
    driver.Key(static_cast<int>(KeyCode::Return));
    driver.Wait(0.5f);
    EXPECT_TRUE(game()->playing());
    EXPECT_EQ(TextOf("PausedScreen/Card/Title"), "(not shown)");
    EXPECT_TRUE(Shown("MachineScreen/HeaderCountdown")) << "the machine is still open";
}

TEST_F(ScreenPlay, TheHintScreenSaysPausedUnderItsCountdown) {
    Tutorial(true);
    ASSERT_EQ(driver.Keypad("hint", "15"), "");
    driver.Wait(1);
    EXPECT_EQ(TextOf("HintScreen/HeaderPaused"), "(not shown)");
    game()->OnButtonPlay(false);
    driver.Wait(0.5f);
    EXPECT_EQ(TextOf("HintScreen/HeaderPaused"), "Paused");
    auto* group = Shown("HintScreen/HeaderCountdown")->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_LT(group->alpha, 0.5f);
}

}  // namespace
