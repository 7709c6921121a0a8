// The list of event cards seen, to read again, and its way in from the list
// of asked hints.
#include "engine/ui/ScrollRect.h"
#include "game/EventList.h"
#include "game/HintList.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/GameScreen.h"
#include "scenes/adventure/PanelStyle.h"

namespace kavrin::scenes {

using namespace style;

namespace {
// Rows the list holds; more events than that show the latest ones.
constexpr int kRows = 16;
}  // namespace

engine::GameObject* BuildEventList(engine::GameObject* parent) {
    engine::Image* bg = MakePanel(parent, "EventList", Place::Fill(), kBackdrop);
    GameObject* root = bg->gameObject();
    auto* list = root->AddComponent<EventList>();
    MakeHeaderCountdown(root, Place::Anchored({1, 1}, {260, 90}, {-36, -50}));
    MakeImage(root, "Icon", "Icons/hint_list", Place::Anchored({0.5f, 1}, {150, 150}, {0, -60}), kAccent)->raycastTarget = false;
    MakeCaption(root, "Title", "ui_events_seen", "Events seen", 64, Place::Anchored({0.5f, 1}, {980, 100}, {0, -230}), kAccent);

    // Between the title and the way back.
    engine::ScrollRect* scroll = MakeScrollList(root, "Entries", 24, Place{{0, 0}, {1, 1}, {0.5f, 0}, {0, 240}, {-140, -620}});
    for (int i = 0; i < kRows; ++i) {
        const int index = i;
        engine::Button* b = MakeButton(scroll->content->gameObject(), "Entry" + std::to_string(i), "-",
                                       [list, index] { list->OnEntry(index); }, Place::Center({940, 150}), Look(44));
        engine::Text* t = ButtonLabel(b);
        if (t) {
            t->resizeTextForBestFit = true;
            t->resizeTextMinSize = 30;
            t->resizeTextMaxSize = 44;
        }
        list->entries.push_back({b, t});
        b->gameObject()->SetActive(false);
    }
    engine::Button* close = MakeIconButton(root, "Close", "Icons/back", [list] { list->OnQuit(); },
                                           Place::Anchored({0.5f, 0}, {150, 150}, {0, 60}));
    AddKeys(root, close, close);

    // The way in: a button on the list of asked hints, there once an event
    // card has been seen.
    if (auto* hints = parent->GetComponentInChildren<HintList>(true)) {
        engine::Button* open = MakeButton(hints->gameObject(), "Events", "", [list, hints] {
            if (hints) hints->OnQuit();
            list->Show();
        }, Place::Anchored({0.5f, 0}, {460, 120}, {0, 270}), Look(46));
        MakeCaption(open->gameObject(), "Text", "ui_events", "Events", 46, Place::Fill(10), kText);
        list->openButton = open->gameObject();
        hints->eventList = list;
        open->gameObject()->SetActive(false);
    }
    root->SetActive(false);
    return root;
}

}  // namespace kavrin::scenes
