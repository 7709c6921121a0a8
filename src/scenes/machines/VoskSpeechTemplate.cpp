// The microphone of Vosk: the players speak the station's call sign. A
// display shows what was heard; when the app cannot listen, or the players
// ask for it with the button under the microphone, three touch answers
// cover the microphone (the old call sign, the call sign, a name nobody
// uses; each wrong one with its own message).
#include "machines/MachineVosk_95.h"
#include "platform/SpeechRecognizer.h"
#include "scenes/Registry.h"
#include "scenes/machines/MachinePanels.h"

namespace kavrin::scenes {
namespace {

using namespace machine_look;
using engine::Ref;

// A microphone drawn in panels: the head with its grille, the stem and the foot.
void MakeMicrophone(engine::GameObject* parent, float top) {
    engine::GameObject* mic = MakeRect(parent, "Microphone", Place::Anchored({0.5f, 1}, {420, 620}, {0, top}))->gameObject();
    engine::Image* head = MakePanel(mic, "Head", Place::Anchored({0.5f, 1}, {240, 380}), kStrong);
    head->raycastTarget = false;
    for (int i = 0; i < 5; ++i) {
        MakePanel(head->gameObject(), "Grille" + std::to_string(i),
                  Place::Anchored({0.5f, 1}, {180, 16}, {0, -70 - static_cast<float>(i) * 55}), kDisplay)
            ->raycastTarget = false;
    }
    MakePanel(mic, "Stem", Place::Anchored({0.5f, 1}, {36, 180}, {0, -390}), kKey)->raycastTarget = false;
    MakePanel(mic, "Foot", Place::Anchored({0.5f, 0}, {300, 40}), kKey)->raycastTarget = false;
}

engine::GameObject* BuildVosk95(engine::Transform* parent) {
    Frame f = MakeFrame(parent, "Machine_Vosk_95", "ui_machine_95_title", "The microphone", "ui_machine_95_text",
                        "Speak the station's call sign clearly.");
    f.root->AddComponent<platform::SpeechRecognizer>();
    auto* m = f.root->AddComponent<MachineVosk_95>();
    Ref<MachineVosk_95> mr(m);

    engine::Image* display = MakePanel(f.body, "Display", Place::Anchored({0.5f, 1}, {940, 220}, {0, -20}), kDisplay);
    display->raycastTarget = false;
    m->debugText = MakeText(display->gameObject(), "Heard", "", 64, Place::Fill(24), kAccent);
    m->debugText->resizeTextForBestFit = true;
    m->debugText->resizeTextMinSize = 32;
    m->debugText->resizeTextMaxSize = 64;
    MakeMicrophone(f.body, -320);

    // Always there while the app listens: a room too noisy to be heard
    // still gets its answer in.
    engine::Button* touch = MakeKey(f.body, "TouchAnswers", "", [mr] { if (mr) mr->OnTouchAnswers(); },
                                    Place::Anchored({0.5f, 0}, {760, 140}, {0, 10}));
    MakeLabel(touch->gameObject(), "Text", "ui_machine_95_touch", "Answer by touch", 48, Place::Fill(10), kText);
    m->touchAnswers = touch->gameObject();

    // Over the microphone, hidden while the app listens.
    engine::Image* panel = MakePanel(f.body, "NoSpeech", Place{{0, 0}, {1, 1}, {0.5f, 1}, {0, -280}, {0, -280}}, kFace);
    MakeLabel(panel->gameObject(), "Caption", "ui_machine_95_nospeech", "Choose the station's call sign:", 52,
              Place::Anchored({0.5f, 1}, {940, 120}, {0, -20}), kDim);
    struct Answer {
        const char* name;
        const char* key;
        const char* fallback;
        int errorCode;  // 0: the call sign
    } answers[] = {
        {"Answer2", "ui_machine_95_answer_2", "Snow Owl", 1},
        {"Answer1", "ui_machine_95_answer_1", "North Star", 0},
        {"Answer3", "ui_machine_95_answer_3", "Polar Bear", 2},
    };
    float y = -180;
    for (const Answer& a : answers) {
        const int code = a.errorCode;
        engine::Button* b = MakeKey(panel->gameObject(), a.name, "", [mr, code] {
            if (!mr) return;
            if (code == 0)
                mr->OnSuccess();
            else
                mr->OnButtonError(code);
        }, Place::Anchored({0.5f, 1}, {800, 190}, {0, y}));
        MakeLabel(b->gameObject(), "Text", a.key, a.fallback, 64, Place::Fill(20), kText);
        y -= 250;
    }
    m->noSpeech = panel->gameObject();

    m->hintButtons = MakeHintButtons(f, 3);
    OnQuit(f, [mr] { if (mr) mr->OnQuit(); });
    return Finish(f);
}

TemplateRegistrar vosk95("Machines/Machine_Vosk_95", &BuildVosk95);

}  // namespace
}  // namespace kavrin::scenes
