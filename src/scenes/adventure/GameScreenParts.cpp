// The keypad, the result card and the dialogs of the game screen.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/CodeScreen.h"
#include "game/ErrorDialog.h"
#include "game/GameLabel.h"
#include "game/HeaderCountdown.h"
#include "game/NumberInput.h"
#include "scenes/Builder.h"
#include "scenes/adventure/CardFit.h"
#include "scenes/adventure/GameScreen.h"
#include "scenes/adventure/PauseLook.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes {

using namespace game_look;
using engine::Ref;

namespace {

// Sets the fields the buttons here share and leaves the rest at ButtonLook's defaults; a caller
// may change the copy further, as the card buttons do.
ButtonLook Look(engine::Color bg, int fontSize = 56) {
    ButtonLook l;
    l.background = bg;
    l.labelColor = kText;
    l.fontSize = fontSize;
    return l;
}

// The fallback goes into the text itself as well as the GameLabel, so the words are there from the
// start, before the label component has done anything with its key.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& key,
                    const std::string& fallback, int size, const Place& place, engine::Color color = kText,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    engine::Text* t = MakeText(parent, name, fallback, size, place, color, anchor);
    auto* l = t->gameObject()->AddComponent<GameLabel>();
    l->key = key;
    l->fallback = fallback;
    return t;
}

// Dialogs on a wide screen: larger, their words readable across a table.
constexpr float kWideDialog = 1.3f;

// A full-screen dim layer that takes every press, so nothing behind a
// dialog can be touched by mistake.
engine::GameObject* Modal(engine::GameObject* parent, const std::string& name, engine::Color dim = kBackdrop) {
    engine::Image* back = MakePanel(parent, name, Place::Fill(), dim);
    return back->gameObject();
}

// A button for which ButtonLabel finds no text is returned without a GameLabel; the key is then
// not used.
engine::Button* TextButton(engine::GameObject* parent, const std::string& name, const std::string& key,
                           const std::string& fallback, std::function<void()> onClick, const Place& place,
                           engine::Color bg = kButtonStrong) {
    engine::Button* b = MakeButton(parent, name, fallback, std::move(onClick), place, Look(bg, 52));
    if (engine::Text* t = ButtonLabel(b)) {
        auto* l = t->gameObject()->AddComponent<GameLabel>();
        l->key = key;
        l->fallback = fallback;
    }
    return b;
}

}  // namespace

// The caller gets the text back to adjust it, as the keypad does with the alignment. The text
// starts disabled and empty and is handed to the HeaderCountdown component on the same object.
engine::Text* MakeHeaderCountdown(engine::GameObject* parent, const Place& place, int fontSize, bool sayPaused) {
    engine::Text* t = MakeText(parent, "HeaderCountdown", "", fontSize, place, kText, engine::TextAnchor::MiddleRight);
    // In a monospaced font each digit has the same width, so the countdown does not shift sideways
    // as it runs.
    t->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    t->gameObject()->tag = "FixedFont";
    t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t->SetEnabled(false);
    t->gameObject()->AddComponent<HeaderCountdown>()->text = t;
    // Paused, the small countdown dims and, where there is room, says so under it.
    auto* pause = t->gameObject()->AddComponent<HeaderPause>();
    pause->dimmed = t->gameObject()->AddComponent<engine::CanvasGroup>();
    if (sayPaused) {
        Place under = place;
        // The word goes one height of the countdown lower: a place 80 high at y = -46 would put it
        // at -126. It gets a width of at least 300, since the countdown's own box may be too
        // narrow for it.
        under.position.y -= place.size.y;
        under.size = {std::max(place.size.x, 300.0f), 64};
        engine::Text* word = Label(parent, "HeaderPaused", "ui_paused", "Paused", 44, under, kAccent,
                                   engine::TextAnchor::MiddleRight);
        word->gameObject()->SetActive(false);
        pause->label = word;
    }
    return t;
}

