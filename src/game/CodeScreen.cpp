/*
 * Fills and shows the result card for a typed code, a wrong number, a machine's result or an
 * event. Each way in activates the object and runs Init, which blanks the card, before enabling
 * the parts its case needs; filling anything earlier would be undone. ShowCodeOnce decides by the
 * code's type, then hands sounds, music and cards to ApplyTail. Questions, story sounds and the
 * victory run on as sequences after the call has returned, and a question's sequence comes back
 * through ShowCode with its outcome. The buttons close the card through OnQuit, which also opens
 * the victory screen once an end code is set.
 */
#include "game/CodeScreen.h"

#include <cstdio>
#include <cstdlib>

#include "content/AdventureCfg.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/BruvaneDialog.h"
#include "game/ChoiceDialog.h"
#include "game/GameText.h"
#include "game/SoundAlert.h"
#include "game/TableFeed.h"
#include "media/SoundBank.h"
#include "toolkit/Shown.h"

namespace kavrin {

using Nolvarine::SetShown;

namespace {

constexpr const char* kDialTemplate = "Adventures/Bruvane/BruvaneDialog";
// A Dial code leads to its second version, which could itself be a Dial:
// the chain is followed this far at most.
constexpr int kMaxSecondVersions = 4;

void EnableIf(engine::Behaviour* b, bool on) {
    if (b) b->SetEnabled(on);
}

engine::Text* LabelOf(engine::Button* b) { return b ? b->GetComponentInChildren<engine::Text>(true) : nullptr; }

// Short numbers are padded on the left, so 42 becomes "0042". The buffer has room for any int with
// its sign, so the only cut is the one below.
std::string FourDigits(int number) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d", number);
    std::string s = buf;
    // A variant such as 75671 is shown as the number the players typed.
    if (s.size() >= 5) s.resize(4);
    return s;
}

// A code's kind by its name in the content files ("Code", "Penal", "End").
std::string TypeName(CodeType type) {
    for (const EnumMember& m : DescribeEnum(type).members)
        if (m.value == static_cast<long long>(type)) return m.name;
    // A value that no member describes gives an empty type name.
    return {};
}

}  // namespace

// Looked up on first use and then kept. While the reference is empty each call tries again, and
// the result can still be null, so callers test it.
Adventure* CodeScreen::adventure() {
    if (!_adventure) _adventure = Adventure::Of(*this);
    return _adventure.get();
}

// Runs for every card, but the listeners are added only the first time: added again, one press
// would call OnQuit several times.
void CodeScreen::Init() {
    if (!_initialised) {
        _initialised = true;
        adventure();
        _endCode = nullptr;
        engine::Ref<CodeScreen> self(this);
        // The listeners hold a reference that is tested at each press, not a bare this.
        auto close = [self] { if (self) self->OnQuit(); };
        for (auto& b : takeButtons)
            if (b) b->onClick.AddListener(close);
        for (auto& b : discardButtons)
            if (b) b->onClick.AddListener(close);
        if (scoreButton) scoreButton->onClick.AddListener(close);
    }
    EnableIf(messageText, false);
    EnableIf(endText, false);
    EnableIf(errorImage, false);
    EnableIf(extraImage, false);
    EnableIf(penaltyImage, false);
    SetShown(takeText, false);
    SetShown(discardText, false);
    // ShowCards leaves the buttons alone when a card list is empty, so the ones of the card before
    // must be hidden here.
    for (auto& b : takeButtons) SetShown(b, false);
    for (auto& b : discardButtons) SetShown(b, false);
    SetShown(scoreButton, false);
    // End codes and message cards switch the number off; the next card needs it back.
    EnableIf(numberText, true);
}

void CodeScreen::ShowCode(CodeCfg* code) { ShowCodeOnce(code, 0); }

