// Talmor's bells and journal through their real templates: the bells the
// template hangs are those of their data file (the cards are drawn from the
// same file), the hymn solves, a wrong tune is answered.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "content/AdventureCfg.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineTalmor_92.h"

namespace machinetest {
namespace {

const char* kTalmor = R"({"ID": "Talmor", "number": 3, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 202}, {"number": 604}, {"number": 802}],
  "hints": [{"number": 92, "hasMoreHint": true}, {"number": 92}, {"number": 99}], "answers": [{"hintNumber": 92}],
  "machines": [{"number": 92, "message": "machine_92", "cardsToTake": "93"}, {"number": 99}]})";

const char* kTalmorTexts = R"("machine_92": "The bells ring in harmony.", "ui_machine_92_wrong": "Not the hymn.",
  "machine_99_step_1": "Page one.", "machine_99_step_2": "Page two.", "machine_99_step_3": "Page three.",
  "machine_99_step_4": "Page four.", "machine_99_step_5": "Page five.")";

class TalmorMachines : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Talmor", kTalmor, kTalmorTexts);
    }
    void Ring(std::initializer_list<int> bells) {
        for (int b : bells) {
            Click("Bell" + std::to_string(b + 1));
            Step(2);
        }
    }
    std::string Journal() {
        OpenMachine(99);
        std::string page = TextOf("Page")->text;
        Click("Quit");
        Step();
        return page;
    }
};

// The bells' data file, read here on its own: the template must hang the
// same bells, in the same order and rows, with the same signs and pitches.
struct BellsFile {
    int columns = 0;
    std::vector<std::string> marks;
    std::vector<float> pitches, sizes;
    std::vector<int> hymn;
};

BellsFile LoadBellsFile() {
    std::ifstream in(gametest::SourceRoot() / "assets/resources/MachineData/Machine_Talmor_92.json");
    std::stringstream ss;
    ss << in.rdbuf();
    engine::JsonDocument doc = engine::ParseJson(ss.str());
    EXPECT_TRUE(doc.ok());
    BellsFile f;
    f.columns = static_cast<int>(doc.root->Find("columns")->Number());
    const engine::JsonNode* bells = doc.root->Find("bells");
    for (int i = 0; i < bells->Count(); ++i) {
        f.marks.push_back(bells->At(i)->Find("mark")->Text());
        f.pitches.push_back(static_cast<float>(bells->At(i)->Find("pitch")->Number()));
        f.sizes.push_back(static_cast<float>(bells->At(i)->Find("size")->Number()));
    }
    const engine::JsonNode* hymn = doc.root->Find("sequence");
    for (int i = 0; i < hymn->Count(); ++i) f.hymn.push_back(static_cast<int>(hymn->At(i)->Number()));
    return f;
}

TEST_F(TalmorMachines, TheTemplateHangsTheBellsOfItsDataFile) {
    const BellsFile file = LoadBellsFile();
    OpenMachine(92);
    auto* bells = machine<kavrin::MachineTalmor_92>();
    ASSERT_EQ(bells->bells.size(), file.marks.size());
    EXPECT_EQ(bells->sequence, file.hymn);
    for (size_t i = 0; i < file.marks.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string name = "Bell" + std::to_string(i + 1);
        engine::Transform* mark = Object(name)->transform()->Find("Mark");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->gameObject()->GetComponent<engine::Text>()->text, file.marks[i]);
        EXPECT_FLOAT_EQ(bells->bells[i].pitch, file.pitches[i]);
        // Reading order, `columns` to a row: same row, same height; next
        // column, further right.
        auto pos = [&](size_t k) {
            return dynamic_cast<engine::RectTransform*>(Object("Bell" + std::to_string(k + 1))->transform())
                ->anchoredPosition;
        };
        const size_t col = i % static_cast<size_t>(file.columns);
        if (col > 0) {
            EXPECT_FLOAT_EQ(pos(i).y, pos(i - 1).y);
            EXPECT_GT(pos(i).x, pos(i - 1).x);
        } else if (i > 0) {
            EXPECT_LT(pos(i).y, pos(i - 1).y) << "a new row starts lower down";
        }
    }
    // The bigger the bell, the bigger its picture: the card shows them so.
    auto icon = [&](size_t k) {
        return dynamic_cast<engine::RectTransform*>(Object("Bell" + std::to_string(k + 1))->transform()->Find("Icon"))
            ->sizeDelta.x;
    };
    for (size_t a = 0; a < file.sizes.size(); ++a)
        for (size_t b = 0; b < file.sizes.size(); ++b)
            if (file.sizes[a] > file.sizes[b]) {
                EXPECT_GT(icon(a), icon(b)) << a << " " << b;
            }
}