// Builds the keypad whole and hands NumberInput the two texts it writes to, the mode and the
// digits. The keys hold no state: each calls OnNumber, OnClear, OnOk or OnQuit on that component.
engine::GameObject* BuildKeypad(engine::GameObject* parent) {
    engine::GameObject* root = Modal(parent, "NumberInput");
    auto* input = root->AddComponent<NumberInput>();
    // The callbacks capture this Ref rather than the raw pointer and test it before each call, so
    // a press that comes when the component is gone does nothing.
    Ref<NumberInput> in(input);

    engine::Image* card = MakePanel(root, "Keypad", Place::Center({940, 1340}, {0, -40}), kCard);
    engine::GameObject* c = card->gameObject();
    input->modeText = MakeText(c, "Mode", "Code", 60, Place::Anchored({0.5f, 1}, {700, 110}, {0, -30}), kAccent);
    // The countdown sits in the left corner, so the right alignment set by the helper is turned
    // round. It asks for no "Paused" line, which would run into the display just below.
    MakeHeaderCountdown(c, Place::Anchored({0, 1}, {200, 80}, {34, -46}), 50, false)->alignment = engine::TextAnchor::MiddleLeft;

    engine::Button* close = MakeButton(c, "Close", "", [in] { if (in) in->OnQuit(); },
                                       Place::Anchored({1, 1}, {130, 130}, {-20, -20}), Look(kKey));
    // The icon covers most of the button, so it must let presses through to the button beneath.
    MakeImage(close->gameObject(), "Icon", "Icons/back", Place::Fill(24), kText)->raycastTarget = false;
    AddTooltip(close, "ui_tip_back", "Back");

    engine::Image* display = MakePanel(c, "Display", Place::Anchored({0.5f, 1}, {820, 240}, {0, -160}),
                                       {0.05f, 0.035f, 0.025f, 1});
    input->text = MakeText(display->gameObject(), "Digits", "", 180, Place::Fill(), kText);
    input->text->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    input->text->gameObject()->tag = "FixedFont";

    // Big keys: the phone lies on the table and is typed on at arm's length.
    const float keyW = 250, keyH = 190, gap = 30;
    // Offset of the first row of keys from the top of the card; the rows below follow at steps of
    // 190 + 30 = 220.
    const float top = -440;
    auto keyPlace = [&](int row, int col) {
        // Column 1 is the middle one, so the columns lie at x = -280, 0 and 280. Digit 8 is in row
        // 2, column 1, which gives (0, -880); the fourth row, with clear, 0 and OK, comes at
        // -1100.
        return Place::Anchored({0.5f, 1}, {keyW, keyH}, {(col - 1) * (keyW + gap), top - row * (keyH + gap)});
    };
    for (int d = 1; d <= 9; ++d) {
        const int row = (d - 1) / 3, col = (d - 1) % 3;
        // The object names matter: the keyboard handler below passes on only the root and the key
        // code, so the right button has to be found by its name.
        MakeButton(c, "Key" + std::to_string(d), std::to_string(d), [in, d] { if (in) in->OnNumber(d); },
                   keyPlace(row, col), Look(kKey, 96));
    }
    engine::Button* clear = MakeButton(c, "Clear", "", [in] { if (in) in->OnClear(); }, keyPlace(3, 0), Look(kKey));
    MakeImage(clear->gameObject(), "Icon", "Icons/clear", Place::Center({110, 110}), kText)->raycastTarget = false;
    MakeButton(c, "Key0", "0", [in] { if (in) in->OnNumber(0); }, keyPlace(3, 1), Look(kKey, 96));
    engine::Button* ok = MakeButton(c, "Ok", "", [in] { if (in) in->OnOk(); }, keyPlace(3, 2), Look(kButtonStrong));
    MakeImage(ok->gameObject(), "Icon", "Icons/ok", Place::Center({110, 110}), kText)->raycastTarget = false;
    // These two keys show only an icon, so the tooltip carries their words.
    AddTooltip(clear, "ui_tip_clear", "Clear");
    AddTooltip(ok, "ok", "OK");
    // Digits, Backspace, Enter and Escape press the keys of the same name.
    AddKeys(root, ok, close)->onKey = [r = Ref<engine::GameObject>(root)](engine::KeyCode k) {
        return PressNamedKey(r.get(), k);
    };
    // Wide: the whole keypad larger, as the height allows.
    OrientationLayout::On(root)->WideScale(card->rectTransform(), 1.25f);

    root->SetActive(false);
    return root;
}

