/*
 * Puts a small made-up adventure on disk and plays it the way a player would. SetUp writes the two
 * string tables, and StartGame writes the adventure and opens it, so a test can change
 * adventureJson or the adventure's table between the two. StartGame leaves the running game in
 * adv, which the other helpers work on. Typing and answering need that game open, while the
 * readers at the end give null or an empty text without one.
 */
#include "game_screen_fixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/ChoiceDialog.h"
#include "game/CodeScreen.h"
#include "game/NumberInput.h"

namespace screentest {

// One code of every kind, a Dial with and without its second version,
// cards with every discard picture, a story sound with music.
const char* const kAdventureJson = R"({
  "ID": "Bruv", "number": 8, "useCode": true, "hiddenObjectMode": "UserDefined",
  "musicFilename": "bruvane_theme",
  "maxTime": 3600, "totalTime": 3000, "penaltyTime": 2, "wrongCodePenaltyTime": 3,
  "codes": [
    {"number": 1000, "type": "Error"},
    {"number": 12, "type": "Code", "cardsToTake": "21,22"},
    {"number": 13, "type": "Code", "cardsToTake": "5"},
    {"number": 1111, "type": "Code", "extraNumber": 1},
    {"number": 3333, "type": "Flag"},
    {"number": 4444, "type": "NFlag"},
    {"number": 5500, "type": "Reset", "extraNumber": 45},
    {"number": 6600, "type": "extra", "extraNumber": 5},
    {"number": 2468, "type": "Dial"},
    {"number": 2468, "type": "Code", "cardsToDiscard": "12,B35,R7,J3,V9"},
    {"number": 2469, "type": "Dial"},
    {"number": 8800, "type": "Penal", "extraNumber": 2},
    {"number": 8810, "type": 8, "extraNumber": -1},
    {"number": 9900, "type": "Early"},
    {"number": 2222, "type": "Sound"},
    {"number": 1300, "type": "Code", "soundName": "bruvane_door", "musicName": "bruvane_chase"},
    {"number": 1105, "type": "Event", "eventNumber": 5},
    {"number": 7567, "type": "Code"}, {"number": 75671, "type": "Code"}, {"number": 75672, "type": "Code"},
    {"number": 8471, "type": "Code"}, {"number": 5049, "type": "Code"}, {"number": 50491, "type": "Code"},
    {"number": 9, "type": "End", "extraNumber": 2},
    {"number": 7777, "type": "End", "extraNumber": 4}
  ],
  "hints": [{"number": 7}, {"number": 21}],
  "machines": [{"number": 14}],
  "events": [{"number": 9, "type": "End", "extraNumber": 3, "message": "event_9"}]
})";

namespace {

// Strings common to the game. {0} is filled in at run time: asking for hint 8 shows "No hint for
// card 8." The tests compare whole messages, so a change of wording here must be made in them too.
const char* kGlobalTable = R"({"language": "English", "localizations": {
  "yes": "Yes", "no": "No", "quit_game": "Leave the game?", "ok": "OK",
  "minute_lost": "You lose one minute.", "minutes_lost": "You lose {0} minutes.",
  "countdown_reached_zero": "Time is up!", "need_4_digits": "Type four digits.",
  "number_empty": "Type a number.", "hint_not_found": "No hint for card {0}.",
  "machine_not_found": "No machine {0}.", "special_machine": "That machine is special.",
  "dont_touch": "Do not touch.", "code_wrong": "Wrong code.", "score": "Score",
  "replay_sound": "Play it again?", "take_card": "Take this card", "take_cards": "Take these cards",
  "hint_number": "Hint for card {0}", "hidden_object": "Something is hidden!",
  "nothing_to_report": "Nothing to report.", "score_minute": "min"
}})";

