#pragma once
// The real game screen on the headless backend with a small adventure that
// holds one code of every kind, string tables in English, and helpers to
// press its buttons, type on its keypad and ask what the players see and hear.
#include <string>

#include "support/GameFixture.h"

namespace kavrin {
class CodeScreen;
class NumberInput;
}  // namespace kavrin

namespace screentest {

extern const char* const kAdventureJson;

class ScreenTest : public gametest::GameTest {
protected:
    ScreenTest() : GameTest("screen", 7) {}
    void SetUp() override;

    // Writes `adventureJson` as the adventure "Bruv", opens the game screen,
    // waits for its start sequence and, with `play`, presses play.
    kavrin::Adventure* StartGame(bool play = true);

    void TypeCode(const std::string& digits);
    void Answer(int choice);  // the choice dialog's buttons

    // The adventure's English table, as the fixture writes it.
    std::string ReadAdventureTable() const;
    void WriteAdventureTable(const std::string& text) const;

    kavrin::CodeScreen* card() const;
    kavrin::NumberInput* keypad() const;
    std::string TimerText() const;

    std::string adventureJson = kAdventureJson;
};

}  // namespace screentest
