// The hint screen (three levels of help for one card) and the list of asked hints.
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "scenes/adventure/GamePanels.h"
#include "scenes/adventure/HintFit.h"
#include "scenes/adventure/GameScreen.h"
#include "scenes/adventure/PanelStyle.h"
#include "scenes/OrientationLayout.h"

namespace kavrin::scenes {

using namespace style;

// Builds the whole hint screen under parent and returns it switched off. The HintScreen component
// sits on the root and is handed a reference to each piece it works with, so a piece made here
// without being stored in hs is out of its reach. The button actions capture hs as a plain
// pointer, which holds because the buttons are descendants of the object that carries it.
engine::GameObject* BuildHintScreen(engine::GameObject* parent) {
    engine::Image* bg = MakePanel(parent, "HintScreen", Place::Fill(), kBackdrop);
    GameObject* root = bg->gameObject();
    auto* hs = root->AddComponent<HintScreen>();
    engine::Text* clock = MakeHeaderCountdown(root, Place::Anchored({1, 1}, {260, 90}, {-36, -50}));

    MakeImage(root, "Icon", "Icons/hint", Place::Anchored({0.5f, 1}, {150, 150}, {0, -50}), kAccent)->raycastTarget = false;
    hs->numberText = MakeText(root, "Number", "", 76, Place::Anchored({0.5f, 1}, {980, 110}, {0, -210}), kAccent);
    // The box is as tall as the longest hint needs. HintFit takes the smaller of this height and
    // the height of the words, so a short hint does not hold the answer down.
    hs->messageText = MakeText(root, "Message", "", 50, Place::Anchored({0.5f, 1}, {940, hs->messageTextLongHeight}, {0, -340}),
                               kText, engine::TextAnchor::UpperCenter);

    // The answer's cards and code: headings with their content as children,
    // so moving a heading moves what it introduces.
    hs->takeText = MakeCaption(root, "Take", "take_cards", "Take", 48, Place::Anchored({0.5f, 1}, {940, 80}, {0, -360}), kAccent);
    // Two places for the heading: -360 is the one it is built at, -840 lies below a full message
    // box. The code's heading has the same pair with its own lower place, and HintFit may still
    // pull the lower ones up.
    hs->takePositions = {engine::Vector2{0, -360}, engine::Vector2{0, -840}};
    // Four cards take 4 x 190 + 3 x 24 = 832 of the 860 units, so they fit in one row. The grid
    // starts 100 below the top of the heading and is 290 tall; HintFit::takeHeight is that same
    // 100 + 290, so change them together.
    auto* takeGrid = MakeGrid(hs->takeText->gameObject(), "Cards", {190, 266}, {24, 24}, 4,
                              Place::Anchored({0.5f, 1}, {860, 290}, {0, -100}));
    takeGrid->childAlignment = engine::TextAnchor::UpperCenter;
    // Flexible: the grid centres the cards actually shown, not four columns.
    takeGrid->constraint = engine::GridLayoutGroup::Constraint::Flexible;
    ButtonLook card = Look(56);
    card.sprite = "Cards/card_take";
    card.labelColor = {0.15f, 0.10f, 0.06f, 1};
    // The cards get no press action and "0" as a first label. They are stored in index order, and
    // the wide font below is set through the same list.
    for (int i = 0; i < 4; ++i) {
        auto* b = MakeButton(takeGrid->gameObject(), "Card" + std::to_string(i), "0", nullptr, Place::Center({190, 266}), card);
        hs->takeButtons.push_back(b);
    }
    hs->codeTitle = MakeCaption(root, "CodeTitle", "ui_code", "Code", 48, Place::Anchored({0.5f, 1}, {940, 80}, {0, -360}), kAccent);
    hs->codePositions = {engine::Vector2{0, -360}, engine::Vector2{0, -1040}};
    // Child of the heading, hung from its bottom edge, so it follows wherever HintFit puts the
    // heading.
    hs->codeText = MakeText(hs->codeTitle->gameObject(), "Code", "", 110, Place::Anchored({0.5f, 0}, {700, 150}, {0, -160}), kText);
    MakeImage(hs->codeTitle->gameObject(), "CodeIcon", "Icons/code", Place::Anchored({0.5f, 0.5f}, {70, 70}, {-140, 0}), kAccent)
        ->raycastTarget = false;

    // Level buttons under their caption: hiding the caption hides them.
    hs->hintText = MakeCaption(root, "Levels", "ui_hint", "Hints", 44, Place::Anchored({0.5f, 0}, {940, 70}, {0, 470}), kDim);
    // Three buttons of 220 stay in one row of 940 as long as the spacing is at most 140: 3 x 220 +
    // 2 x 140 = 940. A larger hintSpacing3Buttons would wrap the third button.
    auto* grid = MakeGrid(hs->hintText->gameObject(), "LevelButtons", {220, 200}, {hs->hintSpacing3Buttons, 0}, 3,
                          Place::Anchored({0.5f, 0}, {940, 200}, {0, -220}));
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    grid->constraint = engine::GridLayoutGroup::Constraint::Flexible;
    for (int i = 0; i < 3; ++i) {
        // The label counts from 1 but OnButtonHint and hintButtons count from 0: the button that
        // reads "3" calls OnButtonHint(2). The index is captured by value, since i is gone when
        // the press comes.
        auto* b = MakeButton(grid->gameObject(), "Level" + std::to_string(i + 1), std::to_string(i + 1),
                             [hs, i] { hs->OnButtonHint(i); }, Place::Center({220, 200}), Look(72));
        hs->hintButtons[i] = b;
    }
    // The answer's button says so inside itself: its number moves up over the word.
    if (engine::Text* digit = ButtonLabel(hs->hintButtons[2])) Apply(digit->rectTransform(), Place{{0, 0.32f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    hs->solutionText = MakeCaption(hs->hintButtons[2]->gameObject(), "Solution", "ui_solution", "Answer", 34,
                                   Place::Anchored({0.5f, 0}, {200, 60}, {0, 10}), kText);
    // Best fit lets a longer translation shrink from 34 to 28 instead of leaving the button's 200
    // units.
    hs->solutionText->resizeTextForBestFit = true;
    hs->solutionText->resizeTextMinSize = 28;
    hs->solutionText->resizeTextMaxSize = 34;

    engine::Button* close =
        MakeIconButton(root, "Close", "Icons/back", [hs] { hs->OnQuit(); }, Place::Anchored({0.5f, 0}, {150, 150}, {0, 60}));
    // Beside the way back, out of the level buttons' reach.
    hs->tableButton = MakeButton(root, "ShowOnTable", "Show on the table", [hs] { hs->OnButtonTable(); },
                                 Place::Anchored({0, 0}, {330, 130}, {40, 70}), Look(34));
    if (engine::Text* label = ButtonLabel(hs->tableButton.get())) {
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = 26;
        label->resizeTextMaxSize = 34;
    }
    // Starts hidden, whatever hint is shown first; HintScreen holds the reference needed to bring
    // it up.
    hs->tableButton->gameObject()->SetActive(false);
    // The last argument is the button Escape stands for; the back button fills both places here.
    AddKeys(root, close, close);
    // With words 60 high, HintFit counts 70 and a gap of 60 from the message's top at -340, which
    // gives -470. Cards waiting at -840 move up to -470, and a code at -1040 moves to -470 - 390 -
    // 60 = -920. A heading already above the cursor stays where it is.
    auto* fit = root->AddComponent<HintFit>();
    fit->message = hs->messageText;
    fit->take = hs->takeText;
    fit->code = hs->codeTitle;

    // Wide: the words take most of the width, and every text grows to be read
    // across a table (58 units is 24 pixels on a 1280x800 screen).
    OrientationLayout* wide = OrientationLayout::On(root);
    wide->WideFont(clock, 60);
    // The scale enlarges the buttons together with their digits and spacing, so the digits need no
    // wide font of their own.
    wide->WideScale(dynamic_cast<engine::RectTransform*>(grid->transform()), 1.15f);
    wide->Wide(hs->messageText->rectTransform(),
               Place::Anchored({0.5f, 1}, {1900, hs->messageTextLongHeight}, {0, -340}));
    wide->Wide(hs->numberText->rectTransform(), Place::Anchored({0.5f, 1}, {1900, 110}, {0, -210}));
    wide->WideFont(hs->messageText.get(), 66);
    wide->WideFont(hs->numberText.get(), 90);
    for (engine::Text* t : {hs->takeText.get(), hs->codeTitle.get(), hs->hintText.get()}) wide->WideFont(t, 62);
    wide->Wide(hs->takeText->rectTransform(), Place::Anchored({0.5f, 1}, {1900, 80}, {0, -360}));
    wide->Wide(hs->codeTitle->rectTransform(), Place::Anchored({0.5f, 1}, {1900, 80}, {0, -360}));
    // The heading grows from 70 to 84 units for its larger font. It stands on its bottom edge and
    // the level buttons hang from that edge, so the growth goes upwards and the buttons stay put.
    wide->Wide(hs->hintText->rectTransform(), Place::Anchored({0.5f, 0}, {940, 84}, {0, 470}));
    for (engine::Button* b : hs->takeButtons) wide->WideFont(ButtonLabel(b), 64);
    // This text uses best fit, so its range has to grow along with its size: 28 to 34 becomes 40
    // to 58.
    wide->WideFont(hs->solutionText.get(), 58, 40, 58);
    wide->Wide(hs->solutionText->rectTransform(), Place::Anchored({0.5f, 0}, {200, 66}, {0, 6}));
    root->SetActive(false);
    return root;
}

// Builds the list of asked hints the same way: a HintList on the root, references to its slots,
// and the root returned switched off.
engine::GameObject* BuildHintList(engine::GameObject* parent) {
    engine::Image* bg = MakePanel(parent, "HintList", Place::Fill(), kBackdrop);
    GameObject* root = bg->gameObject();
    auto* list = root->AddComponent<HintList>();
    engine::Text* listClock = MakeHeaderCountdown(root, Place::Anchored({1, 1}, {260, 90}, {-36, -50}));

    MakeImage(root, "Icon", "Icons/hint_list", Place::Anchored({0.5f, 1}, {150, 150}, {0, -60}), kAccent)->raycastTarget = false;
    MakeCaption(root, "Title", "ui_hint_list", "Hints asked", 64, Place::Anchored({0.5f, 1}, {980, 100}, {0, -230}), kAccent);
    // The size is exact: 3 x 280 + 2 x 40 = 920 across and 2 x 280 + 40 = 600 down. More slots or
    // larger cells need a larger grid.
    auto* grid = MakeGrid(root, "Slots", {280, 280}, {40, 40}, 3, Place::Center({920, 600}, {0, 60}));
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    for (int i = 0; i < 6; ++i) {
        auto* b = MakeButton(grid->gameObject(), "Slot" + std::to_string(i), "?", nullptr, Place::Center({280, 280}), Look(90));
        // A reminder's slot says where it hides, in words: those break where
        // the string table breaks them ("Hidden on\ncard 12"), never between
        // a card and its number, and shrink until their longest line fits.
        if (engine::Text* t = ButtonLabel(b)) {
            t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
            t->resizeTextForBestFit = true;
            t->resizeTextMinSize = 32;
            t->resizeTextMaxSize = 90;
        }
        // Button and label are stored as a pair, in slot order.
        list->buttons.push_back({b, ButtonLabel(b)});
    }
    engine::Button* close = MakeIconButton(root, "Close", "Icons/back", [list] { list->OnQuit(); },
                                           Place::Anchored({0.5f, 0}, {150, 150}, {0, 60}));
    AddKeys(root, close, close);
    OrientationLayout::On(root)->WideScale(dynamic_cast<engine::RectTransform*>(grid->transform()), 1.2f);
    OrientationLayout::On(root)->WideFont(listClock, 60);
    root->SetActive(false);
    return root;
}

}  // namespace kavrin::scenes
