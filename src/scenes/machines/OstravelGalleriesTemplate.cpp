// The galleries of Ostravel, walked in the first person. Their grid comes
// from MachineData/Machine_Ostravel_39.json, the file the survey plan on the
// cards is drawn from: '.' is gallery, 'S' the shaft where the walk starts,
// letters the surveyor's niches, '#' rock.
//
// Waypoints follow the walker's rules: one on every boundary between two
// gallery squares (so a corridor is walked through and a corner is a quarter
// turn to the diagonal boundary), and one in the middle of a square where the
// walker must stop: the shaft, a dead end, a square beside a niche.
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "machines/BezierSpline.h"
#include "machines/MachineOstravel_39.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/machines/OstravelMachineData.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;
using engine::Vector3;

// The maze's own layer: only the machine's camera draws it.
constexpr int kMazeLayer = 9;
constexpr float kFloor = -0.55f;  // eyes at 0, one unit of gallery height
constexpr float kCeiling = 0.45f;

using Cell = std::pair<int, int>;  // x (east), z (north) of a square of the grid
const Cell kSides[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

Cell Plus(Cell a, Cell d) { return {a.first + d.first, a.second + d.second}; }

struct Grid {
    std::set<Cell> open;            // gallery squares, the shaft included
    std::map<char, Cell> niches;    // letter -> its square
    std::set<char> wet;
    Cell start{0, 0};
    char destination = 0;

    bool Open(Cell c) const { return open.count(c) > 0; }
    std::vector<Cell> Neighbours(Cell c) const {
        std::vector<Cell> out;
        for (Cell d : kSides)
            if (Open(Plus(c, d))) out.push_back(Plus(c, d));
        return out;
    }
    // The niche beside gallery square c, if any.
    std::optional<std::pair<char, Cell>> NicheBeside(Cell c) const {
        for (const auto& [letter, n] : niches)
            for (Cell d : kSides)
                if (Plus(n, d) == c) return std::make_pair(letter, n);
        return std::nullopt;
    }
};

std::optional<Grid> ReadGrid(const engine::JsonNode* data) {
    const std::vector<std::string> rows = ostravel::TextsAt(data, "map");
    if (rows.empty()) return std::nullopt;
    Grid g;
    bool started = false;
    const int h = static_cast<int>(rows.size());
    for (int r = 0; r < h; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const Cell c{x, h - 1 - r};  // the first row is the north edge
            const char ch = row[static_cast<size_t>(x)];
            if (ch == '.' || ch == 'S') g.open.insert(c);
            if (ch == 'S') {
                g.start = c;
                started = true;
            }
            if (ch >= 'A' && ch <= 'Z' && ch != 'S') g.niches[ch] = c;
        }
    }
    const std::string dest = ostravel::TextAt(data, "destination");
    g.destination = dest.size() == 1 ? dest[0] : 0;
    for (const std::string& w : ostravel::TextsAt(data, "wet"))
        if (w.size() == 1) g.wet.insert(w[0]);
    if (!started || !g.niches.count(g.destination)) return std::nullopt;
    return g;
}

// ---------------------------------------------------------------- the rock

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

// Chalk letters of five by seven squares, row by row from the top.
const char* Glyph(char letter) {
    switch (letter) {
    case 'A': return ".###." "#...#" "#...#" "#####" "#...#" "#...#" "#...#";
    case 'B': return "####." "#...#" "#...#" "####." "#...#" "#...#" "####.";
    case 'C': return ".####" "#...." "#...." "#...." "#...." "#...." ".####";
    case 'D': return "####." "#...#" "#...#" "#...#" "#...#" "#...#" "####.";
    case 'E': return "#####" "#...." "#...." "####." "#...." "#...." "#####";
    default: return "";
    }
}

// The niche's letter chalked on its back wall, seen from the gallery square
// `from` (the walker faces `into`).
void ChalkLetter(MeshBuilder& m, char letter, Vector3 wallCentre, Vector3 into) {
    const std::string g = Glyph(letter);
    if (g.size() != 35) return;
    const Vector3 right{into.z, 0, -into.x};  // a quarter turn clockwise seen from above
    const Vector3 up{0, 1, 0};
    const float s = 0.05f;                      // one square of the letter
    const Vector3 origin = wallCentre - into * 0.02f + up * 0.02f;
    const engine::Color chalk{0.93f, 0.92f, 0.86f, 1};
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
            if (g[static_cast<size_t>(row * 5 + col)] != '#') continue;
            const Vector3 c = origin + right * ((static_cast<float>(col) - 2) * s) + up * ((3 - static_cast<float>(row)) * s);
            const Vector3 r = right * (s * 0.5f), u = up * (s * 0.5f);
            m.Quad(c - r - u, c + r - u, c + r + u, c - r + u, chalk, chalk);
        }
}

