/*
 * Shows one card's help level by level and can send the level on screen to the table's second
 * screen. Show picks the level buttons the card needs and opens the first level; a press on a
 * deeper level goes through coConfirm, which waits for the players' answer before the second hint
 * or the answer appears. Every level starts with BeginLevel, which clears what the previous one
 * left, and then sets its own message. The object states set on the way, such as a shown code
 * title, are also what OnButtonTable reads to build the table's copy.
 */
#include "game/HintScreen.h"

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/ChoiceDialog.h"
#include "game/GameText.h"
#include "media/SoundBank.h"
#include "game/TableFeed.h"
#include "localization/LocaleGlobals.h"
#include "toolkit/Shown.h"

namespace kavrin {

using Nolvarine::SetShown;


namespace {

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}
void SetButtonLabel(const engine::Ref<engine::Button>& b, const std::string& label) {
    if (!b) return;
    if (auto* t = b->GetComponentInChildren<engine::Text>(true)) t->text = label;
}
void Place(const engine::Ref<engine::RectTransform>& rt, engine::Vector2 pos) {
    if (rt) rt->anchoredPosition = pos;
}

}  // namespace

void HintScreen::FindReferences() {
    // The lookups run once, on the first Show or button press; later calls keep the references
    // found then.
    if (_found) return;
    _found = true;
    _adventure = Adventure::Of(*this);
    if (hintButtons[0]) {
        if (auto* parent = hintButtons[0]->gameObject()->parentObject())
            _grid = parent->GetComponentInParent<engine::GridLayoutGroup>();
    }
    if (takeText) _takeTrans = takeText->rectTransform();
    if (codeTitle) _codeTrans = codeTitle->rectTransform();
    if (messageText) _messageTrans = messageText->rectTransform();
}

void HintScreen::Show(HintCfg* hint) {
    if (!hint) return;
    SoundBank::Play("xilo");
    gameObject()->SetActive(true);
    FindReferences();

    _hint = hint;
    SetShown(codeTitle, false);
    SetShown(takeText, false);
    if (numberText) numberText->text = Format(Tr("hint_number"), {std::to_string(hint->number)});

    // The Dutch edition of adventure 7 prints card 111 with a single hint
    // level; the record keeps the change for the rest of the game.
    Adventure* adv = _adventure.get();
    if (adv && adv->cfg && adv->cfg->number == 7 && hint->number == 111 &&
        Nolvarine::LocaleGlobals::locale() == "Dutch")
        hint->hasMoreHint = false;

    // Opens the level first and adjusts the buttons afterwards, because BeginLevel sets all three
    // buttons' interactable state without knowing which levels this card has.
    ShowFirstLevel();

    if (hint->hasMoreHint || hint->hasSolution) {
        SetShown(hintText, true);
        SetInteractable(hintButtons[0], false);
        if (hint->hasMoreHint && hint->hasSolution) {
            SetShown(hintButtons[1], true);
            SetButtonLabel(hintButtons[1], "2");
            SetInteractable(hintButtons[1], true);
            SetShown(hintButtons[2], true);
            SetButtonLabel(hintButtons[2], "3");
            SetInteractable(hintButtons[2], true);
            SetShown(solutionText, true);
            SetSpacing(hintSpacing3Buttons);
        } else if (hint->hasMoreHint) {
            SetShown(hintButtons[1], true);
            SetInteractable(hintButtons[1], true);
            SetButtonLabel(hintButtons[1], "2");
            SetShown(hintButtons[2], false);
            SetShown(solutionText, false);
            SetSpacing(hintSpacing2Buttons);
        } else {
            SetShown(hintButtons[1], false);
            SetShown(hintButtons[2], true);
            SetInteractable(hintButtons[2], true);
            // With no second hint the answer is labelled "2" for the players, but it stays button
            // index 2: it still opens the answer and is recorded as level 3.
            SetButtonLabel(hintButtons[2], "2");
            SetShown(solutionText, true);
            SetSpacing(hintSpacing2Buttons);
        }
    } else {
        // The level buttons sit under this caption: a single-level hint shows none.
        SetShown(hintText, false);
    }

    // A card can itself be the find of a hidden object; 0 means it has none.
    if (hint->objectNumber != 0 && adv) adv->HiddenObjectFound(hint->objectNumber);
}

void HintScreen::SetSpacing(float x) {
    if (_grid) _grid->spacing = {x, 0};
}

void HintScreen::BeginLevel(bool first, bool second, bool answer) {
    SetShown(codeTitle, false);
    SetShown(takeText, false);
    for (auto& b : takeButtons) SetShown(b, false);
    // The level on screen gets false, so its own button cannot be pressed again while the other
    // levels stay open to the players.
    SetInteractable(hintButtons[0], first);
    SetInteractable(hintButtons[1], second);
    SetInteractable(hintButtons[2], answer);
    // A deeper level is a new choice: the table keeps what it was given
    // until the players send this one too.
    _onTable = false;
    RefreshTableButton();
}

void HintScreen::RefreshTableButton() {
    if (!tableButton) return;
    TableFeed* table = TableFeed::Installed();
    // Checked anew at each level and after each press, so the button follows whether a table
    // screen is running at that moment.
    const bool on = table && table->Status().running;
    SetShown(tableButton, on);
    SetButtonLabel(tableButton, Tr(_onTable ? "hint_off_table" : "hint_show_on_table"));
}

