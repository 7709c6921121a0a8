// A whole 60-minute game on the real renderer, on an accelerated clock: the
// countdown runs, and every minute the players do something: enter a code
// (right or wrong), ask for a hint, open a machine and close it again. The
// resident memory is read at the start, after the first minute and at the
// end; what the hour adds after the first minute is the figure. The game in
// progress is saved as in the app (into the rig's data folder); with
// --no-save there is no data folder, which shows what saving costs (the CPU
// time of the whole run is a figure too).
//   soak_bench [--minutes N] [--no-save]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "SoakRig.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/CodeScreen.h"
#include "game/GameSave.h"
#include "game/HintScreen.h"
#include "game/NumberInput.h"
#include "machines/MachineScreen.h"

using kavrin::Adventure;

namespace {

bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Opens the keypad with `mode`, types `digits` and presses OK.
void Type(soak::Rig& rig, Adventure& adv, engine::Button* mode, const std::string& digits) {
    rig.Tap(mode);
    rig.Frames(20);
    engine::GameObject* pad = adv.ui.numberInput ? adv.ui.numberInput->gameObject() : nullptr;
    for (char d : digits) rig.Tap(rig.FindButton(pad, std::string("Key") + d));
    rig.Tap(rig.FindButton(pad, "Ok"));
    rig.Frames(90);  // the answer's card fades in
}

// Closes whatever the last action left open, as the players would.
void CloseAll(soak::Rig& rig, Adventure& adv) {
    for (int round = 0; round < 4; ++round) {
        if (adv.alertDialog() && adv.alertDialog()->isShown())
            for (auto* b : adv.alertDialog()->GetComponentsInChildren<engine::Button>()) rig.Tap(b);
        if (Shown(adv.choiceDialog())) adv.choiceDialog()->gameObject()->SetActive(false);
        if (Shown(adv.codeScreen())) adv.codeScreen()->OnQuit();
        if (Shown(adv.hintScreen())) adv.hintScreen()->OnQuit();
        if (auto* ms = dynamic_cast<kavrin::MachineScreen*>(adv.machineHost()); Shown(ms)) ms->Close();
        if (Shown(adv.ui.numberInput.get())) adv.ui.numberInput->OnQuit();
        rig.Frames(40);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    bool save = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::max(2, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--no-save")) save = false;
    }

    soak::Rig rig(1280, 800);
    const std::string dataFolder = engine::Application::persistentDataPath;
    if (!save) engine::Application::persistentDataPath.clear();
    Adventure::AdventureName = "Talmor";
    Adventure::Language = "English";
    rig.Open("Adventure", 3.0);
    Adventure* adv = Adventure::instance();
    if (!adv || !adv->startSequence().IsDone()) {
        std::fprintf(stderr, "the game screen did not open\n");
        return 1;
    }
    rig.Tap(adv->ui.buttonPlay.get());
    if (!adv->playing()) {
        std::fprintf(stderr, "play did not start the countdown\n");
        return 1;
    }
    double start = soak::RssMb(), afterFirst = 0;
    const char* codes[] = {"0202", "1234", "0303", "0403", "9999", "0604"};
    const char* hints[] = {"14", "88", "92", "99"};
    const char* machines[] = {"88", "92", "99"};
    int actions = 0;
    auto act = [&](int kind, int n) {
        switch (kind) {
        case 0: Type(rig, *adv, adv->ui.buttonCode.get(), codes[n % 6]); break;
        case 1: Type(rig, *adv, adv->ui.buttonHint.get(), hints[n % 4]); break;
        default: Type(rig, *adv, adv->ui.buttonMachine.get(), machines[n % 3]); rig.Run(5.0, 1.0f / 60.0f); break;
        }
        CloseAll(rig, *adv);
        ++actions;
    };
    for (int m = 0; m < minutes; ++m) {
        // The first minute opens every kind of screen once (their pictures
        // load then); from then on one action a minute, in turn.
        if (m == 0)
            for (int kind = 0; kind < 3; ++kind) act(kind, 0);
        else
            act(m % 3, m / 3 + 1);
        rig.Run(m == 0 ? 30.0 : 45.0);  // the countdown alone, at the idle tick
        if (m == 0) afterFirst = soak::RssMb();
        if ((m + 1) % 10 == 0 || std::getenv("SOAK_EVERY_MINUTE")) std::printf("minute %d: RSS %.1f MB, countdown %.0f s\n", m + 1, soak::RssMb(), adv->time());
    }
    double end = soak::RssMb();
    const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::error_code ec;
    const auto saved = std::filesystem::file_size(std::filesystem::path(dataFolder) / kavrin::GameSave::kFileName, ec);
    std::printf("game of %d minutes on a 1280x800 offscreen window, %d actions, %d frames drawn\n", minutes, actions,
                rig.backend().drawnFrames());
    soak::Figure("rss start", start, "MB");
    soak::Figure("rss after 1 min", afterFirst, "MB");
    soak::Figure("rss end", end, "MB");
    soak::Figure("rss growth " + std::to_string(minutes) + " min", end - afterFirst, "MB");
    soak::Figure(std::string("cpu, saving ") + (save ? "on" : "off"), cpu, "s");
    if (save) soak::Figure("save file", ec ? 0.0 : static_cast<double>(saved), "bytes");
    return 0;
}