// Builds the controls for every kind of result at once, and CodeScreen receives pointers to them
// to fill in and show. The places given here are a starting point: CardFit gets the same controls
// as a list of parts to stack.
engine::GameObject* BuildCodeScreen(engine::GameObject* parent) {
    engine::GameObject* root = Modal(parent, "CodeScreen");
    auto* screen = root->AddComponent<CodeScreen>();
    Ref<CodeScreen> cs(screen);

    engine::Image* frameImg = MakePanel(root, "Frame", Place::Center({980, 1560}, {0, -20}), kCard);
    engine::GameObject* f = frameImg->gameObject();
    screen->frame = f;
    MakePanel(f, "Edge", Place::Top(10), kAccent)->raycastTarget = false;

    screen->numberText = MakeText(f, "Number", "0000", 170, Place::Anchored({0.5f, 1}, {700, 200}, {0, -40}), kAccent);
    screen->numberText->font = engine::Font::Load("Fonts/DejaVuSansMono-Bold");
    screen->numberText->gameObject()->tag = "FixedFont";

    // The three pictures share one place beside the number, so two shown together would cover each
    // other. The message and the end text share a place in the same way.
    const Place picture = Place::Anchored({0, 1}, {170, 170}, {40, -55});
    screen->errorImage = MakeImage(f, "ErrorImage", "Icons/quit", picture, kAlert);
    screen->penaltyImage = MakeImage(f, "PenaltyImage", "Icons/penalty", picture, kAlert);
    screen->extraImage = MakeImage(f, "ExtraImage", "Icons/timer_on", picture, {0.55f, 0.85f, 0.45f, 1});
    for (engine::Image* i : {screen->errorImage.get(), screen->penaltyImage.get(), screen->extraImage.get()})
        i->raycastTarget = false;

    const Place messagePlace = Place::Anchored({0.5f, 1}, {880, 600}, {0, -270});
    screen->messageText = MakeText(f, "Message", "", 54, messagePlace, kText, engine::TextAnchor::UpperCenter);
    screen->endText = MakeText(f, "EndText", "", 64, messagePlace, kAccent, engine::TextAnchor::MiddleCenter);
    for (engine::Text* t : {screen->messageText.get(), screen->endText.get()}) {
        // The largest size is the text's own font size, so long words shrink from 54 or 64 down to
        // 30 and short ones never grow beyond the design.
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 30;
        t->resizeTextMaxSize = t->fontSize;
    }

    // Six take and six discard cards fit a row each; the cards shown are centred.
    const float cardW = 140, cardH = 190;
    // Six cards of 140 with five gaps of 12 come to exactly 900, the width of the row. A wider
    // card or a seventh one would not fit without changing these numbers.
    auto cardRow = [&](const std::string& name, float y) {
        engine::RectTransform* row = MakeRect(f, name, Place::Anchored({0.5f, 0}, {900, cardH}, {0, y}));
        auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->spacing = 12;
        layout->childAlignment = engine::TextAnchor::MiddleCenter;
        return row->gameObject();
    };
    screen->takeText = Label(f, "TakeText", "take_cards", "Take", 46, Place::Anchored({0.5f, 0}, {880, 70}, {0, 640}), kAccent);
    // The cards are white, so the label colour is set to a dark one in place of the kText that
    // Look gives.
    ButtonLook cardLook = Look({1, 1, 1, 1}, 54);
    cardLook.labelColor = {0.12f, 0.08f, 0.05f, 1};
    cardLook.sprite = "Cards/card_take";
    engine::GameObject* takeRow = cardRow("TakeCards", 440);
    // No action is set here; CodeScreen gets the buttons in order from left to right, so a
    // button's index is its position in the row.
    for (int i = 0; i < 6; ++i)
        screen->takeButtons.push_back(
            MakeButton(takeRow, "Take" + std::to_string(i), "?", nullptr, Place::Center({cardW, cardH}), cardLook));
    screen->discardText = Label(f, "DiscardText", "ui_discard", "Discard:", 46,
                                Place::Anchored({0.5f, 0}, {880, 70}, {0, 360}), kAccent);
    // The look is shared by both rows, so the sprite may change only after the take cards are
    // made; any earlier and they would carry the discard picture.
    cardLook.sprite = "Cards/discard";
    engine::GameObject* discardRow = cardRow("DiscardCards", 160);
    for (int i = 0; i < 6; ++i) {
        engine::Button* b = MakeButton(discardRow, "Discard" + std::to_string(i), "?", nullptr, Place::Center({cardW, cardH}), cardLook);
        // The band's letter under the number, as the deck's backs carry it:
        // the colour alone would tell only some players.
        MakeText(b->gameObject(), "Band", "", 44, Place::Anchored({0.5f, 0}, {cardW - 24, 52}, {0, 10}), cardLook.labelColor);
        screen->discardButtons.push_back(b);
    }
    // The order is part of the contract: CodeScreen sees only positions in the list, with the back
    // that has no letter at 0, then B, R, J and V.
    for (const char* name : {"Cards/discard", "Cards/discard_B", "Cards/discard_R", "Cards/discard_J", "Cards/discard_V"})
        screen->discardSprites.push_back(engine::Sprite::Load(name));

    screen->scoreButton = TextButton(f, "ScoreButton", "ui_show_score", "See the score", nullptr,
                                     Place::Anchored({0.5f, 0}, {520, 130}, {0, 180}));
    // The card also closes without a card button (a wrong code, a plain text).
    engine::Button* close = TextButton(f, "Close", "ok", "OK", [cs] { if (cs) cs->OnQuit(); },
                                       Place::Anchored({0.5f, 0}, {360, 100}, {0, 42}), kButton);
    // Enter and Escape close the card, as its OK does.
    engine::KeyScope* keys = AddKeys(root, nullptr, nullptr);
    // The keys call OnQuit directly instead of pressing the OK button, so they also work on an end
    // card, where CardFit hides that button.
    keys->onSubmit = keys->onCancel = [cs] { if (cs) cs->OnQuit(); };

    // The card takes the height of what it shows.
    auto* fit = root->AddComponent<CardFit>();
    fit->card = frameImg->rectTransform();
    // Mind the order: the lambda takes height, gap, max, while Part is filled as height, max, gap.
    // The message's (0, 30, 900) therefore becomes height 0, max 900, gap 30.
    auto part = [](engine::Component* c, float h, float gap = 30, float max = 0) {
        return CardFit::Part{engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(c->transform())), h, max, gap};
    };
    // The parts are listed from top to bottom. The two long texts pass height 0 and a maximum of
    // 900, while the others give a fixed height and leave the maximum at 0. A control added to the
    // card needs an entry here too.
    fit->parts = {part(screen->numberText.get(), 200, 0),     part(screen->messageText.get(), 0, 30, 900),
                  part(screen->endText.get(), 0, 30, 900),     part(screen->takeText.get(), 70, 40),
                  part(takeRow->transform(), cardH, 10),       part(screen->discardText.get(), 70, 36),
                  part(discardRow->transform(), cardH, 10),    part(screen->scoreButton.get(), 130, 24),
                  part(close->transform(), 100, 40)};
    // The pictures are not parts of the stack but go with its first entry, so the number has to
    // stay at the head of the list.
    for (engine::Image* i : {screen->errorImage.get(), screen->penaltyImage.get(), screen->extraImage.get()})
        fit->besideFirst.emplace_back(i->rectTransform());
    // The end card's way on is its score button; a plain OK beside it would be a second way out.
    fit->hideWhenShown = screen->scoreButton->gameObject();
    fit->hiddenOne = close->gameObject();
    fit->wideTexts = {screen->messageText->rectTransform(), screen->endText->rectTransform(),
                      screen->takeText->rectTransform(), screen->discardText->rectTransform()};

    root->SetActive(false);
    return root;
}

