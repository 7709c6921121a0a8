// The cloister maze of Talmor: a maze carved into the floor, seen from above.
// The pilgrim can only walk on or turn left, so every right turn is three
// left turns round a block; the first left turn leads into a dead end.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "machines/MachineTalmor_88.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

constexpr float kUnit = 300;      // one step of the maze's grid, in panel units
constexpr float kCorridor = 120;  // width of a corridor

struct Place2 {
    const char* name;
    float x, y;  // in grid steps from the maze's centre
};

// The entrance at the bottom, the exit in the far corner; J is the dead end.
const Place2 kCrossings[] = {{"A", 0, -1}, {"B", 0, 0}, {"C", -1, 0}, {"D", -1, 1},
                             {"E", 0, 1},  {"F", 1, 1}, {"H", 1, 0},  {"J", -1, -1}};
const char* const kLinks[][2] = {{"A", "B"}, {"B", "C"}, {"B", "E"}, {"B", "H"}, {"C", "D"},
                                 {"C", "J"}, {"D", "E"}, {"H", "F"}};

engine::Vector2 At(const Place2& p) { return {p.x * kUnit, p.y * kUnit}; }

// A crossing: an invisible point whose local position is its anchored one.
engine::RectTransform* MakePoint(engine::GameObject* maze, const Place2& p) {
    engine::RectTransform* rt = MakeRect(maze, std::string("Crossing") + p.name, Place::Center({10, 10}, At(p)));
    const engine::Vector2 at = At(p);
    rt->localPosition = {at.x, at.y, 0};
    return rt;
}

// The floor of a corridor between two crossings of one row or column.
void MakeCorridor(engine::GameObject* floor, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 mid = (a + b) * 0.5f;
    const engine::Vector2 size{std::fabs(b.x - a.x) + kCorridor, std::fabs(b.y - a.y) + kCorridor};
    MakePanel(floor, "Corridor", Place::Center(size, mid), kKey)->raycastTarget = false;
}

void BuildMaze(MachineTalmor_88* m, engine::GameObject* board) {
    engine::GameObject* maze = MakeRect(board, "Maze", Place::Center({800, 800}))->gameObject();
    engine::GameObject* floor = MakeRect(maze, "Floor", Place::Fill())->gameObject();
    std::map<std::string, engine::Transform*> points;
    std::map<std::string, size_t> index;
    for (const Place2& p : kCrossings) {
        points[p.name] = MakePoint(maze, p);
        index[p.name] = m->maze.size();
        m->maze.push_back({points[p.name], {}});
    }
    for (const auto& link : kLinks) {
        m->maze[index[link[0]]].links.emplace_back(points[link[1]]);
        m->maze[index[link[1]]].links.emplace_back(points[link[0]]);
        MakeCorridor(floor, engine::Vector2(points[link[0]]->localPosition),
                     engine::Vector2(points[link[1]]->localPosition));
    }
    m->entrance = points["A"];
    m->exit = points["F"];
    const engine::Vector2 gate = engine::Vector2(points["F"]->localPosition);
    MakePanel(floor, "Exit", Place::Center({kCorridor, kCorridor}, gate), kStrong)->raycastTarget = false;
    MakePanel(floor, "Entrance", Place::Center({kCorridor, 24}, At(kCrossings[0]) - engine::Vector2(0, kCorridor / 2)),
              kDim)->raycastTarget = false;

    // The pilgrim: an arrow pointing the way it faces (up when unturned).
    engine::RectTransform* player = MakeRect(maze, "Player", Place::Center({96, 96}));
    engine::Image* arrow = MakeImage(player->gameObject(), "Arrow", "Icons/play", Place::Fill(), kAccent);
    arrow->raycastTarget = false;
    arrow->transform()->localRotation = glm::angleAxis(engine::Mathf::PI / 2, engine::Vector3(0, 0, 1));
    m->player = player;
}

engine::GameObject* BuildTalmor88(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Talmor_88", "ui_machine_88_title", "The cloister maze");
    auto* m = f.root->AddComponent<MachineTalmor_88>();
    Ref<MachineTalmor_88> mr(m);
    m->forwardSpeed = 100;
    m->rotationDuration = 1;

    const Place boardPlace = Place::Anchored({0.5f, 1}, {920, 920}, {0, -10});
    engine::GameObject* board = MakePanel(f.body, "Board", boardPlace, kDisplay)->gameObject();
    BuildMaze(m, board);

    // The two moves, and the way back to the entrance beside them (kept out
    // of the moves' group, at its right end, on any screen width).
    engine::CanvasGroup* controls = MakeGroup(f.body, "Controls", Place::Anchored({0.5f, 0}, {1040, 260}, {0, 120}));
    m->buttonLeft = MakeIconKey(controls->gameObject(), "Left", "Icons/back", [mr] { if (mr) mr->OnButtonLeft(); },
                                Place::Anchored({0, 0.5f}, {300, 240}, {0, 0}));
    m->buttonForward = MakeIconKey(controls->gameObject(), "Forward", "Icons/back",
                                   [mr] { if (mr) mr->OnButtonForward(); }, Place::Center({300, 240}));
    if (engine::Transform* icon = m->buttonForward->transform()->Find("Icon"))
        icon->localRotation = glm::angleAxis(-engine::Mathf::PI / 2, engine::Vector3(0, 0, 1));
    engine::Button* restart = MakeKey(f.body, "Restart", "", [mr] { if (mr) mr->OnClear(); },
                                      Place::Anchored({0.5f, 0}, {300, 240}, {370, 130}), kPanel);
    MakeLabel(restart->gameObject(), "Text", "ui_machine_88_restart", "Start again", 52, Place::Fill(16));

    // Over the board until the players have read how to play.
    engine::CanvasGroup* intro = MakeGroup(f.body, "Intro", boardPlace);
    MakePanel(intro->gameObject(), "Background", Place::Fill(), kFace);
    MakeLabel(intro->gameObject(), "Text", "ui_machine_88_intro",
              "Lead the pilgrim to the exit. Forward or left: there is no other way.", 60,
              Place::Anchored({0.5f, 1}, {820, 520}, {0, -60}));
    engine::Button* next = MakeKey(intro->gameObject(), "Next", "", [mr] { if (mr) mr->OnIntroNext(); },
                                   Place::Anchored({0.5f, 0}, {420, 180}, {0, 80}), kStrong);
    MakeLabel(next->gameObject(), "Text", "ui_next", "Next", 64, Place::Fill(12));
    m->intro = intro;

    engine::CanvasGroup* fade = MakeGroup(f.body, "Fade", boardPlace);
    MakePanel(fade->gameObject(), "Black", Place::Fill(), {0, 0, 0, 1});
    fade->alpha = 0;
    fade->gameObject()->SetActive(false);
    m->fadeScreen = fade;

    m->hintButtons = MakeHintButtons(f, 3);
    m->nextSound = LoadClip("key");
    m->directionSound = LoadClip("toggle");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar talmor88("Machines/Machine_Talmor_88", &BuildTalmor88);

}  // namespace
}  // namespace kavrin::scenes