void CodeScreen::ShowCodeOnce(CodeCfg* code, int depth) {
    if (!code) return;
    Adventure* a = adventure();
    gameObject()->SetActive(true);
    Init();

    // Read before the code is marked below. Afterwards a first showing would look like a repeat,
    // and Reset, Extra and Dial would skip their effect.
    const bool used = code->Used();
    // Talmor's substitute penalties and early versions stand for the typed
    // number only this once; the real code stays untaken.
    const bool talmor = a && a->cfg && a->cfg->ID == "Talmor";
    if (!(talmor && (code->type == CodeType::Penal || code->type == CodeType::Early))) code->SetUsed(true);

    // A Sound code has no card: its message is the name of the sound coSound plays, so the frame
    // is hidden and no text is filled in.
    if (frame) frame->SetActive(code->type != CodeType::Sound);
    if (numberText) numberText->text = FourDigits(code->number);
    EnableIf(extraImage, code->type == CodeType::Extra);
    if (code->type != CodeType::Sound) {
        engine::Text* t = (code->type == CodeType::End && endText) ? endText.get() : messageText.get();
        if (t) {
            t->SetEnabled(true);
            // A code without a message clears the text, so that the previous card's words do not
            // stay.
            t->text = code->GetMessage().value_or("");
        }
    }
    // The mark outlives the card, since Init does not clear it. It is set before the switch, so a
    // Flag or NFlag code that itself carries 1 is already judged by it.
    if (code->extraNumber == 1) _flagCode = 1;
    if (code->objectNumber != 0 && a) a->SetNextHiddenObject(code->objectNumber);
    // The game's story: what the code did, with what it cost and handed out.
    auto record = [this, a, code](const char* result, int minutes, bool cards) {
        if (!a || _reshowing) return;
        TimelineEntry e;
        e.kind = TimelineEntry::Kind::Code;
        e.number = code->number;
        e.type = TypeName(code->type);
        e.result = result;
        e.minutes = minutes;
        if (cards) {
            e.take = code->cardsToTake;
            e.discard = code->cardsToDiscard;
        }
        a->Record(e);
    };

    // Defaults for the cases that break and reach the common ending. A case that returns has done
    // its own recording and ending, or passed the code on.
    bool chime = true;
    bool cards = true;
    const char* result = "right";
    switch (code->type) {
    case CodeType::Error:  // a door that leads nowhere: no penalty, nothing gained
        result = "nowhere";
        EnableIf(errorImage, true);
        SoundBank::Play("beep");
        chime = false;
        break;
    case CodeType::Sound:
        record("right", 0, false);
        StartCoroutine(coSound(code).Named("CodeScreen.coSound"));
        return;
    case CodeType::Flag:
        // Flag and NFlag are opposites: with the mark set a Flag code counts as wrong, without it
        // an NFlag code does. WrongCode runs Init again, which wipes what was filled in above.
        if (_flagCode == 1) {
            WrongCode(std::to_string(code->number));
            return;
        }
        result = "nowhere";
        EnableIf(errorImage, true);
        break;
    case CodeType::NFlag:
        if (_flagCode != 1) {
            WrongCode(std::to_string(code->number));
            return;
        }
        break;
    case CodeType::Reset:
        // Typing the code again shows its card but leaves the clock alone; the same holds for the
        // minutes of an Extra code.
        if (!used && a) a->RestartCountdown(code->extraNumber);
        break;
    case CodeType::Extra:
        if (!used && a) a->AddCountdownMinutes(code->extraNumber);
        break;
    case CodeType::Dial:
        // The first time asks the question. Afterwards a right answer leads to the second version
        // and a wrong one shows the penalty picture without taking minutes; the question is not
        // asked again.
        if (!used) {
            StartCoroutine(coDialog(code).Named("CodeScreen.coDialog"));
        } else if (code->Validated()) {
            CodeCfg* second = a && a->cfg ? a->cfg->GetCode(code->number, true) : nullptr;
            // A Dial code without a second entry would lead back to itself
            // for ever; it then reads as an ordinary code.
            if (second && second != code && depth < kMaxSecondVersions) {
                // Depths 0 to 3 may go on, so at most four second versions follow the typed code.
                // The return keeps this code's record, sounds and cards from being added to those
                // of the second.
                ShowCodeOnce(second, depth + 1);
                return;
            }
        } else {
            EnableIf(penaltyImage, true);
        }
        break;
    case CodeType::Penal: {
        // A trap with a sound of its own gets it from ApplyTail instead of the beep.
        if (code->soundName.empty()) SoundBank::Play("beep");
        EnableIf(penaltyImage, true);
        // In the adventure numbered 90 a trap costs only the first time; in the others it costs at
        // each typing.
        const bool costs = a && !(a->cfg->number == 90 && used);
        if (costs) a->CodePenalty(3, code->extraNumber, true);
        // An extraNumber of -1 stands for the adventure's usual penalty: with a usual penalty of
        // 5, -1 is recorded as 5, while 2 is recorded as 2. A trap that costs nothing is recorded
        // as 0.
        record("trap", costs ? (code->extraNumber == -1 ? a->cfg->wrongCodePenaltyTime : code->extraNumber) : 0, false);
        ApplyTail(code, false, false);
        return;
    }
    case CodeType::Early:
        SoundBank::Play("beep");
        record("early", 0, false);
        ApplyTail(code, false, false);
        return;
    case CodeType::End:
        record("right", 0, false);
        EnableIf(numberText, false);
        // An End card has the discard caption announce the score button.
        if (discardText) {
            SetShown(discardText, true);
            discardText->text = Tr("score");
        }
        SetShown(scoreButton, true);
        // Must be set before the sequence starts, as coVictory takes its code from here.
        _victoryCode = code;
        StartCoroutine(coVictory().Named("CodeScreen.coVictory"));
        break;
    default:  // Code, Event, Resource / Plan
        break;
    }
    // An End code was recorded in its own case; a second record would list it twice.
    if (code->type != CodeType::End) record(result, 0, cards);
    ApplyTail(code, chime, cards);
    TellTable();
}

