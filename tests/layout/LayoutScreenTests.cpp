// Every state of every screen, in every offered language at both sizes,
// passes the layout check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "LayoutCheck.h"
#include "ScreenTour.h"
#include "TextMeasure.h"
#include "engine/backend/headless/HeadlessBackend.h"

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

}  // namespace
