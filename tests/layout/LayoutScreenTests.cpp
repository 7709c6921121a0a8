// Every state of every screen, in every offered language at both sizes,
// passes the layout check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ColourCheck.h"
#include "LayoutCheck.h"
#include "ScreenTour.h"
#include "TextMeasure.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace fs = std::filesystem;
using kavrin::tools::CheckLayout;
using kavrin::tools::LayoutFinding;

namespace {

// Without the variable the working directory is taken, so a run by hand has to start in the source
// root.
fs::path Source() {
    const char* src = std::getenv("KAVRIN_SOURCE_DIR");
    return src ? fs::path(src) : fs::current_path();
}

// ---- every screen -------------------------------------------------------

struct ScreensCase {
    std::string locale;
    kavrin::tools::ScreenSize size;
};

// Found by the test framework through the argument's type; failures then name the locale and size
// instead of raw bytes.
void PrintTo(const ScreensCase& c, std::ostream* os) { *os << c.locale << " " << c.size.Name(); }

class LayoutScreens : public ::testing::TestWithParam<ScreensCase> {};

// One driver walks through the states in turn within a single test. The checks are non-fatal, so a
// state that cannot be reached is reported and the tour goes on; the layout of whatever is then on
// screen is still checked.
TEST_P(LayoutScreens, EveryStateFits) {
    kavrin::tools::UseRealTextMeasure();
    const ScreensCase& c = GetParam();
    engine::HeadlessBackend backend{c.size.width, c.size.height};
    kavrin::tools::ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    for (const auto& state : kavrin::tools::ListScreenStates()) {
        std::string problem = driver.Enter(state, c.locale, c.size);
        EXPECT_EQ(problem, "") << state.name << ": the state was not reached; the screen shows\n" << driver.DescribeScreen();
        for (const LayoutFinding& f : CheckLayout()) ADD_FAILURE() << state.name << ": " << f.Describe();
    }
    driver.Leave();
}

// Pairs each locale with each size, so three locales at two sizes would make six tests.
std::vector<ScreensCase> AllScreens() {
    std::vector<ScreensCase> out;
    for (const auto& locale : kavrin::tools::OfferedLocales())
        for (const auto& size : kavrin::tools::GallerySizes()) out.push_back({locale, size});
    return out;
}

// Test names have to be unique within the suite, which the locale and size together ensure.
INSTANTIATE_TEST_SUITE_P(Layout, LayoutScreens, ::testing::ValuesIn(AllScreens()), [](const auto& info) {
    return info.param.locale + "_" + info.param.size.Name();
});

// ---- the looks of the settings ------------------------------------------

// A phone and a laptop: the sizes the looks are held to (the layout at
// 100 % is held to every size above).
std::vector<ScreensCase> LookScreens() {
    std::vector<ScreensCase> out;
    for (const auto& locale : kavrin::tools::OfferedLocales())
        for (kavrin::tools::ScreenSize size : {kavrin::tools::ScreenSize{540, 960}, kavrin::tools::ScreenSize{1280, 800}})
            out.push_back({locale, size});
    return out;
}

// The largest text: every state still passes every layout rule.
class LayoutLarge : public ::testing::TestWithParam<ScreensCase> {};

TEST_P(LayoutLarge, EveryStateFitsAtTheLargestText) {
    kavrin::tools::UseRealTextMeasure();
    const ScreensCase& c = GetParam();
    engine::HeadlessBackend backend{c.size.width, c.size.height};
    kavrin::tools::ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    driver.SetLook(160, false);
    for (const auto& state : kavrin::tools::ListScreenStates()) {
        std::string problem = driver.Enter(state, c.locale, c.size);
        EXPECT_EQ(problem, "") << state.name << ": the state was not reached; the screen shows\n" << driver.DescribeScreen();
        for (const LayoutFinding& f : CheckLayout()) ADD_FAILURE() << state.name << ": " << f.Describe();
    }
    driver.Leave();
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutLarge, ::testing::ValuesIn(LookScreens()), [](const auto& info) {
    return info.param.locale + "_" + info.param.size.Name();
});

// High contrast: every state drawn by the desktop renderer (offscreen),
// every text against the pixels behind it, and the layout rules as well.
class LayoutContrast : public ::testing::TestWithParam<ScreensCase> {};

TEST_P(LayoutContrast, EveryTextStandsOutInTheContrastLook) {
    kavrin::tools::UseRealTextMeasure();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const ScreensCase& c = GetParam();
    engine::SdlOptions so;
    so.width = c.size.width;
    so.height = c.size.height;
    so.hidden = true;
    so.audio = false;
    engine::SdlBackend sdl(so);
    ASSERT_TRUE(sdl.Init()) << "the desktop renderer did not start";
    // The headless backend steps the virtual clock; the desktop renderer only draws.
    engine::HeadlessBackend backend{c.size.width, c.size.height, engine::Screen::dpi};
    kavrin::tools::ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    driver.SetLook(100, true);
    auto draw = [&sdl] { return kavrin::tools::DrawnPixels(sdl); };
    int states = 0;
    for (const auto& state : kavrin::tools::ListScreenStates()) {
        std::string problem = driver.Enter(state, c.locale, c.size);
        EXPECT_EQ(problem, "") << state.name << ": the state was not reached; the screen shows\n" << driver.DescribeScreen();
        for (const LayoutFinding& f : CheckLayout()) ADD_FAILURE() << state.name << ": " << f.Describe();
        for (const LayoutFinding& f : kavrin::tools::CheckContrast(draw)) ADD_FAILURE() << state.name << ": " << f.Describe();
        ++states;
    }
    driver.Leave();
    EXPECT_GT(states, 50);  // the tour reached its states
}

INSTANTIATE_TEST_SUITE_P(Layout, LayoutContrast, ::testing::ValuesIn(LookScreens()), [](const auto& info) {
    return info.param.locale + "_" + info.param.size.Name();
});

// Colour alone: seen with deuteranopia or protanopia, no two states of the
// screens are told apart by colour only. The check compares every state
// with every other one, in one language on the phone (colour marks are the
// same in every language and size).
TEST(ColourAlone, NoTwoStatesOnlyColourTellsApart) {
    kavrin::tools::UseRealTextMeasure();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlOptions so;
    so.width = 540;
    so.height = 960;
    so.hidden = true;
    so.audio = false;
    engine::SdlBackend sdl(so);
    ASSERT_TRUE(sdl.Init()) << "the desktop renderer did not start";
    engine::HeadlessBackend backend{540, 960, engine::Screen::dpi};
    kavrin::tools::ScreenDriver driver(backend, Source() / "assets/content", Source() / "assets/resources");
    std::vector<kavrin::tools::StatePicture> pictures;
    for (const auto& state : kavrin::tools::ListScreenStates()) {
        EXPECT_EQ(driver.Enter(state, "English", {540, 960}), "") << state.name;
        const kavrin::tools::ScreenPixels p = kavrin::tools::DrawnPixels(sdl);
        ASSERT_GT(p.width, 0) << "the screen could not be read";
        pictures.push_back(kavrin::tools::Shrink(state.name, p));
    }
    driver.Leave();
    for (const std::string& pair : kavrin::tools::ColourOnlyPairs(pictures)) ADD_FAILURE() << pair;
}

}  // namespace