// Water dripping from the roof of a wet niche: thin streaks and a pool.
void Drips(MeshBuilder& m, Vector3 centre, Vector3 into) {
    const Vector3 across{into.z, 0, -into.x};
    const engine::Color water{0.45f, 0.62f, 0.78f, 1};
    for (float k : {-0.42f, -0.3f, 0.36f}) {  // along the side walls, clear of the chalk letter
        const Vector3 p = centre + across * k + into * (0.1f + 0.1f * k);
        const Vector3 w = across * 0.01f;
        m.Quad(p - w + Vector3(0, kCeiling - 0.35f, 0), p + w + Vector3(0, kCeiling - 0.35f, 0),
               p + w + Vector3(0, kCeiling - 0.01f, 0), p - w + Vector3(0, kCeiling - 0.01f, 0), water, water);
    }
    const Vector3 a = across * 0.35f, b = into * 0.3f;
    const float y = kFloor + 0.005f;
    m.Quad(centre - a - b + Vector3(0, y, 0), centre + a - b + Vector3(0, y, 0), centre + a + b + Vector3(0, y, 0),
           centre - a + b + Vector3(0, y, 0), Shade(water, 0.7f), Shade(water, 0.7f));
}

Vector3 At(Cell c, Cell origin) {
    return {static_cast<float>(c.first - origin.first), 0, static_cast<float>(c.second - origin.second)};
}

std::shared_ptr<engine::Mesh> GalleryMesh(const Grid& g) {
    const engine::Color stone{0.56f, 0.43f, 0.31f, 1};
    const engine::Color ground{0.30f, 0.22f, 0.15f, 1};
    const engine::Color roof{0.13f, 0.10f, 0.08f, 1};
    std::set<Cell> space = g.open;
    for (const auto& [letter, c] : g.niches) space.insert(c);
    MeshBuilder m;
    for (const Cell& c : space) {
        const Vector3 p = At(c, g.start);
        const float x = p.x, z = p.z;
        const float check = (c.first + c.second) % 2 == 0 ? 1.0f : 0.86f;
        m.Quad({x - 0.5f, kFloor, z - 0.5f}, {x + 0.5f, kFloor, z - 0.5f}, {x + 0.5f, kFloor, z + 0.5f},
               {x - 0.5f, kFloor, z + 0.5f}, Shade(ground, check), Shade(ground, check));
        m.Quad({x - 0.5f, kCeiling, z - 0.5f}, {x + 0.5f, kCeiling, z - 0.5f}, {x + 0.5f, kCeiling, z + 0.5f},
               {x - 0.5f, kCeiling, z + 0.5f}, roof, roof);
        const bool niche = !g.open.count(c);
        const engine::Color wall = niche ? Shade(stone, 0.7f) : stone;
        for (Cell s : kSides) {
            const Cell n = Plus(c, s);
            // A niche opens only onto its own gallery square.
            const bool through = niche ? g.Open(n) : space.count(n) > 0;
            if (through) continue;
            const float nx = static_cast<float>(s.first) * 0.5f, nz = static_cast<float>(s.second) * 0.5f;
            const Vector3 a{x + nx - nz, 0, z + nz - nx};
            const Vector3 b{x + nx + nz, 0, z + nz + nx};
            const float light = (s.second != 0 ? 1.0f : 0.78f) * check;
            m.Quad({a.x, kFloor, a.z}, {b.x, kFloor, b.z}, {b.x, kCeiling, b.z}, {a.x, kCeiling, a.z},
                   Shade(wall, light * 0.55f), Shade(wall, light));
        }
    }
    for (const auto& [letter, c] : g.niches) {
        for (Cell s : kSides) {
            const Cell from = Plus(c, s);
            if (!g.Open(from)) continue;
            const Vector3 into = At(c, g.start) - At(from, g.start);
            ChalkLetter(m, letter, At(c, g.start) + into * 0.5f, into);
            if (g.wet.count(letter)) Drips(m, At(c, g.start), into);
            break;
        }
    }
    auto mesh = std::make_shared<engine::Mesh>(std::move(m.mesh));
    mesh->name = "Galleries";
    mesh->RecalculateBounds();
    return mesh;
}

// ---------------------------------------------------------------- the waypoints

engine::Transform* MakePoint(engine::Transform* root, const std::string& name, Vector3 p) {
    engine::GameObject* go = engine::GameObject::Create(name, root);
    go->layer = kMazeLayer;
    go->transform()->localPosition = p;
    return go->transform();
}

