// Talmor's cloister maze through its real template: the maze the template
// builds is the one its data file holds (the card is drawn from the same
// file); the marker walks by itself from crossing to crossing, forward and
// left are the only moves, a dead end says so and fades back to the entrance,
// the exit solves the machine.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/AdventureCfg.h"
#include "engine/json/JsonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "machine_fixture.h"
#include "machines/MachineScreen.h"
#include "machines/MachineTalmor_88.h"

namespace machinetest {
namespace {

// Hint 88 is listed twice, and the texts below hold a pair for it, hint_88_first and hint_88; the
// intro's first hint button must show the former.
const char* kTalmor = R"({"ID": "Talmor", "number": 3, "maxTime": 3600, "totalTime": 3600,
  "codes": [{"number": 202}],
  "hints": [{"number": 88, "hasMoreHint": true, "hasSolution": true}, {"number": 88}],
  "answers": [{"hintNumber": 88}],
  "machines": [{"number": 88, "solutions": "89"}]})";

const char* kTexts = R"("hint_88_first": "Only forward and left.", "hint_88": "Three lefts make a right.",
  "answer_hint_88": "Follow the outer wall.", "ui_machine_88_dead_end": "A dead end.")";

std::unique_ptr<engine::JsonNode> ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    engine::JsonDocument doc = engine::ParseJson(ss.str());
    EXPECT_TRUE(doc.ok()) << file;
    return std::move(doc.root);
}

// The maze's data file, read here on its own rather than through the
// template's reader, so that a fault in that reader shows.
struct MazeFile {
    std::map<std::string, engine::Vector2> at;  // grid steps
    std::set<std::pair<std::string, std::string>> links;
    std::string entrance, exit;
};

MazeFile LoadMazeFile() {
    MazeFile m;
    auto root = ReadJson(gametest::SourceRoot() / "assets/resources/MachineData/Machine_Talmor_88.json");
    const engine::JsonNode* crossings = root->Find("crossings");
    for (int i = 0; i < crossings->Count(); ++i) {
        const engine::JsonNode* c = crossings->At(i);
        m.at[c->Find("name")->Text()] = {static_cast<float>(c->Find("x")->Number()),
                                         static_cast<float>(c->Find("y")->Number())};
    }
    const engine::JsonNode* links = root->Find("links");
    for (int i = 0; i < links->Count(); ++i) {
        std::string a = links->At(i)->At(0)->Text(), b = links->At(i)->At(1)->Text();
        m.links.insert(std::minmax(a, b));
    }
    m.entrance = root->Find("entrance")->Text();
    m.exit = root->Find("exit")->Text();
    return m;
}

// The walk the hint's answer gives, from the first crossing after the gate.
const char* kRoute = "FLLLFLFLLLFL";

class CloisterMaze : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        StartGame("Talmor", kTalmor, kTexts);
        OpenMachine(88);
        ASSERT_TRUE(MachineOpen());
    }
    kavrin::MachineTalmor_88* maze() const { return machine<kavrin::MachineTalmor_88>(); }
    engine::Vector2 Marker() const { return engine::Vector2(maze()->player->localPosition); }
    engine::Vector2 Point(const std::string& name) const {
        return engine::Vector2(Object("Crossing" + name)->transform()->localPosition);
    }
    bool At(const std::string& name) const { return glm::length(Marker() - Point(name)) < 0.5f; }
    bool Choosing() const { return maze()->controls()->interactable; }
    std::string Here() const {
        const int i = maze()->crossing();
        return i < 0 ? "" : maze()->maze[static_cast<size_t>(i)].transform->gameObject()->name.substr(8);
    }
    // Runs until the marker stands at a crossing with the controls usable.
    void Settle(float seconds = 8) {
        ASSERT_TRUE(RunUntil([&] { return Choosing() && At(Here()); }, seconds)) << "never stopped";
    }
    void CloseIntro() {
        Click("Next");
        RunFor(0.6f);
        ASSERT_FALSE(Shown(Object("Intro")));
    }
};

