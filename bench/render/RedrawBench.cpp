// What a full redraw costs on the heaviest screens, on the real renderer at
// 1280x800 with one rasteriser thread: every frame is repainted whole (as
// while something animates over the whole window), and the frame time, the
// draw calls and the pixels they touch are reported per screen.
//   redraw_bench [--frames N]     (REDRAW_LIST_DRAWS=1 lists each screen's draws)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "../soak/SoakRig.h"
#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "frontend/BoxView.h"
#include "game/Adventure.h"
#include "game/NumberInput.h"
#include "machines/MachineScreen.h"

using kavrin::Adventure;

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Result {
    std::string name;
    double msCpu = 0, msWall = 0;
    int draws = 0;
    double overdraw = 0;
};

// `frames` full repaints, `each` run before every one (a scroll, a walk).
Result Measure(soak::Rig& rig, const std::string& name, int frames, const std::function<void(int)>& each) {
    engine::GlRenderer& r = *rig.backend().renderer();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    for (int i = 0; i < 10; ++i) {  // warm: shaders compiled, pictures uploaded
        if (each) each(i);
        rig.backend().Invalidate();
        rig.Frames(1);
    }
    rig.backend().ReadScreen(px, w, h);  // waits for the rasteriser
    double c0 = CpuSeconds(), t0 = WallSeconds();
    int64_t touched = 0, draws = 0;
    for (int i = 0; i < frames; ++i) {
        if (each) each(i);
        rig.backend().Invalidate();
        rig.Frames(1);
        // The offscreen window never shows its frames, so the rasteriser
        // would skip work a real window's present forces: finish each one.
        glFinish();
        draws += r.lastDrawCalls();
        touched += r.lastTouchedPixels();
    }
    rig.backend().ReadScreen(px, w, h);
    double c1 = CpuSeconds(), t1 = WallSeconds();
    Result res;
    res.name = name;
    res.msCpu = (c1 - c0) * 1000 / frames;
    res.msWall = (t1 - t0) * 1000 / frames;
    res.draws = static_cast<int>(draws / frames);
    res.overdraw = static_cast<double>(touched) / frames / (static_cast<double>(r.width()) * r.height());
    if (std::getenv("REDRAW_LIST_DRAWS")) {
        r.recordDraws = true;
        rig.backend().Invalidate();
        rig.Frames(1);
        r.recordDraws = false;
        std::printf("%s, one frame's draws:\n", name.c_str());
        for (const auto& d : r.lastDraws())
            std::printf("  draw %s%s%s%s at %.0f,%.0f %.0fx%.0f: %lld pixels, %.2f ms\n", d.camera ? "camera " : "", d.text ? "text " : "",
                        d.textured ? "picture " : "flat ", d.blended ? "blended" : "opaque", d.bounds.x, d.bounds.y,
                        d.bounds.width, d.bounds.height, static_cast<long long>(d.touched), d.micros / 1000);
    }
    std::printf("%-16s %6.1f ms CPU/frame %6.1f ms wall/frame %4d draw calls %5.2f screens of pixels touched\n",
                name.c_str(), res.msCpu, res.msWall, res.draws, res.overdraw);
    std::fflush(stdout);
    return res;
}

template <class T> T* Find() {
    for (auto& root : engine::SceneManager::GetActiveScene()->rootObjects())
        if (auto* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
}

void TypeOnPad(soak::Rig& rig, Adventure& adv, engine::Button* mode, const std::string& digits, bool ok) {
    rig.Tap(mode);
    rig.Frames(20);
    engine::GameObject* pad = adv.ui.numberInput ? adv.ui.numberInput->gameObject() : nullptr;
    for (char d : digits) rig.Tap(rig.FindButton(pad, std::string("Key") + d));
    if (ok) rig.Tap(rig.FindButton(pad, "Ok"));
    rig.Frames(90);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--frames")) frames = std::max(10, std::atoi(argv[i + 1]));
    // A real window when there is a display: the offscreen one never
    // presents, so it takes the slower path of a window drawn from the frame
    // target every frame.
    if (std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "x11", 1);
    soak::Rig rig(1280, 800);
    std::vector<Result> all;

    rig.Open("Menu", 2.0);
    all.push_back(Measure(rig, "menu", frames, nullptr));
    rig.Tap(engine::GameObject::Find("Tab_Boxes"));
    rig.Frames(60);  // the view fills a frame after it starts, then fades in
    if (auto* box = Find<kavrin::BoxView>(); box && box->scroll()) {
        engine::ScrollRect* s = box->scroll();
        all.push_back(Measure(rig, "box view scroll", frames, [s](int i) {
            float t = static_cast<float>(i % 120) / 60.0f;
            s->SetVerticalNormalizedPosition(t <= 1 ? 1 - t : t - 1);
        }));
    }

    Adventure::AdventureName = "Talmor";
    Adventure::Language = "English";
    rig.Open("Adventure", 3.0);
    if (Adventure* adv = Adventure::instance()) {
        rig.Tap(adv->ui.buttonPlay.get());
        TypeOnPad(rig, *adv, adv->ui.buttonCode.get(), "12", false);
        all.push_back(Measure(rig, "game keypad", frames, nullptr));
    }

    Adventure::AdventureName = "Ostravel";
    rig.Open("Adventure", 3.0);
    if (Adventure* adv = Adventure::instance()) {
        rig.Tap(adv->ui.buttonPlay.get());
        TypeOnPad(rig, *adv, adv->ui.buttonMachine.get(), "39", true);
        engine::GameObject* machine = Find<kavrin::MachineScreen>() ? Find<kavrin::MachineScreen>()->gameObject() : nullptr;
        engine::Button* forward = rig.FindButton(machine, "Forward");
        all.push_back(Measure(rig, "galleries walk", frames, [&](int i) {
            if (forward && i % 60 == 0) rig.Tap(forward);
        }));
    }

    std::printf("1280x800 %s window, software GL, LP_NUM_THREADS=%s, %d full repaints per screen\n",
                std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "?",
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "?", frames);
    for (const Result& r : all) {
        std::printf("draw calls %s: %d\n", r.name.c_str(), r.draws);
        std::printf("touched pixels %s: %.2f screens\n", r.name.c_str(), r.overdraw);
    }
    for (const Result& r : all) std::printf("full redraw fps %s: %.1f\n", r.name.c_str(), 1000.0 / r.msWall);
    return 0;
}