std::string Coords(Cell c) { return std::to_string(c.first) + "_" + std::to_string(c.second); }

// A quarter circle of radius `r` in the curve's own space: from its origin
// heading +x to (r, 0, r) heading +z. Placed with its +x along the player's
// facing, it ends at the diagonal neighbour turned a quarter turn.
std::vector<Vector3> QuarterTurn(float r) {
    const float k = 0.5523f * r;  // cubic handles that follow a circle closely
    return {{0, 0, 0}, {k, 0, 0}, {r, 0, r - k}, {r, 0, r}};
}

void BuildWaypoints(MachineOstravel_39* m, engine::Transform* r, const Grid& g) {
    std::vector<MachineOstravel_39::Waypoint> points;
    std::map<std::pair<Cell, Cell>, size_t> ports;  // keyed by the two squares, the lesser first
    std::map<Cell, size_t> centres;
    auto add = [&](const std::string& name, Vector3 p, engine::Transform* cell) {
        points.push_back({MakePoint(r, "Waypoint" + name, p), {}, cell});
        return points.size() - 1;
    };
    for (const Cell& c : g.open) {
        for (Cell n : g.Neighbours(c)) {
            const auto key = c < n ? std::make_pair(c, n) : std::make_pair(n, c);
            if (ports.count(key)) continue;
            const Vector3 p = (At(c, g.start) + At(n, g.start)) * 0.5f;
            const bool north = key.second.second != key.first.second;
            ports[key] = add("Port" + Coords(key.first) + (north ? "n" : "e"), p, nullptr);
        }
    }
    for (const Cell& c : g.open) {
        const auto niche = g.NicheBeside(c);
        const bool stop = c == g.start || niche || g.Neighbours(c).size() == 1;
        if (!stop) continue;
        engine::Transform* cell = nullptr;
        std::string name = c == g.start ? "Start" : "End" + Coords(c);
        if (niche) {
            cell = MakePoint(r, std::string("Cell") + niche->first, At(niche->second, g.start));
            name = std::string("Niche") + niche->first;
        }
        centres[c] = add(name, At(c, g.start), cell);
    }
    // The ways out of a square: through its middle when the walker stops
    // there, else from each boundary straight across or round the corner.
    auto portsOf = [&](Cell c) {
        std::vector<size_t> out;
        for (Cell n : g.Neighbours(c)) out.push_back(ports[c < n ? std::make_pair(c, n) : std::make_pair(n, c)]);
        return out;
    };
    auto link = [&](size_t from, size_t to) { points[from].links.emplace_back(points[to].transform.get()); };
    for (const Cell& c : g.open) {
        const std::vector<size_t> own = portsOf(c);
        if (centres.count(c)) {
            for (size_t p : own) {
                link(centres[c], p);
                link(p, centres[c]);
            }
        } else {
            for (size_t p : own)
                for (size_t q : own)
                    if (p != q) link(p, q);
        }
    }
    m->waypoints = std::move(points);
    const size_t start = centres[g.start];
    m->startPoint = m->waypoints[start].transform;
    // The walk starts facing the shaft's only way out.
    const std::vector<Cell> out = g.Neighbours(g.start);
    if (!out.empty()) {
        const Vector3 d = At(out[0], g.start);
        m->startPoint->localRotation = glm::angleAxis(std::atan2(d.x, d.z), Vector3(0, 1, 0));
    }
    for (const auto& [c, i] : centres)
        if (const auto niche = g.NicheBeside(c); niche && niche->first == g.destination)
            m->destPoint = m->waypoints[i].transform;
}

void BuildMaze(MachineOstravel_39* m, engine::GameObject* machineRoot) {
    engine::GameObject* root = engine::GameObject::Create("Maze3D", machineRoot->transform());
    root->layer = kMazeLayer;
    m->root3D = root;
    engine::Transform* r = root->transform();

    auto data = ostravel::LoadMachineData("Machine_Ostravel_39");
    const std::optional<Grid> grid = ReadGrid(data.get());
    if (!grid) {
        // The walk stays empty (and says so in the log); the quit control still works.
        if (data) engine::Log::Error("the galleries' grid needs a shaft 'S' and its destination niche");
        return;
    }

    engine::GameObject* walls = engine::GameObject::Create("Walls", r);
    walls->layer = kMazeLayer;
    walls->AddComponent<engine::MeshFilter>()->mesh = GalleryMesh(*grid);
    walls->AddComponent<engine::MeshRenderer>();
    BuildWaypoints(m, r, *grid);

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
                        "Walk to the right niche, face it and step in.");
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
