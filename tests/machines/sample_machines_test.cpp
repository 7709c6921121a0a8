// Every machine card of the sample adventures opens its machine screen (or,
// for the machines this build has no screen for, opens nothing and stays calm).
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"

namespace machinetest {
namespace {

struct Sample {
    const char* adventure;
    std::vector<int> withScreen;
    std::vector<int> withoutScreen;
};

class SampleMachines : public MachineTest, public ::testing::WithParamInterface<Sample> {
protected:
    // What a finger on a phone lying on the table needs: every control it
    // can see is on the screen, big enough, and covers no other control.
    void ExpectReadableLayout() {
        engine::Canvas::ForceUpdateCanvases();
        struct Shown { std::string name; engine::Rect r; };
        std::vector<Shown> controls;
        for (auto* s : machineObject()->GetComponentsInChildren<engine::Selectable>()) {
            auto* rt = dynamic_cast<engine::RectTransform*>(s->transform());
            if (!rt) continue;
            const engine::Rect r = rt->worldRect();
            const std::string name = s->gameObject()->name;
            EXPECT_GE(r.xMin(), 0) << name;
            EXPECT_GE(r.yMin(), 0) << name;
            EXPECT_LE(r.xMax(), 1080.5f) << name;
            EXPECT_LE(r.yMax(), 1920.5f) << name;
            EXPECT_GE(std::min(r.width, r.height), 120) << name << " is too small to touch";
            controls.push_back({name, r});
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const engine::Rect& a = controls[i].r;
                const engine::Rect& b = controls[j].r;
                const bool overlap = a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
                EXPECT_FALSE(overlap) << controls[i].name << " overlaps " << controls[j].name;
            }
    }
};

TEST_P(SampleMachines, OpenAndCloseFromTheKeypad) {
    const Sample& s = GetParam();
    ASSERT_NE(StartSample(s.adventure), nullptr);
    for (int n : s.withScreen) {
        SCOPED_TRACE(n);
        ASSERT_NE(adv->cfg->GetMachine(n), nullptr) << "the sample has no machine " << n;
        OpenMachine(n);
        ASSERT_TRUE(MachineOpen());
        if (AlertShown()) CloseAlert();  // the training machine greets with its help
        ExpectReadableLayout();
        Click("Quit");
        Step();
        EXPECT_FALSE(Shown(host()->gameObject()));
    }
    for (int n : s.withoutScreen) {
        SCOPED_TRACE(n);
        OpenMachine(n);
        EXPECT_FALSE(Shown(host()->gameObject()));
    }
}

INSTANTIATE_TEST_SUITE_P(Adventures, SampleMachines,
                         ::testing::Values(Sample{"Tuto", {1, 21}, {}},
                                           Sample{"Ostravel", {3, 39, 46, 53, 60, 65, 81, 84, 87, 99}, {}},
                                           Sample{"Vosk", {41, 48, 53, 72, 95}, {}},
                                           Sample{"Talmor", {88, 92, 99}, {}},
                                           Sample{"Bruvane", {14}, {}}),
                         [](const auto& info) { return std::string(info.param.adventure); });

}  // namespace
}  // namespace machinetest