// Reads the card's own texts and buttons, not the code, so it must come after they are filled in.
void CodeScreen::TellTable() {
    TableFeed* table = TableFeed::Installed();
    // A question being asked (its card is hidden behind the dialog) is not
    // shown on the table; its answer's card will be.
    if (!table || (frame && !frame->activeSelf())) return;
    // Init disables the texts without emptying them, so an old text can still be there; only what
    // really shows is passed on.
    auto on = [](const engine::Behaviour* b) { return b && b->enabled() && b->gameObject()->activeInHierarchy(); };
    TableCard card;
    if (on(numberText.get())) card.number = numberText->text;
    if (on(endText.get()))
        card.text = endText->text;
    else if (on(messageText.get()))
        card.text = messageText->text;
    for (auto& b : takeButtons)
        if (b && b->gameObject()->activeSelf())
            if (auto* label = LabelOf(b.get())) card.take.push_back(label->text);
    for (auto& b : discardButtons)
        if (b && b->gameObject()->activeSelf())
            if (auto* label = LabelOf(b.get())) card.discard.push_back(label->text);
    card.wrong = on(penaltyImage.get()) || on(errorImage.get());
    table->Card(card);
}

// The ending shared by the code types. A case that has beeped passes no chime, and traps and early
// codes hand out no cards.
void CodeScreen::ApplyTail(CodeCfg* code, bool chime, bool cards) {
    Adventure* a = adventure();
    if (a && !code->musicName.empty()) a->PlayMusic(code->musicName, MusicType::Loop);
    // With a music of its own, the sound comes first and the new music after it.
    if (a && !code->soundName.empty()) a->PlaySound(code->soundName, !code->musicName.empty(), code->caption);
    if (chime && code->soundName.empty()) SoundBank::Play("chime");
    if (cards) ShowCards(code->cardsToTake, code->cardsToDiscard);
}