void HintScreen::OnButtonTable() {
    TableFeed* table = TableFeed::Installed();
    if (!table) return;
    SoundBank::Play("click");
    _onTable = !_onTable;
    if (!_onTable) {
        // A null hint takes the text off the table.
        table->Hint(nullptr);
    } else {
        // Code and cards are told apart by whether their captions are visible: BeginLevel hides
        // both and the answer shows one of them, so a hint level sends neither. The take buttons
        // sit in the same test, and of those only the ones switched on for this answer are sent.
        auto shown = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
        TableHint h;
        if (numberText) h.title = numberText->text;
        if (messageText && messageText->enabled()) h.text = messageText->text;
        if (shown(codeTitle.get()) && codeText && codeText->enabled()) h.code = codeText->text;
        if (shown(takeText.get()))
            for (auto& b : takeButtons)
                if (b && b->gameObject()->activeSelf())
                    if (auto* t = b->GetComponentInChildren<engine::Text>(true)) h.take.push_back(t->text);
        table->Hint(&h);
    }
    RefreshTableButton();
}

// Disabling returns early and leaves the old text in place, which is why OnButtonTable checks
// enabled() before it reads the message.
void HintScreen::SetMessage(bool enabled, const std::string& text, float height) {
    if (!messageText) return;
    messageText->SetEnabled(enabled);
    if (!enabled) return;
    messageText->text = text;
    if (_messageTrans) _messageTrans->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

void HintScreen::ShowFirstLevel() {
    if (!_hint) return;
    BeginLevel(false, true, true);
    SetMessage(true, _hint->GetMessage().value_or(""), messageTextLongHeight);
}

void HintScreen::ShowSecondLevel() {
    if (!_hint || !_adventure || !_adventure->cfg) return;
    // The second argument asks for the second hint of the same card number. _hint itself stays the
    // first-level record, so going back to level one still finds its text.
    HintCfg* second = _adventure->cfg->GetHint(_hint->number, true);
    if (!second) return;
    SoundBank::Play("xilo");
    _adventure->RecordHint(_hint->number, 2);
    BeginLevel(true, false, true);
    SetMessage(true, second->GetMessage().value_or(""), messageTextLongHeight);
}

void HintScreen::ShowAnswer() {
    if (!_hint || !_adventure || !_adventure->cfg) return;
    AnswerCfg* answer = _adventure->cfg->GetAnswerForHint(_hint->number);
    if (!answer) return;
    SoundBank::Play("xilo");
    _adventure->RecordHint(_hint->number, 3);
    BeginLevel(true, true, false);
    std::string text = answer->GetMessage().value_or("");
    bool hasText = !text.empty();
    // Cards need room below the message, so it gets the short height; an answer without cards uses
    // the long one.
    SetMessage(hasText, text, answer->cards.empty() ? messageTextLongHeight : messageTextShortHeight);
    // A code wins over cards: the answer shows one or the other.
    if (!answer->code.empty()) {
        SetShown(takeText, false);
        SetShown(codeTitle, true);
        if (codeText) {
            codeText->SetEnabled(true);
            codeText->text = answer->GetCode().value_or("");
        }
        // Position 1 leaves room for the message above, position 0 is for an answer without a
        // text. The cards below follow the same rule.
        Place(_codeTrans, codePositions[hasText ? 1 : 0]);
    } else if (!answer->cards.empty()) {
        SetShown(codeTitle, false);
        SetShown(takeText, true);
        SetUpTakeButtons(answer->cards);
        Place(_takeTrans, takePositions[hasText ? 1 : 0]);
    }
}

void HintScreen::SetUpTakeButtons(const std::string& cards) {
    std::vector<std::string> entries = SplitCards(cards);
    if (takeText) takeText->text = Tr(entries.size() >= 2 ? "take_cards" : "take_card");
    // The Russian edition of adventure 3 renumbered that card.
    Adventure* adv = _adventure.get();
    if (adv && adv->cfg && adv->cfg->number == 3 && !entries.empty() && entries[0] == "6" &&
        Nolvarine::LocaleGlobals::locale() == "Russian")
        entries[0] = std::string(1, '3');
    // Goes over every button, not just the entries: with two cards and four buttons the last two
    // are hidden. Entries beyond the buttons are not shown, only logged.
    for (size_t i = 0; i < takeButtons.size(); ++i) {
        bool used = i < entries.size();
        SetShown(takeButtons[i], used);
        if (used) SetButtonLabel(takeButtons[i], entries[i]);
    }
    if (entries.size() > takeButtons.size())
        engine::Log::Warning("hint answer lists more cards than the screen has buttons: " + cards);
}

void HintScreen::OnButtonHint(int index) {
    FindReferences();
    if (index == 0) {
        SoundBank::Play("xilo");
        // Going back to the first level reveals nothing new, so it needs no confirmation.
        ShowFirstLevel();
        return;
    }
    if (index == 1 || index == 2) StartCoroutine(coConfirm(index));
}

engine::Sequence HintScreen::coConfirm(int level) {
    ChoiceDialog* dialog = _adventure ? _adventure->choiceDialog() : nullptr;
    if (!dialog) {
        engine::Log::Warning("hint screen: no choice dialog to confirm with");
        co_return;
    }
    // The dialog's choice is read only after the wait has ended; before that it would not be the
    // answer to this question.
    engine::Coroutine wait = dialog->ShowDialog(Tr(level == 1 ? "show_more_hint" : "show_solution"), true);
    co_yield wait;
    if (dialog->choice() != 0) co_return;  // "no" keeps the level on screen
    if (level == 1)
        ShowSecondLevel();
    else
        ShowAnswer();
}

void HintScreen::OnQuit() { gameObject()->SetActive(false); }

}  // namespace kavrin
