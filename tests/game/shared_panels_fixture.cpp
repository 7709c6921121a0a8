/*
 * Writes a small adventure and its two string tables into the content folder before a test body
 * runs, then drives the game screen opened on them. SetUp has to come before StartGame, which
 * opens the adventure under the same name, "Panels". Answer and CloseAlert work on the dialogs of
 * the game held in adv, so a game must be open and the dialog on show. They check this with ASSERT
 * macros, which on failure leave the helper but not the test that called it.
 */
#include "shared_panels_fixture.h"

#include "engine/ui/Button.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"

namespace panelstest {
namespace {

// Every hint shape, a reminder chain, every event type and the score rules.
const char* kAdventure = R"({
  "ID": "Panels", "number": 8, "useCode": true, "hiddenObjectMode": "UserDefined",
  "maxTime": 3600, "totalTime": 3600, "penaltyTime": 2, "wrongCodePenaltyTime": 3,
  "scoreOvertime": true, "scoreHints": [3, 6],
  "codes": [
    {"number": 6600, "type": "Extra", "extraNumber": 10},
    {"number": 1400, "type": "Code", "objectNumber": 1},
    {"number": 9, "type": "End", "extraNumber": 2},
    {"number": 4242, "type": "End"}
  ],
  "hints": [
    {"number": 11},
    {"number": 21, "hasMoreHint": true, "hasSolution": true}, {"number": 21},
    {"number": 22, "hasSolution": true},
    {"number": 23, "hasSolution": true},
    {"number": 24, "hasMoreHint": true}, {"number": 24},
    {"number": 30, "objectNumber": 1},
    {"number": 31, "objectNumber": 2},
    {"number": 111, "hasMoreHint": true, "hasSolution": true}, {"number": 111}
  ],
  "answers": [
    {"hintNumber": 21, "cards": "22,23"},
    {"hintNumber": 22, "cards": "6"},
    {"hintNumber": 23, "code": "2468", "cards": "25"},
    {"hintNumber": 111, "cards": "1"}
  ],
  "hiddenObjects": [
    {"number": 1, "hintName": "o1", "time": 120, "nextObject": true},
    {"number": 2, "hintName": "o2", "time": 0}
  ],
  "events": [
    {"number": 1, "type": "Normal", "time": 0, "nextEvent": 2, "message": "event_1", "cardsToTake": "30"},
    {"number": 2, "type": "Sound", "time": 60, "nextEvent": 3, "message": "event_2"},
    {"number": 3, "type": "Resource", "nextEvent": -1},
    {"number": 4, "type": "Resource", "nextEvent": -1, "resourceName": "Bruvane_Newspaper"},
    {"number": 9, "type": "End", "time": 30, "extraNumber": 3, "message": "event_9", "cardsToTake": "99"}
  ]
})";

// Holds the texts that belong to no single card, code or event; those that do are in
// kAdventureTable. A {0} marks the slot for a value such as a card number or a folder.
const char* kGlobalTable = R"({"language": "English", "localizations": {
  "yes": "Yes", "no": "No", "quit_game": "Leave the game?",
  "hint_number": "Hint for card {0}", "show_more_hint": "Show the second hint?", "show_solution": "Show the answer?",
  "take_card": "Take this card", "take_cards": "Take these cards",
  "hidden_object": "Something is hidden!", "nothing_to_report": "Nothing to report.",
  "score_minute": "min", "score": "Score",
  "share_saved": "The picture is in your {0} folder.", "share_failed": "The picture could not be saved.",
  "share_sent": "The picture was shared.", "share_downloaded": "The picture was downloaded as {0}."
}})";

// The keys carry the numbers used in kAdventure, so a number changed there must change here too.
// Card 21 has both hint flags and so three texts: hint_21_first, hint_21 and answer_hint_21. Card
// 22 has a solution but no answer_hint_22, as its answer lists cards alone; events 3 and 4 have
// neither message nor text.
const char* kAdventureTable = R"({"language": "English", "localizations": {
  "title": "Panels",
  "code_6600": "Ten more minutes.", "code_1400": "A drawer opens.", "code_9": "Too late.", "code_4242": "You made it!",
  "hint_11": "Look under the lamp.",
  "hint_21_first": "The clock matters.", "hint_21": "Count the chimes.", "answer_hint_21": "Open the clock.",
  "hint_22": "Only an answer here.",
  "hint_23": "Think of the dial.", "answer_hint_23": "Type the dial code.", "answer_hint_23_code": "2468",
  "hint_24_first": "First of two.", "hint_24": "Second of two.",
  "hint_30": "The drawer.", "hint_31": "The shelf.",
  "hint_111_first": "Look at the map.", "hint_111": "The river.", "answer_hint_111": "Take card 1.",
  "hiddenObject_1": "Look closely at card 12.", "hiddenObject_2": "Card 40 hides a number.",
  "event_1": "The bell rings.", "event_2": "bruvane_radio", "event_9": "The last train leaves in three minutes."
}})";

}  // namespace

void PanelsTest::SetUp() {
    GameTest::SetUp();
    gametest::WriteFile(content / "GameData/Panels/Panels.json", kAdventure);
    gametest::WriteFile(content / "GameData/Locale/English/locale.json", kGlobalTable);
    gametest::WriteFile(content / "GameData/Panels/Locale/English/locale.json", kAdventureTable);
}

// The name has to stay equal to the folder and file written in SetUp and to the ID inside the
// JSON.
kavrin::Adventure* PanelsTest::StartGame(bool play) { return OpenGame("Panels", play); }

void PanelsTest::Answer(int choice) {
    ASSERT_TRUE(ChoiceShown());
    auto buttons = adv->choiceDialog()->GetComponentsInChildren<engine::Button>();
    // Two buttons cover choices 0 and 1, the values a caller may pass; the index below gets no
    // other check.
    ASSERT_GE(buttons.size(), 2u);
    Click(buttons[choice]);
    Step(2);
}

// An empty result can mean no game, no alert dialog or an alert without text, so a test that
// expects "" should also check what is shown.
std::string PanelsTest::AlertMessage() const { return adv && adv->alertDialog() ? adv->alertDialog()->message() : ""; }

void PanelsTest::CloseAlert() {
    ASSERT_TRUE(AlertShown());
    adv->alertDialog()->OnQuit();
    Step();
}

// Null counts as not shown, so a test can pass a panel that may not exist.
bool PanelsTest::Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

}  // namespace panelstest
