// The machine host panel: where the machines appear, with their result
// card, the solution panel (a big card number to take) and the hint panel.
#include "game/CodeScreen.h"
#include "machines/MachineScreen.h"
#include "scenes/adventure/GameScreen.h"
#include "scenes/machines/MachinePanels.h"
#include "scenes/machines/MachineKeyQueue.h"
#include "game/Adventure.h"
#include "scenes/adventure/PauseLook.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes {

using namespace machine_look;

namespace {

// A dim layer over the machine that takes every press, with a card on it.
engine::GameObject* Card(engine::GameObject* parent, const std::string& name, Vector2 size,
                         engine::GameObject** layer) {
    engine::Image* back = MakePanel(parent, name, Place::Fill(), game_look::kBackdrop);
    *layer = back->gameObject();
    engine::GameObject* card = MakePanel(*layer, "Card", Place::Center(size), game_look::kCard)->gameObject();
    MakePanel(card, "Edge", Place::Top(10), kAccent)->raycastTarget = false;
    return card;
}

}  // namespace

engine::GameObject* BuildMachineScreen(engine::GameObject* parent) {
    engine::GameObject* root = MakePanel(parent, "MachineScreen", Place::Fill(), kFace)->gameObject();
    root->SetActive(false);
    auto* screen = root->AddComponent<MachineScreen>();
    engine::Ref<MachineScreen> ms(screen);

    screen->machineRoot = MakeRect(root, "MachineRoot", Place::Fill());
    // A machine's keys: digits, letters, Backspace, Enter, Escape and the
    // arrows press its keys of the same name (its quit control, its moves).
    auto* queue = root->AddComponent<MachineKeyQueue>();
    queue->machineRoot = screen->machineRoot->gameObject();
    AddKeys(root, nullptr, nullptr)->onKey = [q = engine::Ref<MachineKeyQueue>(queue)](engine::KeyCode k) {
        return q && q->OnKey(k);
    };
    // Over every machine's title bar, at its right end.
    engine::Text* clock = MakeHeaderCountdown(root, Place::Anchored({1, 1}, {170, 64}, {-14, -24}), 48, false);
    OrientationLayout::On(root)->Wide(clock->rectTransform(), Place::Anchored({1, 1}, {240, 80}, {-20, -24}));
    OrientationLayout::On(root)->WideFont(clock, 60);
    // A machine whose success is a card to take shows it on its own result card.
    BuildCodeScreen(root);

    engine::GameObject* solution = nullptr;
    engine::GameObject* sc = Card(root, "SolutionScreen", {900, 1000}, &solution);
    MakeLabel(sc, "Title", "ui_machine_solution", "Solution", 72, Place::Anchored({0.5f, 1}, {800, 120}, {0, -50}),
              kAccent);
    MakeLabel(sc, "Take", "take_card", "Take this card:", 48, Place::Anchored({0.5f, 1}, {800, 90}, {0, -190}), kDim);
    engine::Image* cardBack = MakeImage(sc, "CardPicture", "Cards/card_take", Place::Center({320, 430}, {0, 10}));
    cardBack->raycastTarget = false;
    screen->solutionText = MakeText(cardBack->gameObject(), "Number", "", 150, Place::Fill(10),
                                    {0.12f, 0.08f, 0.05f, 1});
    screen->solutionText->resizeTextForBestFit = true;
    screen->solutionText->resizeTextMinSize = 60;
    screen->solutionText->resizeTextMaxSize = 150;
    engine::Button* solutionOk =
        MakeKey(sc, "SolutionOk", "", [ms] { if (ms) ms->Close(); }, Place::Anchored({0.5f, 0}, {420, 150}, {0, 50}), kStrong);
    MakeLabel(solutionOk->gameObject(), "Text", "ui_ok", "OK", 60, Place::Fill(10));
    AddKeys(solution, solutionOk, solutionOk);
    solution->SetActive(false);
    screen->solutionScreen = solution;

    engine::GameObject* hint = nullptr;
    engine::GameObject* hc = Card(root, "HintScreen", {940, 1200}, &hint);
    MakeLabel(hc, "Title", "ui_machine_hint", "Hint", 72, Place::Anchored({0.5f, 1}, {800, 120}, {0, -50}), kAccent);
    screen->hintText = MakeText(hc, "Message", "", 54, Place::Anchored({0.5f, 1}, {840, 780}, {0, -200}), kText,
                                engine::TextAnchor::UpperCenter);
    screen->hintText->resizeTextForBestFit = true;
    screen->hintText->resizeTextMinSize = 30;
    screen->hintText->resizeTextMaxSize = 54;
    engine::Button* hintClose = MakeKey(hc, "HintClose", "", [ms] { if (ms) ms->CloseHint(); },
                                        Place::Anchored({0.5f, 0}, {420, 150}, {0, 50}), kStrong);
    MakeLabel(hintClose->gameObject(), "Text", "ui_close", "Close", 56, Place::Fill(10));
    AddKeys(hint, hintClose, hintClose);
    hint->SetActive(false);
    screen->hintScreen = hint;

    // Over everything of the machine while the game is paused.
    engine::GameObject* paused = nullptr;
    engine::GameObject* pc = Card(root, "PausedScreen", {900, 760}, &paused);
    MakeLabel(pc, "Title", "ui_paused", "Paused", 84, Place::Anchored({0.5f, 1}, {800, 130}, {0, -60}), kAccent);
    MakeLabel(pc, "Text", "ui_paused_machine", "The countdown is stopped.", 54,
              Place::Anchored({0.5f, 1}, {800, 180}, {0, -210}), kText);
    engine::Button* playOn = MakeKey(pc, "PlayOn", "", [] {
        if (Adventure* a = Adventure::instance()) a->OnButtonPlay(true);
    }, Place::Anchored({0.5f, 0}, {520, 170}, {0, 60}), kStrong);
    MakeImage(playOn->gameObject(), "Icon", "Icons/play", Place::Anchored({0, 0.5f}, {90, 90}, {30, 0}), kText)->raycastTarget = false;
    MakeLabel(playOn->gameObject(), "Text", "ui_play_on", "Play on", 56, Place{{0, 0}, {1, 1}, {0, 0.5f}, {140, 0}, {-160, -20}});
    AddKeys(paused, playOn, playOn);
    OrientationLayout::On(paused)->WideScale(dynamic_cast<engine::RectTransform*>(pc->transform()), 1.25f);
    paused->SetActive(false);
    root->AddComponent<PauseCover>()->cover = paused;
    return root;
}

}  // namespace kavrin::scenes
