#pragma once
// The real game screen on the headless backend with a small adventure made
// for the hint, event and victory panels: its file, string tables and the
// scene's own panels, buttons pressed through the virtual input.
#include <string>

#include "support/GameFixture.h"

namespace panelstest {

class PanelsTest : public gametest::GameTest {
protected:
    PanelsTest() : GameTest("panels", std::nullopt, 1.0f / 60.0f) {}
    void SetUp() override;

    // Opens the game screen and waits for its start sequence; `play` presses play.
    kavrin::Adventure* StartGame(bool play = true);

    // Answers the choice dialog: 0 the first choice ("yes"), 1 the second.
    void Answer(int choice);
    // The alert's text, also while it is hidden.
    std::string AlertMessage() const;
    // Closes the alert the way its quit control does.
    void CloseAlert();

    // Active in the hierarchy (whether enabled or not).
    static bool Shown(const engine::Component* c);
    using GameTest::Shown;
};

}  // namespace panelstest
