// Special event screens placed from the resources by Resource events.
#include "game/EventScreen.h"
#include "scenes/Registry.h"
#include "scenes/adventure/PanelStyle.h"

namespace kavrin::scenes {

using namespace style;

namespace {

// Finds the event screen by walking up from the control at the moment of the press, so the
// templates here need no pointer to the screen that holds them. A null object, or one with no
// EventScreen above it, makes the press do nothing.
void CloseEnclosingEventScreen(engine::GameObject* from) {
    if (!from) return;
    if (auto* es = from->GetComponentInParent<EventScreen>()) es->Close();
}

// The button is made with no action first, because the listener has to capture the button's own
// object, which exists only once MakeIconButton has returned. The listener keeps a Ref and
// resolves it on the press.
engine::Button* MakeCloseControl(GameObject* root, const Place& place) {
    engine::Button* b = MakeIconButton(root, "Close", "Icons/ok", nullptr, place);
    engine::Ref<engine::GameObject> self = b->gameObject();
    b->onClick.AddListener([self] { CloseEnclosingEventScreen(self.get()); });
    return b;
}

// The harbour clock at twenty to one, the minute the lighthouse goes dark.
GameObject* BuildStationClockEvent(engine::Transform* parent) {
    // With no parent the panel is made at the top level. The root is left active here, unlike the
    // panels that are built hidden.
    GameObject* root = MakePanel(parent ? parent->gameObject() : nullptr, "Event_Bruvane_3", Place::Fill(),
                                 {0.06f, 0.05f, 0.07f, 0.97f})
                           ->gameObject();
    // Rim and face share one centre: (640 - 560) / 2 leaves 40 units of rim showing all round. The
    // face has to be made after the rim, and the hands after the face, to be drawn on top.
    MakePanel(root, "ClockRim", Place::Center({640, 640}, {0, 380}), {0.55f, 0.40f, 0.22f, 1})->raycastTarget = false;
    MakePanel(root, "ClockFace", Place::Center({560, 560}, {0, 380}), {0.93f, 0.88f, 0.76f, 1})->raycastTarget = false;
    MakeText(root, "ClockHands", "00:40", 150, Place::Center({520, 220}, {0, 380}), {0.16f, 0.11f, 0.07f, 1});
    MakeCaption(root, "Text", "event_3", "", 50, Place::Center({940, 600}, {0, -330}), kText,
                engine::TextAnchor::UpperCenter);
    MakeCloseControl(root, Place::Anchored({0.5f, 0}, {170, 170}, {0, 80}));
    return root;
}

// The evening paper with the headline of the day.
GameObject* BuildNewspaperEvent(engine::Transform* parent) {
    GameObject* root = MakePanel(parent ? parent->gameObject() : nullptr, "Bruvane_Newspaper", Place::Fill(),
                                 {0.05f, 0.04f, 0.03f, 0.97f})
                           ->gameObject();
    GameObject* sheet = MakePanel(root, "Sheet", Place::Center({940, 1400}, {0, 120}), {0.90f, 0.86f, 0.76f, 1})->gameObject();
    engine::Color ink{0.12f, 0.10f, 0.08f, 1};
    MakeCaption(sheet, "Masthead", "event_5_masthead", "EVENING POST", 58, Place::Anchored({0.5f, 1}, {900, 110}, {0, -30}), ink);
    MakePanel(sheet, "Rule", Place::Anchored({0.5f, 1}, {880, 8}, {0, -150}), ink)->raycastTarget = false;
    MakeCaption(sheet, "Headline", "event_5_headline", "", 70, Place::Anchored({0.5f, 1}, {880, 380}, {0, -180}), ink);
    // Three columns of small print, drawn as faint lines: the headline is
    // what matters, a blank block would read as a missing picture.
    for (int i = 0; i < 3; ++i) {
        // Columns are placed 300 apart, at 40, 340 and 640, which leaves 40 between neighbours 260
        // wide.
        engine::Image* column = MakePanel(sheet, "Column" + std::to_string(i),
                                          Place::Anchored({0, 0}, {260, 700}, {40.0f + i * 300.0f, 60}));
        column->raycastTarget = false;
        for (int line = 0; line < 18; ++line) {
            const float width = (line % 6 == 5) ? 150.0f : 260.0f;
            // The last line sits at -10 - 17 * 38 = -656, still inside the column's height of 700.
            MakePanel(column->gameObject(), "Line" + std::to_string(line),
                      Place::Anchored({0, 1}, {width, 14}, {0, -10.0f - line * 38.0f}), {ink.r, ink.g, ink.b, 0.28f})
                ->raycastTarget = false;
        }
    }
    MakeCloseControl(root, Place::Anchored({0.5f, 0}, {170, 170}, {0, 40}));
    return root;
}

// The builders are local to this file, so these two registrations are the way in to them; the
// string is the resource path each one is filed under.
TemplateRegistrar regClock("Events/Event_Bruvane_3", &BuildStationClockEvent);
TemplateRegistrar regPaper("Events/Bruvane_Newspaper", &BuildNewspaperEvent);

}  // namespace

}  // namespace kavrin::scenes