void CodeScreen::ShowCards(const std::string& take, const std::string& discard) {
    if (!take.empty()) {
        SetShown(takeText, true);
        SetupTakeButtons(take);
    }
    if (!discard.empty()) {
        SetShown(discardText, true);
        SetupDiscardButtons(discard);
    }
}

void CodeScreen::SetupTakeButtons(const std::string& cards) {
    const auto entries = SplitCards(cards);  // never empty here
    if (takeText) takeText->text = Tr(entries.size() >= 2 ? "take_cards" : "take_card");
    // Walks over all buttons, so surplus ones are hidden; entries beyond the last button are not
    // shown.
    for (size_t i = 0; i < takeButtons.size(); ++i) {
        const bool shown = i < entries.size();
        SetShown(takeButtons[i], shown);
        if (shown)
            if (auto* label = LabelOf(takeButtons[i])) label->text = entries[i];
    }
}

void CodeScreen::SetupDiscardButtons(const std::string& cards) {
    const auto entries = SplitCards(cards);  // never empty here
    for (size_t i = 0; i < discardButtons.size(); ++i) {
        const bool shown = i < entries.size();
        SetShown(discardButtons[i], shown);
        if (!shown || !discardButtons[i]) continue;
        const std::string& e = entries[i];
        size_t pic = 0;
        // A leading letter counts as a colour only with something after it: "B12" gets picture 1,
        // label "12" and band "B", while "12" gets picture 0, its whole text and an empty band.
        if (e.size() >= 2) {
            switch (e[0]) {
            case 'B': pic = 1; break;
            case 'R': pic = 2; break;
            case 'J': pic = 3; break;
            case 'V': pic = 4; break;
            default: break;
            }
        }
        if (pic < discardSprites.size())
            if (auto* img = discardButtons[i]->GetComponent<engine::Image>()) img->sprite = discardSprites[pic];
        if (auto* label = LabelOf(discardButtons[i])) label->text = pic == 0 ? e : e.substr(1);
        if (engine::Transform* band = discardButtons[i]->transform()->Find("Band"))
            if (auto* t = band->gameObject()->GetComponent<engine::Text>()) t->text = pic == 0 ? std::string() : e.substr(0, 1);
    }
}

// Plays the sound until the players no longer ask for a replay. The alert and the dialog are
// fetched again after each wait, not held across it.
engine::Sequence CodeScreen::coSound(CodeCfg* code) {
    Adventure* a = adventure();
    if (!a) co_return;
    const std::string soundName = code->GetMessage().value_or("");
    a->PauseMusic(true);
    while (true) {
        if (a->soundAlert()) a->soundAlert()->Show();
        engine::Coroutine sound = a->PlaySound(soundName, false, code->caption);
        co_yield sound;
        if (a->soundAlert()) a->soundAlert()->Hide();
        // With no dialog to ask with, the sound plays once.
        if (!a->choiceDialog()) break;
        engine::Coroutine answer = a->choiceDialog()->ShowDialog(Tr("replay_sound"), true);
        co_yield answer;
        // Index 0 is the first choice, a replay; any other answer ends the loop.
        if (a->choiceDialog()->choice() != 0) break;
    }
    // Matches the pause before the loop, so every way out of the loop has to pass here.
    a->PauseMusic(false);
    OnQuit();
}

engine::Sequence CodeScreen::coDialog(CodeCfg* code) {
    Adventure* a = adventure();
    if (frame) frame->SetActive(false);
    // Stays false when the template or its dialog is missing, which then counts as a wrong answer.
    bool success = false;
    engine::Template t = engine::Resources::LoadTemplate(kDialTemplate);
    engine::GameObject* go = engine::Instantiate(t, transform());
    if (!go) {
        engine::Log::Error(std::string("missing template ") + kDialTemplate);
    } else {
        go->transform()->localScale = {1, 1, 1};
        if (a) a->UpdateFonts(go);
        engine::Ref<BruvaneDialog> dialog = go->GetComponentInChildren<BruvaneDialog>(true);
        if (dialog) {
            engine::Coroutine wait = dialog->Show();
            co_yield wait;
            // The dialog may have gone during the wait, so the reference is tested again.
            if (dialog) success = dialog->Success();
        }
        engine::Object::Destroy(go);
    }
    // Has to come before ShowCode, which chooses the outcome by it. The code was marked used at
    // its first showing, so the question does not come up again.
    code->SetValidated(success);
    // Shown again with the answers' outcome: the code was typed once.
    _reshowing = true;
    ShowCode(code);
    _reshowing = false;
}