// Builds the one-button dialog that shows either words or a sound picture; AlertDialog gets
// pointers to both, and the button calls its OnQuit.
engine::GameObject* BuildAlertDialog(engine::GameObject* parent) {
    engine::GameObject* root = Modal(parent, "AlertDialog");
    auto* alert = root->AddComponent<AlertDialog>();
    Ref<AlertDialog> a(alert);
    engine::Image* card = MakePanel(root, "Dialog", Place::Center({940, 820}), kCard);
    engine::GameObject* c = card->gameObject();
    MakePanel(c, "Edge", Place::Top(10), kAccent)->raycastTarget = false;
    alert->messageText = MakeText(c, "Message", "", 54, Place::Anchored({0.5f, 1}, {840, 560}, {0, -50}), kText);
    alert->messageText->resizeTextForBestFit = true;
    alert->messageText->resizeTextMinSize = 30;
    alert->messageText->resizeTextMaxSize = 54;
    alert->audioImage = MakeImage(c, "AudioImage", "Icons/music_on", Place::Center({260, 260}, {0, 90}), kAccent);
    // The picture lies over the middle of the message's area, so it starts disabled and leaves the
    // words uncovered.
    alert->audioImage->SetEnabled(false);
    engine::Button* ok = TextButton(c, "Ok", "ok", "OK", [a] { if (a) a->OnQuit(); },
                                    Place::Anchored({0.5f, 0}, {420, 140}, {0, 40}));
    // The same button is given for both keys: with a single answer, Enter and Escape have to mean
    // the same thing.
    AddKeys(root, ok, ok);
    // On a wide screen the card of 940 by 820 is shown at 1.3 times its size, about 1222 by 1066.
    OrientationLayout::On(root)->WideScale(card->rectTransform(), kWideDialog);
    root->SetActive(false);
    return root;
}

