// Lookups and message keys of the adventure records.
#include <gtest/gtest.h>

#include "content/AdventureCfg.h"
#include "content/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/json/JsonReader.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"

using namespace kavrin;

namespace {

// The parse check is not fatal: a mistyped document is reported as a failure and binding is still
// attempted. A null root would leave the record at its defaults.
AdventureCfg Load(const std::string& json) {
    AdventureCfg a;
    auto doc = engine::ParseJson(json);
    EXPECT_TRUE(doc.ok());
    NodeToObject(a, doc.root.get());
    return a;
}

// The second argument chooses between the first and the last entry with that number. Three entries
// share 1234, so returning the middle one, with extraNumber 2, would be noticed.
TEST(AdventureCfg, FirstAndLastEntriesOfANumber) {
    auto a = Load(R"({"codes":[{"number":1234,"extraNumber":1},{"number":1234,"extraNumber":2},
                                 {"number":1234,"extraNumber":3},{"number":55}],
                      "hints":[{"number":8,"hasMoreHint":true},{"number":8}]})");
    EXPECT_EQ(a.GetCode(1234, false)->extraNumber, 1);
    EXPECT_EQ(a.GetCode(1234, true)->extraNumber, 3);
    EXPECT_EQ(a.GetCode(55, false), a.GetCode(55, true)) << "a single entry is both versions";
    EXPECT_EQ(a.GetCode(56), nullptr);
    EXPECT_TRUE(a.GetHint(8, false)->hasMoreHint);
    EXPECT_FALSE(a.GetHint(8, true)->hasMoreHint);
    // Without the second argument the first entry is returned, which is why the flag shows up in
    // codes[0].
    a.GetCode(1234)->SetUsed(true);
    EXPECT_TRUE((*a.codes)[0].Used()) << "lookups give the record itself";
}

// Most lists hold a repeated number whose entries differ in another field, so each expectation
// also pins down which duplicate wins: the earlier one.
TEST(AdventureCfg, LookupsByNumberAndName) {
    auto a = Load(R"({"events":[{"number":3,"time":30},{"number":1,"time":10},{"number":1,"time":11}],
                      "hiddenObjects":[{"number":2,"hintName":"o2"},{"number":2,"hintName":"O2b"}],
                      "answers":[{"hintNumber":14,"cards":"6,14"}], "machines":[{"number":39},{"number":39,"name":"x"}]})");
    EXPECT_EQ(a.GetFirstEvent()->time, 10) << "lowest number, earliest in the file";
    EXPECT_EQ(a.GetEvent(3)->time, 30);
    EXPECT_EQ(a.GetHiddenObject(2)->hintName, "o2");
    EXPECT_EQ(a.GetHiddenObject("O2b")->number, 2);
    EXPECT_EQ(a.GetHiddenObject("o2b"), nullptr) << "names compare case-sensitively";
    EXPECT_EQ(a.GetAnswerForHint(14)->cards, "6,14");
    EXPECT_TRUE(a.GetMachine(39)->name.empty());

    // Here events is present but empty while the other lists are absent; both situations must give
    // null instead of failing.
    AdventureCfg empty = Load(R"({"events":[]})");
    EXPECT_EQ(empty.GetFirstEvent(), nullptr);
    EXPECT_EQ(empty.GetCode(1), nullptr);
    EXPECT_EQ(empty.GetHiddenObject("o1"), nullptr);
    EXPECT_EQ(empty.GetAnswerForHint(1), nullptr);
    EXPECT_EQ(empty.GetMachine(1), nullptr);
}