// Keys carry the code's number, with a suffix where a code has a second version: code_2468_dial is
// the question and code_2468 the answer. Gaps matter as well: 707, 802 and 3873 have no plain
// text, and the Talmor test expects an empty card for them. The "title" key must stay, because the
// locked machine test inserts its own entry in front of it.
const char* kAdventureTable = R"({"language": "English", "localizations": {
  "title": "Bruv", "code_1000": "Nothing happens.", "code_12": "The door opens.", "code_13": "A key.",
  "code_1111": "A lamp lights up.", "code_3333": "The flag code.", "code_4444": "The other flag code.",
  "code_5500": "The clock restarts.", "code_6600": "Five more minutes.", "code_2468_dial": "Answer the guard.",
  "code_2468": "The guard lets you pass.", "code_2469_dial": "A lonely dial.", "code_8800": "A trap!",
  "code_8810": "Another trap!", "code_9900_early": "Too early.", "code_2222": "bruvane_radio",
  "code_1300": "Footsteps.", "code_1105": "An event.", "code_7567": "Plain.", "code_75671": "Russian.",
  "code_75672": "Overtime.", "code_8471": "Today!", "code_5049": "Plain 5049.", "code_50491": "Dutch 5049.",
  "code_9": "Too late.", "code_7777": "You made it!", "code_error": "Not yet!", "code_403_early": "Too soon.", "code_707_early": "Wait for it.",
  "code_202": "Two-oh-two.", "code_303": "Three-oh-three.", "code_403": "Four-oh-three.", "code_604": "Six-oh-four.",
  "hint_7": "Look at the seven.", "hint_21": "Look at the clock.", "event_9": "The last train.",
  "bruvane_dialog_1_question": "Who guards the gate?", "bruvane_dialog_1_left": "The owl", "bruvane_dialog_1_right": "The fox",
  "bruvane_dialog_2_question": "When?", "bruvane_dialog_2_left": "At dawn", "bruvane_dialog_2_right": "At dusk",
  "bruvane_dialog_3_question": "How many?", "bruvane_dialog_3_left": "Two", "bruvane_dialog_3_right": "Three"
}})";

}  // namespace

void ScreenTest::SetUp() {
    GameTest::SetUp();
    gametest::WriteFile(content / "GameData/Locale/English/locale.json", kGlobalTable);
    gametest::WriteFile(content / "GameData/Bruv/Locale/English/locale.json", kAdventureTable);
}

// Writes the adventure anew on each call, so an edit of adventureJson counts from the next start.
// Tests wrap the call in ASSERT_TRUE to stop at once if no game came up.
kavrin::Adventure* ScreenTest::StartGame(bool play) {
    gametest::WriteFile(content / "GameData/Bruv/Bruv.json", adventureJson);
    OpenGame("Bruv", play);
    // Whatever was heard while the game opened is dropped, so a test meets only what its own steps
    // cause.
    ClearHeard();
    return adv;
}

// Gives the built-in text, not the file's present content, so a test that rewrites the table in a
// loop starts each round from the same base.
std::string ScreenTest::ReadAdventureTable() const { return kAdventureTable; }

void ScreenTest::WriteAdventureTable(const std::string& text) const {
    gametest::WriteFile(content / "GameData/Bruv/Locale/English/locale.json", text);
}

void ScreenTest::TypeCode(const std::string& digits) { Type(adv->ui.buttonCode.get(), digits); }

// 0 presses Choice1 and any other value presses Choice2.
void ScreenTest::Answer(int choice) {
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(ChoiceShown());
    auto* d = adv->choiceDialog();
    engine::Button* b = nullptr;
    for (auto* btn : d->GetComponentsInChildren<engine::Button>())
        if (btn->gameObject()->name == (choice == 0 ? "Choice1" : "Choice2")) b = btn;
    Click(b);
    Step(2);
}

kavrin::CodeScreen* ScreenTest::card() const { return adv ? adv->codeScreen() : nullptr; }
kavrin::NumberInput* ScreenTest::keypad() const { return adv ? adv->ui.numberInput.get() : nullptr; }
// An empty result can mean no game, no timer text or a blank one.
std::string ScreenTest::TimerText() const { return adv && adv->ui.timerText ? adv->ui.timerText->text : ""; }

}  // namespace screentest