// The bells' card (92) and the hymn's card (36) are drawn by the deck's
// picture script from the same data file.
TEST(TalmorBellCards, AreDrawnFromTheMachinesDataFile) {
    std::ifstream in(gametest::SourceRoot() / "assets/content/GameData/Talmor/Deck/deck.json");
    std::stringstream ss;
    ss << in.rdbuf();
    engine::JsonDocument deck = engine::ParseJson(ss.str());
    ASSERT_TRUE(deck.ok());
    std::map<std::string, std::string> drawn;  // card -> data file of its bells or hymn
    const engine::JsonNode* cards = deck.root->Find("cards");
    for (int i = 0; i < cards->Count(); ++i) {
        const engine::JsonNode* items = cards->At(i)->Find("art")->Find("items");
        for (int k = 0; k < items->Count(); ++k) {
            const std::string draw = items->At(k)->Find("draw")->Text();
            if (draw == "talmor-bells" || draw == "talmor-hymn") {
                const engine::JsonNode* data = items->At(k)->Find("data");
                drawn[cards->At(i)->Find("number")->Text() + " " + draw] = data ? data->Text() : "";
            }
        }
    }
    EXPECT_EQ(drawn, (std::map<std::string, std::string>{{"36 talmor-hymn", "Machine_Talmor_92"},
                                                         {"92 talmor-bells", "Machine_Talmor_92"}}));
}

TEST_F(TalmorMachines, TheLastTouchesMustFormTheHymn) {
    const BellsFile file = LoadBellsFile();
    OpenMachine(92);
    ASSERT_TRUE(MachineOpen());
    ClearHeard();
    // A wrong first note, then the hymn without a pause: the last touches count.
    const int wrong = (file.hymn[0] + 1) % static_cast<int>(file.marks.size());
    Ring({wrong});
    const auto& heard = engine::AudioSystem::history();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].pitch, file.pitches[static_cast<size_t>(wrong)]) << "each bell rings at its own pitch";

    // Each bell glows while it sounds.
    auto* glow = Object("Bell2")->transform()->Find("Glow")->gameObject()->GetComponent<engine::CanvasGroup>();
    const float length = machine<kavrin::MachineTalmor_92>()->bells[1].sound->length;
    Click("Bell2");
    RunFor(length / 2);
    EXPECT_GT(glow->alpha, 0.9f) << "brightest half-way through the sound";
    RunFor(length / 2 + 0.2f);
    EXPECT_LT(glow->alpha, 0.01f);

    for (int b : file.hymn) Ring({b});
    EXPECT_FALSE(Object("Bells")->GetComponent<engine::CanvasGroup>()->interactable);
    RunFor(1.1f);
    EXPECT_TRUE(HostCardShown());
    EXPECT_EQ(HostCardMessage(), "The bells ring in harmony.");
    EXPECT_TRUE(adv->cfg->GetMachine(92)->Succeeded());
    EXPECT_FALSE(Shown(Object("WrongTune")));
    EXPECT_EQ(Heard("talmor_bells_wrong"), 0);
}

TEST_F(TalmorMachines, ATuneThatIsNotTheHymnIsAnsweredOnceThePlayersPause) {
    const BellsFile file = LoadBellsFile();
    OpenMachine(92);
    ClearHeard();
    // Trying a few bells out is no tune: silence answers it.
    Ring({0, 1});
    RunFor(8);
    EXPECT_FALSE(Shown(Object("WrongTune")));
    EXPECT_EQ(Heard("talmor_bells_wrong"), 0);

    // As many notes as the hymn has, all on one bell, then a pause.
    for (size_t k = 0; k < file.hymn.size(); ++k) Ring({file.hymn[1]});
    ASSERT_TRUE(RunUntil([&] { return Shown(Object("WrongTune")); }, 10));
    EXPECT_EQ(Heard("talmor_bells_wrong"), 1);
    EXPECT_EQ(TextOf("WrongTune")->text, "Not the hymn.");
    EXPECT_FALSE(AlertShown()) << "a wrong tune costs no time";
    EXPECT_EQ(adv->machineErrorCount(), 0);
    EXPECT_TRUE(machine<kavrin::MachineTalmor_92>()->indices().empty()) << "the next touches start a fresh tune";

    // The next touch takes the word away; the hymn still solves.
    std::vector<int> hymn = file.hymn;
    Ring({hymn[0]});
    EXPECT_FALSE(Shown(Object("WrongTune")));
    for (size_t k = 1; k < hymn.size(); ++k) Ring({hymn[k]});
    RunFor(1.1f);
    EXPECT_TRUE(HostCardShown());
}

TEST_F(TalmorMachines, JournalMovesOnOnePageForEachNewMilestone) {
    EXPECT_EQ(Journal(), "Page one.");
    EXPECT_FALSE(adv->HasFlag("step_1"));
    EXPECT_EQ(adv->GetString("machine_99_last_step", ""), "");

    adv->cfg->GetCode(604)->SetUsed(true);
    adv->cfg->GetCode(802)->SetUsed(true);
    EXPECT_EQ(Journal(), "Page four.");
    EXPECT_TRUE(adv->HasFlag("step_3"));
    EXPECT_EQ(Journal(), "Page five.");
    EXPECT_EQ(adv->currentMusicName(), "Mercure");
    EXPECT_EQ(Journal(), "Page five.") << "no new milestone: the last page again";
    EXPECT_EQ(adv->GetString("machine_99_last_step", ""), "4");

    // A milestone passed over earlier still gets its page, in order.
    adv->cfg->GetMachine(92)->SetSucceeded(true);
    EXPECT_EQ(Journal(), "Page two.");
    EXPECT_EQ(Journal(), "Page two.");
}

}  // namespace
}  // namespace machinetest