engine::Sequence CodeScreen::coVictory() {
    Adventure* a = adventure();
    // From here on, closing the card leads to the victory screen.
    _endCode = _victoryCode;
    if (a) a->setEndCode(_victoryCode);
    if (a && a->OnCreditsDelegate) {
        a->OnCreditsDelegate();
        // Hidden directly, since OnQuit would open the victory screen on top of what the delegate
        // started.
        gameObject()->SetActive(false);
        co_return;
    }
    // Without a credits delegate the card closes by itself after half a minute.
    co_yield engine::WaitForSeconds(30);
    OnQuit();
}

void CodeScreen::WrongCode(std::string numberStr) {
    Adventure* a = adventure();
    SoundBank::Play("beep");
    gameObject()->SetActive(true);
    Init();
    // An earlier Sound or Dial code may have left the frame hidden.
    if (frame) frame->SetActive(true);
    if (a) a->CodePenalty(3, -1);
    if (a) {
        TimelineEntry e;
        e.kind = TimelineEntry::Kind::Code;
        // The card shows the number as given, the record holds its value: "0042" is recorded as
        // 42.
        e.number = std::atoi(numberStr.c_str());
        e.result = "wrong";
        e.minutes = a->cfg->wrongCodePenaltyTime;
        a->Record(e);
    }
    if (numberText) numberText->text = numberStr;
    if (messageText) {
        messageText->SetEnabled(true);
        std::string text = Tr("code_wrong");
        // The loss is told only under the normal countdown. The text gives scaled minutes, whereas
        // the record above keeps the unscaled ones.
        if (a && a->timerMode() == TimerMode::Normal) text += "\n" + MinutesLostText(a->ScaledMinutes(a->cfg->wrongCodePenaltyTime));
        messageText->text = text;
    }
    EnableIf(penaltyImage, true);
    TellTable();
}

void CodeScreen::ShowMessageCard(const std::string& message, const std::string& take, const std::string& discard) {
    gameObject()->SetActive(true);
    Init();
    if (frame) frame->SetActive(true);
    EnableIf(numberText, false);
    if (messageText) {
        messageText->SetEnabled(true);
        messageText->text = message;
    }
    ShowCards(take, discard);
    TellTable();
}

void CodeScreen::ShowMachineResult(MachineCfg* machine) {
    if (!machine) return;
    ShowMessageCard(machine->GetMessage().value_or(""), machine->cardsToTake, machine->cardsToDiscard);
}

void CodeScreen::ShowEvent(EventCfg* evt) {
    if (!evt) return;
    ShowMessageCard(evt->GetMessage().value_or(""), evt->cardsToTake, evt->cardsToDiscard);
    if (Adventure* a = adventure(); a && !evt->soundName.empty()) a->PlaySound(evt->soundName, true, evt->caption);
}

// Only reads the event and plays nothing, so it can be repeated without effect on the game.
void CodeScreen::ShowEventAgain(const EventCfg* evt) {
    if (evt) ShowMessageCard(evt->GetMessage().value_or(""), evt->cardsToTake, evt->cardsToDiscard);
}

void CodeScreen::OnQuit() {
    Adventure* a = adventure();
    if (_endCode && a) a->ShowVictoryScreen();
    // For an event's card this is also the signal EventScreen::Update watches for: it closes the
    // event once this object is inactive.
    gameObject()->SetActive(false);
}

}  // namespace kavrin
