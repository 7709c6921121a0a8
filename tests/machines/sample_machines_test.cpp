// Every machine card of the sample adventures opens its machine screen (or,
// for the machines this build has no screen for, opens nothing and stays calm).
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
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

class SampleMachines : public MachineTest, public ::testing::WithParamInterface<Sample> {};

TEST_P(SampleMachines, OpenAndCloseFromTheKeypad) {
    const Sample& s = GetParam();
    ASSERT_NE(StartSample(s.adventure), nullptr);
    for (int n : s.withScreen) {
        SCOPED_TRACE(n);
        ASSERT_NE(adv->cfg->GetMachine(n), nullptr) << "the sample has no machine " << n;
        OpenMachine(n);
        ASSERT_TRUE(MachineOpen());
        if (AlertShown()) CloseAlert();  // the training machine greets with its help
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
                                           Sample{"Ostravel", {3, 60, 81, 99}, {39}},
                                           Sample{"Vosk", {41}, {48, 53, 72, 95}},
                                           Sample{"Talmor", {92, 99}, {88}},
                                           Sample{"Bruvane", {14}, {}}),
                         [](const auto& info) { return std::string(info.param.adventure); });

}  // namespace
}  // namespace machinetest
