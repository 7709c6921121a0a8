// A phone turned, a tablet turned, a window resized: every screen is laid
// out again as a fresh start at the new size would lay it out, to the pixel,
// for every control on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "LayoutCheck.h"
#include "ObjectPath.h"
#include "ScreenTour.h"
#include "TextMeasure.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/input/VirtualInput.h"

namespace fs = std::filesystem;
using kavrin::tools::ScreenSize;

namespace {

fs::path Source() {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    return src ? fs::path(src) : fs::current_path();
}

// Every control shown, by path (a path met twice gets a number).
std::map<std::string, engine::Rect> Controls() {
    engine::Canvas::ForceUpdateCanvases();
    std::map<std::string, engine::Rect> out;
    for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        if (s)
            for (const auto& root : s->rootObjects())
                for (auto* c : root->GetComponentsInChildren<engine::Selectable>(false)) {
                    auto* rt = dynamic_cast<engine::RectTransform*>(c->transform());
                    if (!c->enabled() || !rt) continue;
                    std::string path = kavrin::tools::PathOf(c->gameObject());
                    for (int n = 2; out.count(path); ++n) path = kavrin::tools::PathOf(c->gameObject()) + "#" + std::to_string(n);
                    out[path] = rt->worldRect();
                }
    return out;
}

// Is `top` the element itself or a panel it sits on (not a shade drawn over it)?
bool Covers(const engine::GameObject* top, const engine::GameObject* text) {
    for (const engine::GameObject* g = text->parentObject(); g; g = g->parentObject())
        if (g == top) return true;
    return false;
}

std::string Box(const engine::Rect& r) {
    std::ostringstream s;
    s << r.width << "x" << r.height << " at " << r.x << "," << r.y;
    return s.str();
}

struct Turn {
    const char* name;
    ScreenSize from, to;
};

void PrintTo(const Turn& t, std::ostream* os) { *os << t.name; }

class ScreenTurns : public ::testing::TestWithParam<Turn> {};

// The states of the table: the menu, its settings, the game screen, the
// keypad, a machine and a result card.
const char* const kStates[] = {"menu-adventures", "menu-settings", "Tuto-playing", "keypad", "Tuto-machine-21-start",
                               "card-code"};

TEST_P(ScreenTurns, EveryControlLandsWhereAFreshStartPutsIt) {
    kavrin::tools::UseRealTextMeasure();
    const Turn& turn = GetParam();
    engine::HeadlessBackend backend{turn.from.width, turn.from.height};
    kavrin::tools::ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    std::map<std::string, kavrin::tools::ScreenState> byName;
    for (auto& s : kavrin::tools::ListScreenStates()) byName.emplace(s.name, s);
    for (const char* name : kStates) {
        ASSERT_TRUE(byName.count(name)) << name;
        const auto& state = byName.at(name);
        ASSERT_EQ(driver.Enter(state, "English", turn.from), "") << name;
        // The turn: the screen changes size under the running scene.
        engine::Screen::width = turn.to.width;
        engine::Screen::height = turn.to.height;
        driver.Wait(1);
        const auto turned = Controls();
        for (const auto& f : kavrin::tools::CheckLayout()) ADD_FAILURE() << name << " after the turn: " << f.Describe();

        ASSERT_EQ(driver.Enter(state, "English", turn.to), "") << name;
        const auto fresh = Controls();
        EXPECT_FALSE(fresh.empty()) << name;
        for (const auto& [path, r] : fresh) {
            auto it = turned.find(path);
            if (it == turned.end()) {
                ADD_FAILURE() << name << ": " << path << " is on a fresh screen, not on the turned one";
                continue;
            }
            const engine::Rect& t = it->second;
            const bool same = std::fabs(t.x - r.x) <= 1 && std::fabs(t.y - r.y) <= 1 && std::fabs(t.width - r.width) <= 1 &&
                              std::fabs(t.height - r.height) <= 1;
            EXPECT_TRUE(same) << name << ": " << path << " turned " << Box(t) << ", fresh " << Box(r);
        }
        for (const auto& [path, r] : turned)
            if (!fresh.count(path)) ADD_FAILURE() << name << ": " << path << " is on the turned screen only";
    }
    driver.Leave();
}

// A phone of 390x844 points at 3 pixels a point, a tablet of 820x1180 at 2, turned both ways.
const Turn kTurns[] = {
    {"PhoneToLandscape", {1170, 2532}, {2532, 1170}},
    {"PhoneToPortrait", {2532, 1170}, {1170, 2532}},
    {"TabletToLandscape", {1640, 2360}, {2360, 1640}},
    {"TabletToPortrait", {2360, 1640}, {1640, 2360}},
    {"LaptopWindowResized", {1280, 800}, {1366, 768}},
};

INSTANTIATE_TEST_SUITE_P(Layout, ScreenTurns, ::testing::ValuesIn(kTurns), [](const auto& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// On a laptop's 1280x800 screen the words of the hint, result card, victory
// and machine screens read across a table: 24 px and more.
TEST(WideScreens, TheirWordsAreLargeEnoughToReadAcrossATable) {
    kavrin::tools::UseRealTextMeasure();
    const ScreenSize size{1280, 800};
    engine::HeadlessBackend backend{size.width, size.height};
    kavrin::tools::ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    auto wanted = [](const std::string& name) {
        for (const char* prefix : {"hint-first", "hint-second", "hint-answer", "card-", "victory"})
            if (name.rfind(prefix, 0) == 0) return true;
        return name.find("-machine-") != std::string::npos && name.find("-start") != std::string::npos;
    };
    for (const auto& state : kavrin::tools::ListScreenStates()) {
        if (!wanted(state.name)) continue;
        ASSERT_EQ(driver.Enter(state, "English", size), "") << state.name;
        engine::Canvas::ForceUpdateCanvases();
        for (engine::Canvas* c : engine::Canvas::RootCanvasesInOrder())
            for (engine::Text* t : c->GetComponentsInChildren<engine::Text>(false)) {
                if (!t->IsVisible() || t->text.empty()) continue;
                const std::string path = kavrin::tools::PathOf(t->gameObject());
                // What the open panel shows, not the game screen dimmed under it.
                if (path.rfind("GameCanvas/", 0) == 0 && path.find('/', 11) == std::string::npos) continue;
                engine::RectTransform* rt = t->rectTransform();
                const float scale = rt->rect().width > 0 ? rt->worldRect().width / rt->rect().width : 0;
                const float px = t->EffectiveFontSize() * scale;
                if (engine::GameObject* top = engine::VirtualInput::TopmostAt(engine::Vector2(rt->worldCenter())))
                    if (top != t->gameObject() && !Covers(top, t->gameObject())) continue;  // under a shade
                EXPECT_GE(px, 23.5f) << state.name << ": " << path << " \"" << t->text.substr(0, 30) << "\"";
            }
    }
    driver.Leave();
}

}  // namespace
