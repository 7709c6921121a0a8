// The browser build's window onto the running app for the page and its tests:
// what the players see (texts and controls with their place on the page) and
// a flush of the saved files into the browser's storage.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/PackInstaller.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#ifdef KAVRIN_WITH_PLATFORM
#include "platform/NativeMessages.h"
#include "platform/ShareBridge.h"
#include "platform/SpeechDecoder.h"
#endif

namespace {

bool Covers(engine::GameObject* hit, engine::GameObject* element) {
    for (engine::GameObject* g = hit; g; g = g->parentObject())
        if (g == element) return true;
    return false;
}

// Where the canvas sits on the page (inside the safe area) and its pixels
// per CSS pixel.
struct PageView {
    double ratio = 1, left = 0, top = 0;
};

PageView CurrentView() {
    PageView v;
    v.ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    v.left = EM_ASM_DOUBLE({ return Module.canvas ? Module.canvas.getBoundingClientRect().left : 0; });
    v.top = EM_ASM_DOUBLE({ return Module.canvas ? Module.canvas.getBoundingClientRect().top : 0; });
    return v;
}

// Page coordinates (CSS pixels from the top left) of an element's corners.
nlohmann::json Place(engine::GameObject* go, const PageView& view) {
    const double pixelRatio = view.ratio;
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    if (!rt) return nullptr;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    double h = engine::Screen::height;
    double left = c[0].x, right = c[2].x, bottom = c[0].y, top = c[2].y;
    engine::Vector3 mid = rt->worldCenter();
    auto hits = engine::EventSystem::RaycastAll({mid.x, mid.y});
    return {{"x", view.left + left / pixelRatio}, {"y", view.top + (h - top) / pixelRatio},
            {"w", (right - left) / pixelRatio}, {"h", (top - bottom) / pixelRatio},
            {"cx", view.left + mid.x / pixelRatio}, {"cy", view.top + (h - mid.y) / pixelRatio},
            {"reachable", !hits.empty() && Covers(hits.front(), go)}};
}

void Walk(engine::Scene* scene, const PageView& view, nlohmann::json& texts, nlohmann::json& controls) {
    if (!scene) return;
    for (auto& root : scene->rootObjects()) {
        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(false)) {
            if (!t->enabled() || t->text.empty()) continue;
            nlohmann::json e = Place(t->gameObject(), view);
            if (e.is_null()) continue;
            e["name"] = t->gameObject()->name;
            e["text"] = t->text;
            e["size"] = t->EffectiveFontSize();  // in the canvas's units, the look's text scale applied
            texts.push_back(std::move(e));
        }
        for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>(false)) {
            if (!s->enabled()) continue;
            nlohmann::json e = Place(s->gameObject(), view);
            if (e.is_null()) continue;
            e["name"] = s->gameObject()->name;
            e["interactable"] = s->IsInteractable();
            if (auto* toggle = dynamic_cast<engine::Toggle*>(s)) e["isOn"] = toggle->isOn();
            if (auto* slider = dynamic_cast<engine::Slider*>(s)) e["value"] = slider->value();
            controls.push_back(std::move(e));
        }
    }
}

// What is heard: every sound playing, with the gain it is played at (its
// own volume, its mixer group's and the players' volume for that group).
void Sounds(engine::Scene* scene, nlohmann::json& sounds) {
    if (!scene) return;
    for (auto& root : scene->rootObjects())
        for (engine::AudioSource* a : root->GetComponentsInChildren<engine::AudioSource>(true)) {
            if (!a->clip || !a->isPlaying()) continue;
            sounds.push_back({{"clip", a->clip->name}, {"gain", a->EffectiveGain()}});
        }
}

}  // namespace

// The page has a file picker: the menu offers "Add an adventure" with it.
void InstallWebFilePicker() {
    engine::Application::pickFileHandler = [] {
        EM_ASM({
            if (Module.kavrinPickPack) Module.kavrinPickPack();
        });
    };
}

