// Captions on the real game screen: the words a code's or an event's sound
// names show in the band above every panel while it plays, in the players'
// language, and go after it; the settings switch them off.
#include <string>

#include "engine/core/Prefs.h"
#include "engine/ui/Toggle.h"
#include "frontend/Settings.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "game_screen_fixture.h"
#include "media/CaptionOverlay.h"

namespace screentest {
namespace {

using kavrin::CaptionOverlay;

std::string Replaced(std::string s, const std::string& what, const std::string& with) {
    const size_t at = s.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) s.replace(at, what.size(), with);
    return s;
}

class CaptionTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The door's sound, a Sound code and a Sound event, each with words.
        adventureJson = Replaced(adventureJson, R"("soundName": "bruvane_door",)",
                                 R"("soundName": "bruvane_door", "caption": "caption_door",)");
        adventureJson = Replaced(adventureJson, R"({"number": 2222, "type": "Sound"})",
                                 R"({"number": 2222, "type": "Sound", "caption": "caption_radio"})");
        adventureJson = Replaced(adventureJson, R"("events": [)",
                                 R"("events": [{"number": 1, "type": "Sound", "time": 30, "message": "event_1", "caption": "caption_chimes"},)");
        WriteAdventureTable(Replaced(ReadAdventureTable(), R"("title": "Bruv",)",
                                     R"("title": "Bruv", "caption_door": "A heavy door creaks open.",
                                        "caption_radio": "A slow tune through the static.", "event_1": "bruvane_chimes",
                                        "caption_chimes": "Four strokes of a low bell.",)"));
    }
    CaptionOverlay* captions() const { return CaptionOverlay::instance(); }
};

TEST_F(CaptionTest, AStorySoundsWordsShowWhileItPlaysAndGoAfterIt) {
    ASSERT_TRUE(StartGame());
    ASSERT_NE(captions(), nullptr) << "no caption band on the game screen";
    EXPECT_FALSE(captions()->shown());
    TypeCode("1300");
    Step();
    EXPECT_TRUE(captions()->shown());
    EXPECT_EQ(captions()->shownText(), "A heavy door creaks open.");
    RunFor(2.5f);  // the door's sound lasts a little over three seconds
    EXPECT_TRUE(captions()->shown());
    RunFor(1.5f);
    EXPECT_FALSE(captions()->shown()) << "the words stay after the sound";

    // A Sound code's sound (its name is the code's text) and a timed Sound event.
    card()->OnQuit();
    TypeCode("2222");
    Step();
    EXPECT_EQ(captions()->shownText(), "A slow tune through the static.");
    ASSERT_TRUE(RunUntil([this] { return !captions()->shown(); }, 12));
    ASSERT_TRUE(RunUntil([this] { return ChoiceShown(); }, 5)) << "no offer to hear it again";
    Answer(1);  // not again
    ASSERT_TRUE(RunUntil([this] { return captions()->shown(); }, 40)) << "the event's sound brought no words";
    EXPECT_EQ(captions()->shownText(), "Four strokes of a low bell.");
}

TEST_F(CaptionTest, TheSettingsSwitchThemOff) {
    ASSERT_TRUE(StartGame());
    kavrin::Settings* s = adv->settings();
    ASSERT_TRUE(s && s->toggleCaptions);
    EXPECT_TRUE(s->toggleCaptions->isOn()) << "captions are on unless switched off";
    s->OnButtonSettings();
    Step();
    Click(s->toggleCaptions.get());
    EXPECT_EQ(engine::Prefs::GetInt("captions", 1), 0);
    s->OnCloseSettings();
    TypeCode("1300");
    Step();
    EXPECT_FALSE(captions()->shown());
}

}  // namespace
}  // namespace screentest
