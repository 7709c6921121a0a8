/*
 * Builds a modal box under the given root and hands its parts to a ResumeOffer component. The
 * buttons and keys decide nothing themselves: each forwards to a method of that component, which
 * holds the menu, the panel, the message text and the three buttons. The message starts empty and
 * the panel hidden.
 */
#include "scenes/frontend/ResumePanel.h"

#include "frontend/Menu.h"
#include "game/ResumeOffer.h"
#include "scenes/Builder.h"
#include "scenes/OrientationLayout.h"
#include "scenes/frontend/FrontLook.h"

namespace kavrin::scenes {

void BuildResumePanel(engine::GameObject* root, engine::Ref<Menu> menu) {
    engine::GameObject* holder = MakeRect(root, "ResumeOffer")->gameObject();
    auto* offer = holder->AddComponent<ResumeOffer>();
    // The callbacks below capture this reference and test it, so a press after the component is
    // gone does nothing.
    engine::Ref<ResumeOffer> ref(offer);
    offer->menu = menu;

    // The dim backdrop takes every press: the players answer first.
    engine::Image* dim = MakePanel(holder, "Panel", Place::Fill(), look::kDim);
    engine::GameObject* panel = dim->gameObject();
    offer->panel = panel;
    engine::Image* box = MakePanel(panel, "Box", Place::Center({920, 640}), look::kEmber);
    OrientationLayout::On(panel)->WideScale(box->rectTransform(), 1.3f);
    engine::GameObject* b = box->gameObject();
    MakePanel(b, "Edge", Place::Top(10), look::kAmber)->raycastTarget = false;
    offer->messageText = MakeText(b, "Message", "", 58, Place{{0, 0}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, -280}},
                                  look::kCream);

    ButtonLook yes;
    yes.background = look::kAmber;
    yes.labelColor = look::kNight;
    yes.fontSize = 46;
    ButtonLook no;
    no.background = look::kEmberLight;
    no.labelColor = look::kCream;
    no.fontSize = 46;
    offer->resumeButton = MakeButton(b, "Resume", "Resume", [ref] { if (ref) ref->OnResume(); },
                                     Place::Anchored({1, 0}, {390, 130}, {-50, 50}), yes);
    offer->newGameButton = MakeButton(b, "NewGame", "New game", [ref] { if (ref) ref->OnNewGame(); },
                                      Place::Anchored({0, 0}, {390, 130}, {50, 50}), no);
    // Shares the bottom row with the other two and overlaps both: in the 920-wide box it spans 265
    // to 655, against 50 to 440 and 480 to 870.
    offer->closeButton = MakeButton(b, "Close", "OK", [ref] { if (ref) ref->OnClose(); },
                                    Place::Anchored({0.5f, 0}, {390, 130}, {0, 50}), yes);
    // Enter presses the main button, which keeps the game; Escape never
    // throws a saved game away either.
    engine::KeyScope* keys = AddKeys(panel, nullptr, nullptr);
    keys->onSubmit = [ref] { if (ref) ref->OnSubmit(); };
    keys->onCancel = [ref] { if (ref) ref->OnCancel(); };
    // Only the panel is switched off, with its key scope; the holder carrying the component stays
    // active.
    panel->SetActive(false);
}

}  // namespace kavrin::scenes