// Builds the two-answer dialog. An answer is reported by its index, 0 for the left button and 1
// for the right, so swapping the buttons' places must not swap the numbers.
engine::GameObject* BuildChoiceDialog(engine::GameObject* parent) {
    engine::GameObject* root = Modal(parent, "ChoiceDialog");
    auto* dialog = root->AddComponent<ChoiceDialog>();
    Ref<ChoiceDialog> d(dialog);
    engine::Image* card = MakePanel(root, "Dialog", Place::Center({940, 820}), kCard);
    engine::GameObject* c = card->gameObject();
    MakePanel(c, "Edge", Place::Top(10), kAccent)->raycastTarget = false;
    dialog->messageText = MakeText(c, "Message", "", 54, Place::Anchored({0.5f, 1}, {840, 560}, {0, -50}), kText);
    dialog->messageText->resizeTextForBestFit = true;
    dialog->messageText->resizeTextMinSize = 30;
    dialog->messageText->resizeTextMaxSize = 54;
    // The second answer is the one that loses nothing ("no": stay in the
    // game, see no more of a hint): it is drawn as the main one, since it is
    // the one Enter gives.
    engine::Button* b1 = MakeButton(c, "Choice1", "", [d] { if (d) d->OnChoice(0); },
                                    Place::Anchored({0.5f, 0}, {400, 140}, {-215, 40}), Look(kButton, 52));
    engine::Button* b2 = MakeButton(c, "Choice2", "", [d] { if (d) d->OnChoice(1); },
                                    Place::Anchored({0.5f, 0}, {400, 140}, {215, 40}), Look(kButtonStrong, 52));
    // The buttons are made with empty labels, and these texts inside them carry the answers, so
    // ChoiceDialog can set the words without searching the buttons.
    dialog->choice1Text = MakeText(b1->gameObject(), "Text", "", 52, Place::Fill(8), kText);
    dialog->choice2Text = MakeText(b2->gameObject(), "Text", "", 52, Place::Fill(8), kText);
    // Enter and Escape give the answer that loses nothing: the second one
    // ("no": stay in the game, see no more of a hint), or the only one shown.
    engine::KeyScope* keys = AddKeys(root, nullptr, nullptr);
    // Press tells by its result whether the button took the press, and the first button is tried
    // only when the second did not. One key stroke therefore never gives both answers.
    keys->onSubmit = keys->onCancel = [first = Ref<engine::Button>(b1), second = Ref<engine::Button>(b2)] {
        if (!engine::KeyScope::Press(second.get())) engine::KeyScope::Press(first.get());
    };
    OrientationLayout::On(root)->WideScale(card->rectTransform(), kWideDialog);
    root->SetActive(false);
    return root;
}

// The message here is a fixed label with its own key, so ErrorDialog is handed no text to fill in,
// unlike the other two dialogs.
engine::GameObject* BuildErrorDialog(engine::GameObject* parent) {
    engine::GameObject* root = Modal(parent, "ErrorDialog");
    auto* dialog = root->AddComponent<ErrorDialog>();
    Ref<ErrorDialog> d(dialog);
    engine::Image* card = MakePanel(root, "Dialog", Place::Center({940, 700}), kCard);
    Label(card->gameObject(), "Message", "ui_error", "Something went wrong.", 54,
          Place::Anchored({0.5f, 1}, {840, 420}, {0, -50}));
    engine::Button* ok = TextButton(card->gameObject(), "Ok", "ok", "OK", [d] { if (d) d->OnQuit(); },
                                    Place::Anchored({0.5f, 0}, {420, 140}, {0, 40}));
    // As in the alert, the only button serves both Enter and Escape.
    AddKeys(root, ok, ok);
    OrientationLayout::On(root)->WideScale(card->rectTransform(), kWideDialog);
    // Hidden only once everything is in place; whoever shows the dialog activates this root, which
    // brings back the dim layer and the card together.
    root->SetActive(false);
    return root;
}

}  // namespace kavrin::scenes
