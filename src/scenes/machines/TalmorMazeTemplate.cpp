// The cloister maze of Talmor: the pilgrims' maze carved into the floor, seen
// from above. The pilgrim can only walk on or turn left, so every right turn
// is three left turns round a block. The crossings and corridors come from
// the maze's data file, the same one card 88 is drawn from.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "machines/MachineTalmor_88.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/machines/TalmorMachineData.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

constexpr float kBoard = 920;      // the square the maze is drawn in
constexpr float kCorridorShare = 0.46f;  // a corridor's width, in grid steps

// The grid step that fits the maze on the board, at most the file's own.
float FitUnit(const talmor::MazeData& data) {
    float w = 0, h = 0;
    for (const auto& a : data.crossings)
        for (const auto& b : data.crossings) {
            w = std::max(w, std::fabs(a.x - b.x));
            h = std::max(h, std::fabs(a.y - b.y));
        }
    const float span = std::max({w, h, 1.0f}) + kCorridorShare + 0.3f;
    return std::min(data.unit, kBoard / span);
}

// The maze's centre, so that it sits in the middle of the board.
engine::Vector2 Middle(const talmor::MazeData& data) {
    if (data.crossings.empty()) return {0, 0};
    float x0 = data.crossings[0].x, x1 = x0, y0 = data.crossings[0].y, y1 = y0;
    for (const auto& c : data.crossings) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

// A crossing: an invisible point whose local position is its anchored one.
engine::RectTransform* MakePoint(engine::GameObject* maze, const std::string& name, engine::Vector2 at) {
    engine::RectTransform* rt = MakeRect(maze, "Crossing" + name, Place::Center({10, 10}, at));
    rt->localPosition = {at.x, at.y, 0};
    return rt;
}

// The floor of a corridor between two crossings of one row or column.
void MakeCorridor(engine::GameObject* floor, engine::Vector2 a, engine::Vector2 b, float width) {
    const engine::Vector2 mid = (a + b) * 0.5f;
    const engine::Vector2 size{std::fabs(b.x - a.x) + width, std::fabs(b.y - a.y) + width};
    MakePanel(floor, "Corridor", Place::Center(size, mid), kKey)->raycastTarget = false;
}

void BuildMaze(MachineTalmor_88* m, engine::GameObject* board, const talmor::MazeData& data) {
    engine::GameObject* maze = MakeRect(board, "Maze", Place::Center({kBoard, kBoard}))->gameObject();
    engine::GameObject* floor = MakeRect(maze, "Floor", Place::Fill())->gameObject();
    const float unit = FitUnit(data), corridor = unit * kCorridorShare;
    const engine::Vector2 middle = Middle(data);
    std::map<std::string, engine::Transform*> points;
    std::map<std::string, size_t> index;
    for (const talmor::MazeCrossing& c : data.crossings) {
        if (points.count(c.name)) continue;  // a name given twice is one crossing
        points[c.name] = MakePoint(maze, c.name, {(c.x - middle.x) * unit, (c.y - middle.y) * unit});
        index[c.name] = m->maze.size();
        m->maze.push_back({points[c.name], {}});
    }
    for (const auto& [a, b] : data.links) {
        if (!points.count(a) || !points.count(b) || a == b) continue;
        m->maze[index[a]].links.emplace_back(points[b]);
        m->maze[index[b]].links.emplace_back(points[a]);
        MakeCorridor(floor, engine::Vector2(points[a]->localPosition), engine::Vector2(points[b]->localPosition),
                     corridor);
    }
    if (points.count(data.entrance)) {
        m->entrance = points[data.entrance];
        const engine::Vector2 gate = engine::Vector2(points[data.entrance]->localPosition);
        MakePanel(floor, "Entrance", Place::Center({corridor, 24}, gate - engine::Vector2(0, corridor / 2)), kDim)
            ->raycastTarget = false;
    }
    if (points.count(data.exit)) {
        m->exit = points[data.exit];
        MakePanel(floor, "Exit", Place::Center({corridor, corridor}, engine::Vector2(points[data.exit]->localPosition)),
                  kStrong)->raycastTarget = false;
    }

    // The pilgrim: an arrow pointing the way it faces (up when unturned).
    const float marker = corridor * 0.8f;
    engine::RectTransform* player = MakeRect(maze, "Player", Place::Center({marker, marker}));
    engine::Image* arrow = MakeImage(player->gameObject(), "Arrow", "Icons/play", Place::Fill(), kAccent);
    arrow->raycastTarget = false;
    arrow->transform()->localRotation = glm::angleAxis(engine::Mathf::PI / 2, engine::Vector3(0, 0, 1));
    m->player = player;
}

engine::GameObject* BuildTalmor88(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Talmor_88", "ui_machine_88_title", "The cloister maze");
    auto* m = f.root->AddComponent<MachineTalmor_88>();
    m->captionKeys = CaptionKeys("Machine_Talmor_88");
    Ref<MachineTalmor_88> mr(m);
    const talmor::MazeData data = talmor::LoadMaze();
    m->forwardSpeed = data.forwardSpeed;
    m->rotationDuration = data.rotationDuration;

    const Place boardPlace = Place::Anchored({0.5f, 1}, {kBoard, kBoard}, {0, -10});
    engine::GameObject* board = MakePanel(f.body, "Board", boardPlace, kDisplay)->gameObject();
    BuildMaze(m, board, data);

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

    // Said over the black when the pilgrim walks into a dead end, and kept
    // until it walks again, so that a dead end is never a silent reset.
    m->deadEndNotice = talmor::MakeNotice(f.body, "DeadEnd", Place::Anchored({0.5f, 1}, {820, 200}, {0, -370}), kPanel,
                                          "ui_machine_88_dead_end", "A dead end: back to the entrance.", 56);
    m->deadEndSound = LoadClip("talmor_dead_end");

    m->hintButtons = MakeHintButtons(f, 3);
    m->nextSound = LoadClip("key");
    m->directionSound = LoadClip("toggle");
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar talmor88("Machines/Machine_Talmor_88", &BuildTalmor88);

}  // namespace
}  // namespace kavrin::scenes