TEST_F(CloisterMaze, TheTemplateBuildsTheMazeOfItsDataFile) {
    const MazeFile file = LoadMazeFile();
    ASSERT_EQ(maze()->maze.size(), file.at.size());
    // Every crossing where the file puts it, up to one scale for the whole maze.
    const std::string first = file.at.begin()->first;
    float scale = 0;
    for (const auto& [name, at] : file.at) {
        const engine::Vector2 d = at - file.at.at(first);
        if (glm::length(d) > 0) scale = glm::length(Point(name) - Point(first)) / glm::length(d);
    }
    ASSERT_GT(scale, 0);
    for (const auto& [name, at] : file.at)
        EXPECT_LT(glm::length((Point(name) - Point(first)) - scale * (at - file.at.at(first))), 0.5f) << name;
    // The same corridors, both ways.
    std::set<std::pair<std::string, std::string>> built;
    for (const auto& c : maze()->maze)
        for (const auto& l : c.links)
            built.insert(std::minmax(c.transform->gameObject()->name.substr(8), l->gameObject()->name.substr(8)));
    EXPECT_EQ(built, file.links);
    EXPECT_EQ(maze()->entrance->gameObject()->name, "Crossing" + file.entrance);
    EXPECT_EQ(maze()->exit->gameObject()->name, "Crossing" + file.exit);
}

// Card 88 is drawn by the deck's picture script from the same data file.
TEST(CloisterMazeCard, IsDrawnFromTheMachinesDataFile) {
    auto deck = ReadJson(gametest::SourceRoot() / "assets/content/GameData/Talmor/Deck/deck.json");
    const engine::JsonNode* cards = deck->Find("cards");
    bool found = false;
    for (int i = 0; i < cards->Count(); ++i) {
        const engine::JsonNode* card = cards->At(i);
        if (card->Find("number")->Text() != "88") continue;
        const engine::JsonNode* items = card->Find("art")->Find("items");
        for (int k = 0; k < items->Count(); ++k)
            if (items->At(k)->Find("draw")->Text() == "talmor-maze") {
                ASSERT_NE(items->At(k)->Find("data"), nullptr);
                EXPECT_EQ(items->At(k)->Find("data")->Text(), "Machine_Talmor_88");
                found = true;
            }
    }
    EXPECT_TRUE(found) << "card 88 draws the maze";
}

TEST_F(CloisterMaze, TheRouteOfTheAnswerReachesTheRope) {
    EXPECT_TRUE(Shown(Object("Intro")));
    EXPECT_FALSE(Choosing());
    Click("CardHint0");
    EXPECT_EQ(HintText(), "Only forward and left.");
    host()->CloseHint();

    ClearHeard();
    Click("Next");
    EXPECT_EQ(Heard("key"), 1);
    RunFor(0.6f);
    EXPECT_FALSE(Shown(Object("Intro")));
    // A second's pause at the gate, then the pilgrim walks in by itself.
    const std::string gate = LoadMazeFile().entrance;
    RunFor(0.9f);
    EXPECT_TRUE(At(gate));
    Settle();
    EXPECT_NE(Here(), gate);

    for (char move : std::string(kRoute)) {
        SCOPED_TRACE(std::string("at ") + Here() + ", move " + move);
        ASSERT_FALSE(SolutionShown());
        ClearHeard();
        Click(move == 'F' ? "Forward" : "Left");
        EXPECT_EQ(Heard("toggle"), 1);
        EXPECT_FALSE(Choosing()) << "a move locks the controls at the press";
        ASSERT_TRUE(RunUntil([&] { return SolutionShown() || (Choosing() && At(Here())); }, 8));
        EXPECT_FALSE(Shown(Object("DeadEnd")));
    }
    EXPECT_TRUE(SolutionShown());
    EXPECT_EQ(Here(), LoadMazeFile().exit);
    EXPECT_EQ(SolutionText(), "89");
    EXPECT_TRUE(adv->cfg->GetMachine(88)->Succeeded());
    RunFor(2);
    EXPECT_FALSE(Choosing());
    EXPECT_EQ(adv->machineErrorCount(), 0);
}