// A key is a prefix and the number, sometimes with a suffix. For codes, Dial and Early add their
// lower-case type name, while End, Plan and the default type add nothing.
TEST(AdventureCfg, MessageKeys) {
    struct Case { const char* code; const char* key; };
    const Case codes[] = {
        {R"({"number":342})", "code_342"},
        {R"({"number":342,"type":"Dial"})", "code_342_dial"},
        {R"({"number":9000,"type":"Early"})", "code_9000_early"},
        {R"({"number":75671,"type":"End"})", "code_75671"},
        {R"({"number":1,"type":"Plan"})", "code_1"},
    };
    for (const Case& c : codes) {
        CodeCfg code;
        auto doc = engine::ParseJson(c.code);
        NodeToObject(code, doc.root.get());
        EXPECT_EQ(code.GetMessageID(), c.key) << c.code;
    }
    // Dial would normally add a suffix, so getting plain "special" shows that an override replaces
    // the whole key.
    CodeCfg dial;
    dial.type = CodeType::Dial;
    dial.SetMessageIDOverride("special");
    EXPECT_EQ(dial.GetMessageID(), "special");
    dial.SetMessageIDOverride(std::string());
    EXPECT_EQ(dial.GetMessageID(), "") << "an empty override still overrides";

    HintCfg hint;
    hint.number = 15;
    EXPECT_EQ(hint.GetMessageID(), "hint_15");
    // A hint with more to follow gets the "_first" suffix, which separates its text from that of
    // the final hint with the same number.
    hint.hasMoreHint = true;
    EXPECT_EQ(hint.GetMessageID(), "hint_15_first");
    EXPECT_EQ(AnswerCfg::MessageID(21), "answer_hint_21");
    EXPECT_EQ(AnswerCfg::CodeID(21), "answer_hint_21_code");
    EXPECT_EQ(HiddenObjectCfg::MessageID(3), "hiddenObject_3");

    // Machines and events have a key only once message is set. Without it a machine gives an empty
    // string, whereas an event gives no value at all.
    MachineCfg machine;
    machine.number = 92;
    EXPECT_EQ(machine.GetMessageID(), "");
    machine.message = "x";
    EXPECT_EQ(machine.GetMessageID(), "machine_92");
    EventCfg event;
    event.number = 5;
    EXPECT_FALSE(event.GetMessageID());
    event.message = "x";
    EXPECT_EQ(event.GetMessageID(), "event_5");
}

// The localization manager and the engine are process-wide, so both are cleared before the test
// and again at its end; otherwise texts loaded here could reach other tests.
TEST(AdventureCfg, GetMessageLooksTheKeyUp) {
    engine::Engine::Get().Reset();
    engine::Prefs::OpenInMemory();
    Nolvarine::LocalizationManager::Destroy();
    Nolvarine::LocaleGlobals::ResetCachedLocale();
    // The "event_" entry is a trap: its text would surface if an event without a message were
    // looked up under a key lacking its number.
    auto table = engine::ParseJson(R"({"language":"English","localizations":{
        "code_342":"Open the door {0}", "event_": "never", "hint_8_first":"Look up"}})");
    Nolvarine::LocalizationManager::instance().AddLocalizations(table.root.get());
    Nolvarine::LocaleGlobals::SetLocale("English");

    auto a = Load(R"({"codes":[{"number":342}], "hints":[{"number":8,"hasMoreHint":true}],
                      "events":[{"number":1}], "machines":[{"number":4}]})");
    EXPECT_EQ(a.GetCode(342)->GetMessage(), "Open the door {0}") << "no \"message\" member needed";
    EXPECT_EQ(a.GetHint(8)->GetMessage(), "Look up");
    EXPECT_EQ(a.GetEvent(1)->GetMessage(), "") << "an event without message has no text";
    EXPECT_EQ(a.GetMachine(4)->GetMessage(), std::nullopt);
    // The override is itself a key to look up, so the code now shows the text stored for the hint.
    a.GetCode(342)->SetMessageIDOverride("hint_8_first");
    EXPECT_EQ(a.GetCode(342)->GetMessage(), "Look up");
    Nolvarine::LocalizationManager::Destroy();
    engine::Engine::Get().Reset();
}

}  // namespace
