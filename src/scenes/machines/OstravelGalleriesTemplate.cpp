// The galleries of Ostravel: a few metres of mine below the miners' village,
// walked in the first person. A corridor from the start leads to a junction;
// west, past a dark alcove, the gallery ends in a dead end; east, it ends
// beside the alcove where the miners left a lamp burning.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "machines/BezierSpline.h"
#include "machines/MachineOstravel_39.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;
using engine::Vector3;

// The maze's own layer: only the machine's camera draws it.
constexpr int kMazeLayer = 9;
constexpr float kFloor = -0.55f;   // eyes at 0, one unit of gallery height
constexpr float kCeiling = 0.45f;

using Cell = std::pair<int, int>;  // x, z of a unit square of open gallery

const std::vector<Cell> kOpen = {{0, 0},  {0, 1},  {0, 2},  {0, 3},  {-1, 3}, {-2, 3},
                                 {-3, 3}, {1, 3},  {2, 3},  {-2, 4}, {2, 2}};
const Cell kDarkAlcove{-2, 4};
const Cell kLampAlcove{2, 2};

// Lit-looking stone with no lights: walls facing north or south a little
// brighter than the others, darker at the foot, squares alternating.
struct MeshBuilder {
    engine::Mesh mesh;
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, engine::Color bottom, engine::Color top) {
        const int i = mesh.vertexCount();
        mesh.vertices.insert(mesh.vertices.end(), {a, b, c, d});
        mesh.colors.insert(mesh.colors.end(), {bottom, bottom, top, top});
        mesh.uv.insert(mesh.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh.triangles.insert(mesh.triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
};

engine::Color Shade(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

std::shared_ptr<engine::Mesh> GalleryMesh() {
    const std::set<Cell> open(kOpen.begin(), kOpen.end());
    const engine::Color stone{0.56f, 0.43f, 0.31f, 1};
    const engine::Color lamplit{0.95f, 0.72f, 0.36f, 1};
    const engine::Color ground{0.30f, 0.22f, 0.15f, 1};
    const engine::Color roof{0.13f, 0.10f, 0.08f, 1};
    MeshBuilder m;
    for (const Cell& c : kOpen) {
        const float x = static_cast<float>(c.first), z = static_cast<float>(c.second);
        const float check = (c.first + c.second) % 2 == 0 ? 1.0f : 0.86f;
        m.Quad({x - 0.5f, kFloor, z - 0.5f}, {x + 0.5f, kFloor, z - 0.5f}, {x + 0.5f, kFloor, z + 0.5f},
               {x - 0.5f, kFloor, z + 0.5f}, Shade(ground, check), Shade(ground, check));
        m.Quad({x - 0.5f, kCeiling, z - 0.5f}, {x + 0.5f, kCeiling, z - 0.5f}, {x + 0.5f, kCeiling, z + 0.5f},
               {x - 0.5f, kCeiling, z + 0.5f}, roof, roof);
        const engine::Color wall = c == kLampAlcove ? lamplit : (c == kDarkAlcove ? Shade(stone, 0.45f) : stone);
        const int sides[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& s : sides) {
            if (open.count({c.first + s[0], c.second + s[1]})) continue;
            const float nx = static_cast<float>(s[0]) * 0.5f, nz = static_cast<float>(s[1]) * 0.5f;
            // The wall's two ends, across the side.
            const Vector3 p{x + nx - nz, 0, z + nz - nx};
            const Vector3 q{x + nx + nz, 0, z + nz + nx};
            const float light = (s[1] != 0 ? 1.0f : 0.78f) * check;
            m.Quad({p.x, kFloor, p.z}, {q.x, kFloor, q.z}, {q.x, kCeiling, q.z}, {p.x, kCeiling, p.z},
                   Shade(wall, light * 0.55f), Shade(wall, light));
        }
    }
    // The lamp on the back wall of the right alcove, just off the stone.
    const float lx = static_cast<float>(kLampAlcove.first), lz = static_cast<float>(kLampAlcove.second) - 0.48f;
    const engine::Color flame{1.0f, 0.93f, 0.62f, 1};
    m.Quad({lx - 0.09f, -0.16f, lz}, {lx + 0.09f, -0.16f, lz}, {lx + 0.09f, 0.10f, lz}, {lx - 0.09f, 0.10f, lz},
           Shade(flame, 0.85f), flame);
    auto mesh = std::make_shared<engine::Mesh>(std::move(m.mesh));
    mesh->name = "Galleries";
    mesh->RecalculateBounds();
    return mesh;
}

engine::Transform* MakePoint(engine::Transform* root, const std::string& name, float x, float z) {
    engine::GameObject* go = engine::GameObject::Create(name, root);
    go->layer = kMazeLayer;
    go->transform()->localPosition = {x, 0, z};
    return go->transform();
}

// A quarter circle of radius `r` in the curve's own space: from its origin
// heading +x to (r, 0, r) heading +z. Placed with its +x along the player's
// facing, it ends at the diagonal neighbour turned a quarter turn.
std::vector<Vector3> QuarterTurn(float r) {
    const float k = 0.5523f * r;  // cubic handles that follow a circle closely
    return {{0, 0, 0}, {k, 0, 0}, {r, 0, r - k}, {r, 0, r}};
}

void BuildMaze(MachineOstravel_39* m, engine::GameObject* machineRoot) {
    engine::GameObject* root = engine::GameObject::Create("Maze3D", machineRoot->transform());
    root->layer = kMazeLayer;
    m->root3D = root;
    engine::Transform* r = root->transform();

    engine::GameObject* walls = engine::GameObject::Create("Walls", r);
    walls->layer = kMazeLayer;
    walls->AddComponent<engine::MeshFilter>()->mesh = GalleryMesh();
    walls->AddComponent<engine::MeshRenderer>();

    struct Point { const char* name; float x, z; };
    const Point points[] = {{"Start", 0, 0},         {"Corridor", 0, 1.25f}, {"Junction", 0, 2.5f},
                            {"WestTurn", -0.5f, 3},  {"EastTurn", 0.5f, 3},  {"WestAlcove", -2, 3},
                            {"WestEnd", -3, 3},      {"EastAlcove", 2, 3}};
    std::vector<engine::Transform*> t;
    for (const Point& p : points) t.push_back(MakePoint(r, std::string("Waypoint") + p.name, p.x, p.z));
    engine::Transform* darkCell = MakePoint(r, "CellDark", -2, 4);
    engine::Transform* lampCell = MakePoint(r, "CellLamp", 2, 2);
    auto links = [&t](std::initializer_list<int> ids) {
        std::vector<Ref<engine::Transform>> out;
        for (int i : ids) out.emplace_back(t[static_cast<size_t>(i)]);
        return out;
    };
    m->waypoints = {{t[0], links({1}), nullptr},        {t[1], links({0, 2}), nullptr},
                    {t[2], links({1, 3, 4}), nullptr},  {t[3], links({2, 5, 4}), nullptr},
                    {t[4], links({2, 7, 3}), nullptr},  {t[5], links({3, 6}), darkCell},
                    {t[6], links({5}), nullptr},        {t[7], links({4}), lampCell}};
    m->startPoint = t[0];
    m->destPoint = t[7];

    engine::GameObject* player = engine::GameObject::Create("Player", r);
    player->layer = kMazeLayer;
    auto* cam = player->AddComponent<engine::Camera>();
    cam->fieldOfView = 90;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 40;
    cam->cullingMask = 1 << kMazeLayer;
    cam->backgroundColor = {0.03f, 0.022f, 0.016f, 1};
    m->playerCam = cam;

    engine::GameObject* spline = engine::GameObject::Create("TurnSpline", r);
    auto* curve = spline->AddComponent<BezierSpline>();
    curve->points = QuarterTurn(0.5f);
    m->turnSpline = curve;
}

engine::Button* MakeArrow(engine::GameObject* parent, const std::string& name, float degrees,
                          std::function<void()> onClick, const Place& place) {
    engine::Button* b = MakeIconKey(parent, name, "Icons/back", std::move(onClick), place);
    if (engine::Transform* icon = b->transform()->Find("Icon"))
        icon->localRotation = glm::angleAxis(degrees * engine::Mathf::Deg2Rad, Vector3(0, 0, 1));
    return b;
}

engine::GameObject* BuildOstravel39(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Ostravel_39", "ui_machine_39_title", "The galleries", "ui_machine_39_text",
                        "Walk on, turn, and choose the right alcove.");
    auto* m = f.root->AddComponent<MachineOstravel_39>();
    Ref<MachineOstravel_39> mr(m);
    m->moveSpeed = 1;
    m->turnDuration = 2;
    m->stepSoundFreq = 1;
    BuildMaze(m, f.root);

    engine::RawImage* view = MakeRawImage(f.body, "View", nullptr, Place::Anchored({0.5f, 1}, {1040, 1000}));
    view->raycastTarget = false;
    m->cameraImage = view;

    // Arrow keys: ahead on top; left, turn back and right below.
    engine::GameObject* keys = MakeGroup(f.body, "Controls", Place::Anchored({0.5f, 0}, {1040, 390}))->gameObject();
    const Vector2 key{300, 180};
    m->buttonForward = MakeArrow(keys, "Forward", -90, [mr] { if (mr) mr->OnButtonForward(); },
                                 Place::Anchored({0.5f, 1}, key, {0, 0}));
    m->buttonLeft = MakeArrow(keys, "Left", 0, [mr] { if (mr) mr->OnButtonLeft(); },
                              Place::Anchored({0.5f, 0}, key, {-340, 0}));
    m->buttonBackward = MakeArrow(keys, "Backward", 90, [mr] { if (mr) mr->OnButtonBackward(); },
                                  Place::Anchored({0.5f, 0}, key, {0, 0}));
    m->buttonRight = MakeArrow(keys, "Right", 180, [mr] { if (mr) mr->OnButtonRight(); },
                               Place::Anchored({0.5f, 0}, key, {340, 0}));

    // A game master's way round the walk, kept hidden in play.
    engine::CanvasGroup* panel = MakeGroup(f.root, "Panel", Place::Bottom(200, 700));
    engine::Button* no = MakeKey(panel->gameObject(), "Error", "", [mr] { if (mr) mr->OnButtonError(); },
                                 Place::Anchored({0, 0.5f}, {320, 160}), kPanel);
    MakeLabel(no->gameObject(), "Text", "no", "No", 52, Place::Fill(12));
    engine::Button* yes = MakeKey(panel->gameObject(), "Success", "", [mr] { if (mr) mr->OnButtonSuccess(); },
                                  Place::Anchored({1, 0.5f}, {320, 160}), kStrong);
    MakeLabel(yes->gameObject(), "Text", "yes", "Yes", 52, Place::Fill(12));
    panel->gameObject()->SetActive(false);
    m->panel = panel;

    for (const char* name : {"step_1", "step_2", "step_3"}) m->stepSounds.push_back(LoadClip(name));
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar ostravel39("Machines/Machine_Ostravel_39", &BuildOstravel39);

}  // namespace
}  // namespace kavrin::scenes
