// The question dialog that guards Bruvane's Dial code.
#include "engine/ui/KeyScope.h"
#include "game/BruvaneDialog.h"
#include "game/GameLabel.h"
#include "scenes/Builder.h"
#include "scenes/Registry.h"
#include "scenes/adventure/CardFit.h"
#include "scenes/adventure/GameScreen.h"

namespace kavrin::scenes {
namespace {

using namespace game_look;

ButtonLook AnswerLook(engine::Color bg) {
    ButtonLook l;
    l.background = bg;
    l.labelColor = kText;
    l.fontSize = 48;
    return l;
}

engine::GameObject* BuildBruvaneDialog(engine::Transform* parent) {
    engine::GameObject* p = parent ? parent->gameObject() : nullptr;
    engine::Image* back = MakePanel(p, "BruvaneDialog", Place::Center({980, 1200}), kCard);
    engine::GameObject* go = back->gameObject();
    MakePanel(go, "Edge", Place::Top(10), kAccent)->raycastTarget = false;
    auto* d = go->AddComponent<BruvaneDialog>();
    engine::Ref<BruvaneDialog> dr(d);
    d->answers = {0, 1, 1};
    d->messageText = MakeText(go, "Question", "", 56, Place::Anchored({0.5f, 1}, {880, 700}, {0, -60}), kText);
    d->messageText->resizeTextForBestFit = true;
    d->messageText->resizeTextMinSize = 30;
    d->messageText->resizeTextMaxSize = 56;
    engine::Button* left = MakeButton(go, "Left", "", [dr] { if (dr) dr->OnChoice(0); },
                                      Place::Anchored({0.5f, 0}, {440, 220}, {-235, 60}), AnswerLook(kButtonStrong));
    engine::Button* right = MakeButton(go, "Right", "", [dr] { if (dr) dr->OnChoice(1); },
                                       Place::Anchored({0.5f, 0}, {440, 220}, {235, 60}), AnswerLook(kButtonStrong));
    d->choice1Text = MakeText(left->gameObject(), "Text", "", 46, Place::Fill(12), kText);
    d->choice2Text = MakeText(right->gameObject(), "Text", "", 46, Place::Fill(12), kText);
    // As tall as its question: the answers keep their place along the bottom.
    auto* fit = go->AddComponent<CardFit>();
    fit->card = back->rectTransform();
    fit->parts = {CardFit::Part{d->messageText->rectTransform(), 0, 700, 0}};
    fit->top = 70;
    fit->bottom = 60 + 220 + 50;
    fit->minHeight = 600;
    // A quiz has no answer that loses nothing: Enter and Escape do not answer
    // (nor close the card behind); the arrows or Tab pick an answer, Enter
    // gives it.
    AddKeys(go, nullptr, nullptr)->onKey = [l = engine::Ref<engine::Button>(left), r = engine::Ref<engine::Button>(right)](
                                               engine::KeyCode k) {
        if (k == engine::KeyCode::LeftArrow || k == engine::KeyCode::RightArrow) {
            engine::KeyScope::SetFocus(k == engine::KeyCode::LeftArrow ? l.get() : r.get());
            return true;
        }
        return false;
    };
    return go;
}

TemplateRegistrar bruvane("Adventures/Bruvane/BruvaneDialog", &BuildBruvaneDialog);

}  // namespace
}  // namespace kavrin::scenes