// The same walk from the keyboard: Enter passes the intro, Up walks on,
// Left turns; Escape leaves the machine, never the game.
TEST_F(CloisterMaze, KeyboardArrowsWalkTheRouteToTheRope) {
    input->PressKey(engine::KeyCode::Return);  // the intro's Next
    RunFor(0.7f);
    ASSERT_FALSE(Shown(Object("Intro")));
    Settle();
    for (char move : std::string(kRoute)) {
        input->PressKey(move == 'F' ? engine::KeyCode::UpArrow : engine::KeyCode::LeftArrow);
        ASSERT_TRUE(RunUntil([&] { return SolutionShown() || (Choosing() && At(Here())); }, 8)) << move;
    }
    ASSERT_TRUE(SolutionShown());
    input->PressKey(engine::KeyCode::Return);  // the solution's OK
    EXPECT_FALSE(SolutionShown());
    EXPECT_FALSE(ChoiceShown());
}

TEST_F(CloisterMaze, ADeadEndSaysSoAndFadesBackToTheEntrance) {
    CloseIntro();
    Settle();
    const std::string gate = LoadMazeFile().entrance;
    // Left at the first crossing: that corridor ends at the next one.
    ClearHeard();
    Click("Left");
    auto* fade = Object("Fade")->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(RunUntil([&] { return Shown(fade->gameObject()); }, 8));
    EXPECT_EQ(Heard("talmor_dead_end"), 1);
    EXPECT_TRUE(Shown(Object("DeadEnd")));
    EXPECT_EQ(TextOf("DeadEnd")->text, "A dead end.");
    EXPECT_FALSE(Choosing());
    RunFor(0.55f);
    EXPECT_TRUE(At(gate)) << "back at the gate behind the black";
    EXPECT_GT(fade->alpha, 0.9f);
    RunFor(0.5f);
    EXPECT_FALSE(Shown(fade->gameObject()));
    EXPECT_TRUE(Shown(Object("DeadEnd"))) << "the word stays until the pilgrim walks again";
    RunFor(1.0f);
    EXPECT_FALSE(Shown(Object("DeadEnd")));
    Settle();
    EXPECT_EQ(adv->machineErrorCount(), 0) << "a dead end costs no time";
}

TEST_F(CloisterMaze, ACrossingAheadLiesWithinAboutFortyDegrees) {
    const MazeFile file = LoadMazeFile();
    // The crossing the pilgrim walks to from the gate, moved off its line.
    std::string next;
    for (const auto& [a, b] : file.links)
        if (a == file.entrance || b == file.entrance) {
            const std::string other = a == file.entrance ? b : a;
            if (file.at.at(other).y > file.at.at(file.entrance).y) next = other;
        }
    ASSERT_FALSE(next.empty());
    struct Case { float degrees; bool walks; };
    for (Case c : {Case{30, true}, Case{45, false}}) {
        SCOPED_TRACE(c.degrees);
        Click("Quit");
        Step();
        OpenMachine(88);
        auto* b = dynamic_cast<engine::RectTransform*>(Object("Crossing" + next)->transform());
        const float r = c.degrees * engine::Mathf::Deg2Rad;
        const float step = glm::length(Point(next) - Point(file.entrance));
        const engine::Vector2 at = Point(file.entrance) + step * engine::Vector2(std::sin(r), std::cos(r));
        b->anchoredPosition = at;
        b->localPosition = {at.x, at.y, 0};
        CloseIntro();
        RunFor(1.5f);
        EXPECT_EQ(!At(file.entrance), c.walks);
        RunFor(4);
        EXPECT_EQ(At(next), c.walks);
        EXPECT_EQ(At(file.entrance), !c.walks);
        if (!c.walks) {
            EXPECT_FALSE(Choosing()) << "nothing ahead at the entrance: it waits";
        }
    }
}

TEST_F(CloisterMaze, RestartDuringAWalkStartsCleanlyFromTheEntrance) {
    CloseIntro();
    Settle();
    const std::string first = Here();
    Click("Forward");
    RunFor(1.2f);
    ClearHeard();
    Click("Restart");
    EXPECT_EQ(Heard("key"), 1);
    RunFor(0.6f);
    EXPECT_TRUE(At(LoadMazeFile().entrance));
    Settle();
    RunFor(3);
    EXPECT_EQ(Here(), first) << "the interrupted walk must not carry the marker on";
    EXPECT_TRUE(At(first));
    EXPECT_TRUE(Choosing());
}

}  // namespace
}  // namespace machinetest