extern "C" {

// An adventure pack the player picked or dropped on the page, copied by the
// page into the program's files at `path` (the copy goes once it is read).
EMSCRIPTEN_KEEPALIVE void kavrin_web_open_file(const char* path) {
    if (!path || !*path) return;
    kavrin::PackInstaller::Offer(path, true);
}


// JSON: {"scene", "frame", "acceleration", "attitude" (x, y, z, w), "texts": [...],
// "controls": [...], "sounds": [...]}, each text and control with its box on
// the page (a text with its size, a switch with its state, a slider with its
// value), each sound playing with its gain; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kavrin_web_ui() {
    static std::string out;
    const PageView view = CurrentView();
    engine::Canvas::ForceUpdateCanvases();
    nlohmann::json texts = nlohmann::json::array(), controls = nlohmann::json::array();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    Walk(active, view, texts, controls);
    Walk(engine::SceneManager::DontDestroyScene(), view, texts, controls);
    nlohmann::json sounds = nlohmann::json::array();
    Sounds(active, sounds);
    Sounds(engine::SceneManager::DontDestroyScene(), sounds);
    const engine::Vector3 g = engine::Input::acceleration();
    const engine::Quaternion q = engine::Input::gyro().attitude;
    nlohmann::json doc = {{"scene", active ? active->name() : ""},
                          {"frame", engine::Time::frameCount},
                          {"acceleration", {g.x, g.y, g.z}},
                          {"attitude", {q.x, q.y, q.z, q.w}},
                          {"texts", std::move(texts)},
                          {"controls", std::move(controls)},
                          {"sounds", std::move(sounds)}};
    out = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The device's motion sensors, as the page reads them. `ax..az`: acceleration
// with gravity in m/s^2 as the browser gives it; the engine's is in g with the
// opposite sign (flat, face up: (0, 0, -1)).
EMSCRIPTEN_KEEPALIVE void kavrin_web_motion(double ax, double ay, double az) {
    const double g = 9.81;
    engine::InputFeed::SetAcceleration(engine::Vector3(static_cast<float>(-ax / g), static_cast<float>(-ay / g),
                                                       static_cast<float>(-az / g)));
}

// `alpha`, `beta`, `gamma` in degrees (z, then x, then y, right-handed); the
// engine's attitude is left-handed, as on the phones' own builds.
EMSCRIPTEN_KEEPALIVE void kavrin_web_orientation(double alpha, double beta, double gamma) {
    const double k = 3.14159265358979323846 / 360.0;  // half angles, in radians
    double cz = std::cos(alpha * k), sz = std::sin(alpha * k);
    double cx = std::cos(beta * k), sx = std::sin(beta * k);
    double cy = std::cos(gamma * k), sy = std::sin(gamma * k);
    // q = qz * qx * qy
    double w = cz * cx * cy - sz * sx * sy;
    double x = cz * sx * cy - sz * cx * sy;
    double y = cz * cx * sy + sz * sx * cy;
    double z = cz * sx * sy + sz * cx * cy;
    engine::InputFeed::SetAttitude(
        engine::Quaternion(static_cast<float>(-w), static_cast<float>(x), static_cast<float>(y), static_cast<float>(-z)));
}

// The screen shown now ("Menu", "Adventure", ...; "" before the first): the
// page keeps the screen awake on the game screen only.
EMSCRIPTEN_KEEPALIVE const char* kavrin_web_scene() {
    static std::string out;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    out = active ? active->name() : "";
    return out.c_str();
}

// A tap the page held back while the adventures' sounds were loading, given
// to the app once they are in: `x`, `y` in page coordinates (CSS pixels from
// the top left). `down`: the finger touches (1) or lifts (0); the page sends
// the lift a frame later, as a real finger would.
EMSCRIPTEN_KEEPALIVE void kavrin_web_tap(double x, double y, int down) {
    const PageView view = CurrentView();
    const engine::Vector2 at(static_cast<float>((x - view.left) * view.ratio),
                             static_cast<float>(engine::Screen::height - (y - view.top) * view.ratio));
    if (down)
        engine::InputFeed::PointerDown(0, at);
    else
        engine::InputFeed::PointerUp(0, at);
}

#ifdef KAVRIN_WITH_PLATFORM
// How the page's share ended ("shared", "downloaded: NAME", "cancelled" or
// "not saved: why"), for the screen that asked.
EMSCRIPTEN_KEEPALIVE void kavrin_web_share_done(const char* objectName, const char* report) {
    kavrin::platform::NativeMessages::Post(objectName ? objectName : "", kavrin::platform::kSharingDoneMethod,
                                           report ? report : "not saved: no report");
}

// The recogniser on a recorded clip (16 kHz mono 16-bit samples): the page's
// microphone cannot be driven by a test, the decoder and its model can.
// `phrases`: one expected phrase a line. The phrase heard, "" or "error: ...".
EMSCRIPTEN_KEEPALIVE const char* kavrin_web_recognise(const int16_t* samples, int count, const char* phrases) {
    static std::string out;
    std::vector<std::string> expected;
    std::string line;
    for (const char* p = phrases; p && *p; ++p) {
        if (*p == '\n') {
            expected.push_back(line);
            line.clear();
        } else {
            line += *p;
        }
    }
    if (!line.empty()) expected.push_back(line);
    kavrin::platform::SpeechDecoder decoder;
    std::string error;
    if (!decoder.Available()) {
        out = "error: no speech model";
    } else if (!decoder.Listen(expected, error)) {
        out = "error: " + error;
    } else {
        decoder.Begin();
        for (int at = 0; at < count; at += 1600) decoder.Feed(samples + at, static_cast<size_t>(std::min(1600, count - at)));
        out = decoder.Finish();
    }
    return out.c_str();
}
#endif

}  // extern "C"
