// The binding rules every content file follows, on the adventure records and
// on a small record that holds every other kind of field.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "content/AdventureCfg.h"
#include "content/Binder.h"
#include "content/KavrinCfg.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/json/JsonReader.h"

using namespace kavrin;

namespace {

// Returns the root alone, which the caller then owns. A parse failure is reported together with
// the JSON text but does not stop the test.
std::unique_ptr<engine::JsonNode> Doc(const std::string& json) {
    auto d = engine::ParseJson(json);
    EXPECT_TRUE(d.ok()) << json << ": " << (d.error ? d.error->ToString() : "");
    return std::move(d.root);
}

template <class T>
T Bind(const std::string& json) {
    // Value-declared without arguments, so members the document does not name keep the defaults
    // from their declarations. A ConversionError passes through to the caller and the partly
    // filled value is lost.
    T value;
    auto doc = Doc(json);
    NodeToObject(value, doc.get());
    return value;
}

// Each row binds one document to a fresh record and states both the expected result and how many
// log lines it may cause. The log count matters because a malformed value is replaced by 0 or
// false with one line, whereas an unknown member is ignored silently.
TEST(Binder, AdventureMembersTable) {
    struct Case {
        const char* json;
        std::function<bool(AdventureCfg&)> check;
        int logLines;
    };
    auto code0 = [](AdventureCfg& a) -> CodeCfg& { return (*a.codes)[0]; };
    // Some rows are easy to misread. A malformed number overwrites the default: "soon" leaves
    // maxTime at 0, not 60. Member names are case-sensitive, so "Number" leaves -1, while enum
    // names ignore case and outer spaces. An enum also accepts a number without a name, such as 7.
    // A text gives an Array field an empty array, unlike a List, which splits it. Array elements
    // that are not objects still produce default records, and the underscore members of a code
    // cannot be set from content.
    const Case cases[] = {
        {R"({"number":"7"})", [](AdventureCfg& a) { return a.number == 7; }, 0},
        {R"({"number":7})", [](AdventureCfg& a) { return a.number == 7; }, 0},
        {R"({"number":" -12 "})", [](AdventureCfg& a) { return a.number == -12; }, 0},
        {R"({"number":"+5"})", [](AdventureCfg& a) { return a.number == 5; }, 0},
        {R"({"number":"7.0"})", [](AdventureCfg& a) { return a.number == 0; }, 1},
        {R"({"number":null})", [](AdventureCfg& a) { return a.number == 0; }, 1},
        {R"({"Number":5})", [](AdventureCfg& a) { return a.number == -1; }, 0},
        {R"({"maxTime":10, "maxTime":20})", [](AdventureCfg& a) { return a.maxTime == 20; }, 0},
        {R"({"maxTime":"3600"})", [](AdventureCfg& a) { return a.maxTime == 3600; }, 0},
        {R"({"maxTime":1E+2})", [](AdventureCfg& a) { return a.maxTime == 100; }, 0},
        {R"({"maxTime":"soon"})", [](AdventureCfg& a) { return a.maxTime == 0; }, 1},
        {R"({})", [](AdventureCfg& a) { return a.maxTime == 60 && a.skinName == "Ry" && a.number == -1 && !a.codes; }, 0},
        {R"({"hiddenObjectMode":"auto"})", [](AdventureCfg& a) { return a.hiddenObjectMode == HiddenObjectMode::Auto; }, 0},
        {R"({"hiddenObjectMode":" AUTO "})", [](AdventureCfg& a) { return a.hiddenObjectMode == HiddenObjectMode::Auto; }, 0},
        {R"({"hiddenObjectMode":1})", [](AdventureCfg& a) { return a.hiddenObjectMode == HiddenObjectMode::Auto; }, 0},
        {R"({"hiddenObjectMode":"7"})", [](AdventureCfg& a) { return static_cast<int>(a.hiddenObjectMode) == 7; }, 0},
        {R"({"useCode":" TRUE "})", [](AdventureCfg& a) { return a.useCode; }, 0},
        {R"({"useCode":1})", [](AdventureCfg& a) { return !a.useCode; }, 1},
        {R"({"useCode":"yes"})", [](AdventureCfg& a) { return !a.useCode; }, 1},
        {R"({"ID":null})", [](AdventureCfg& a) { return a.ID == "null"; }, 0},
        {R"({"ID":42})", [](AdventureCfg& a) { return a.ID == "42"; }, 0},
        {R"({"ID":{"a":1}})", [](AdventureCfg& a) { return a.ID.empty(); }, 0},
        {R"({"codes":[]})", [](AdventureCfg& a) { return a.codes && a.codes->empty(); }, 0},
        {R"({"scoreHints":"2,4"})", [](AdventureCfg& a) { return a.scoreHints && a.scoreHints->empty(); }, 0},
        {R"({"scoreHints":[2,"4"]})", [](AdventureCfg& a) { return *a.scoreHints == std::vector<int>{2, 4}; }, 0},
        {R"({"scoreHints":{"a":3,"b":5}})", [](AdventureCfg& a) { return *a.scoreHints == std::vector<int>{3, 5}; }, 0},
        {R"({"languages":["French", 3, null]})",
         [](AdventureCfg& a) { return *a.languages == std::vector<std::string>{"French", "3", "null"}; }, 0},
        {R"({"codes":[{"type":"Code,Sound"}]})", [&](AdventureCfg& a) { return code0(a).type == CodeType::Flag; }, 0},
        {R"({"codes":[{"type":"Plan"}, {"type":"resource"}]})",
         [](AdventureCfg& a) { return (*a.codes)[0].type == CodeType::Resource && (*a.codes)[1].type == CodeType::Plan; }, 0},
        {R"({"codes":[{"number":1}]})", [&](AdventureCfg& a) { return code0(a).type == CodeType::Code; }, 0},
        {R"({"codes":[{"_used":true, "_validated":true, "_messageIDOverride":"x"}]})",
         [&](AdventureCfg& a) { return !code0(a).Used() && !code0(a).Validated() && !code0(a).MessageIDOverride(); }, 0},
        {R"({"codes":[5, "x"]})", [](AdventureCfg& a) { return a.codes->size() == 2 && (*a.codes)[1].number == 0; }, 0},
        {R"({"events":[{"type":"end", "musicType":"Final"}]})",
         [](AdventureCfg& a) { return (*a.events)[0].type == EventCfg::EventType::End && (*a.events)[0].musicType == MusicType::Final; }, 0},
    };
    for (const Case& c : cases) {
        // Created anew for each row and before the binding, so the count covers just this
        // document.
        engine::LogCapture log;
        AdventureCfg a = Bind<AdventureCfg>(c.json);
        EXPECT_TRUE(c.check(a)) << c.json;
        EXPECT_EQ(static_cast<int>(log.lines.size()), c.logLines) << c.json;
    }
}

// Malformed texts are the mild kind of failure: three in one document give three log lines, and ID
// is still bound.
TEST(Binder, FormatErrorsLogTheExactLineAndGoOn) {
    engine::LogCapture log;
    auto a = Bind<AdventureCfg>(R"({"number":"7.0", "difficulty":"x", "useCode":"yes", "ID":"after"})");
    EXPECT_EQ(a.ID, "after");
    // Fatal on purpose: with a wrong count the message checks below would say little.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.Contains("Can't convert '7.0' to type int"));
    EXPECT_TRUE(log.Contains("Can't convert 'x' to type int"));
    EXPECT_TRUE(log.Contains("Can't convert 'yes' to type bool"));
}

// The severe kind of failure: an unknown enum name or a number out of range throws instead of
// logging. The same three checks after each case show that ID and number were stored while
// scoreOvertime was not reached.
TEST(Binder, ConversionErrorsEndTheBindingAndKeepWhatWasStored) {
    struct Case { const char* json; const char* message; };
    // The texts are well formed but cannot be represented: 99999999999 exceeds the largest 32-bit
    // int, 2147483647, and 1e39 exceeds the largest float, about 3.4e38. In "Auto," the trailing
    // comma leaves an empty name, which is not found either.
    const Case cases[] = {
        {R"({"ID":"X", "number":4, "hiddenObjectMode":"automatic", "scoreOvertime":false})",
         "Requested value 'automatic' was not found in HiddenObjectMode"},
        {R"({"ID":"X", "number":4, "hiddenObjectMode":"", "scoreOvertime":false})", "Requested value '' was not found"},
        {R"({"ID":"X", "number":4, "hiddenObjectMode":"Auto,", "scoreOvertime":false})", "not found"},
        {R"({"ID":"X", "number":4, "hiddenObjectMode":"99999999999", "scoreOvertime":false})", "too large"},
        {R"({"ID":"X", "number":4, "difficulty":"99999999999", "scoreOvertime":false})", "Value '99999999999' was either too large or too small for type int"},
        {R"({"ID":"X", "number":4, "maxTime":"1e39", "scoreOvertime":false})", "too large or too small for type float"},
    };
    for (const Case& c : cases) {
        // Declared outside the try block, and bound without the Bind helper, so the partly filled
        // record survives the exception and can be inspected.
        AdventureCfg a;
        auto doc = Doc(c.json);
        try {
            NodeToObject(a, doc.get());
            // Reached only when nothing was thrown; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(a.ID, "X");
        EXPECT_EQ(a.number, 4);
        EXPECT_TRUE(a.scoreOvertime) << "fields after the error keep their defaults";
    }
    // A tiny number is not too large: it reads as zero.
    EXPECT_EQ(Bind<AdventureCfg>(R"({"maxTime":"1e-400"})").maxTime, 0);
}

// Binding from a null node is a no-op, so the 9 set beforehand must survive.
TEST(Binder, NoDocumentAndMissingNodesChangeNothing) {
    AdventureCfg a;
    a.number = 9;
    NodeToObject(a, nullptr);
    EXPECT_EQ(a.number, 9);
    // An Array can be absent as well as empty. Bound directly, an absent one is not created even
    // though the document has elements; as a member of a record, as with codes above, it is.
    Array<int> absent;
    auto doc = Doc("[1,2]");
    NodeToObject(absent, doc.get());
    EXPECT_FALSE(absent) << "an absent target stays absent";
}

// Every other kind of field the binder knows.
struct Sample {
    List<std::string> words;
    List<int> numbers;
    List<CodeCfg> entries;
    Dictionary<std::string, std::string> texts;
    Dictionary<int, CodeCfg> byNumber;
    std::set<std::string> tags;
    // Starts at 9 instead of 0, so an element written as 0 can be told from one that was never
    // touched.
    engine::Vector2 pos{9, 9};
    engine::Vector3 dir{9, 9, 9};
    // Starts absent; the array tests depend on that to see what happens when nothing was allocated
    // beforehand.
    std::optional<Array2D<int>> grid;
    std::optional<Array3D<int>> cube;
    engine::JsonNode raw;
    // A visible start value, so that the '\0' stored after a failed conversion is recognisable as
    // a write.
    char letter = 'z';
    unsigned short small = 1;
    double ratio = 0;
    Array<HiddenObjectMode> modes;
    std::optional<std::string> maybe;

    static const RecordInfo& Fields() {
        using Self = Sample;
        // Built on the first call and then shared: every caller gets a reference to the same
        // table. A field added to Sample has to be listed here as well to take part in these
        // tests.
        static const RecordInfo info{"Sample", {
            KAVRIN_FIELD(words), KAVRIN_FIELD(numbers), KAVRIN_FIELD(entries), KAVRIN_FIELD(texts),
            KAVRIN_FIELD(byNumber), KAVRIN_FIELD(tags), KAVRIN_FIELD(pos), KAVRIN_FIELD(dir),
            KAVRIN_FIELD(grid), KAVRIN_FIELD(cube), KAVRIN_FIELD(raw), KAVRIN_FIELD(letter),
            KAVRIN_FIELD(small), KAVRIN_FIELD(ratio), KAVRIN_FIELD(modes), KAVRIN_FIELD(maybe),
        }};
        return info;
    }
};

// A text is split at every comma and the pieces keep their spaces, so "a, b" gives "a" and " b".
TEST(Binder, ListsTakeArraysOrCommaTextsUntrimmed) {
    struct Case { const char* json; std::vector<std::string> words; };
    // One comma always makes two pieces, even if both are empty, yet an empty text gives no items
    // at all. Inside an array an object becomes an empty string, while an object in place of the
    // whole list gives an empty list.
    const Case cases[] = {
        {R"({"words":"a, b"})", {"a", " b"}},
        {R"({"words":"a,,b"})", {"a", "", "b"}},
        {R"({"words":","})", {"", ""}},
        {R"({"words":""})", {}},
        {R"({"words":"Vosk"})", {"Vosk"}},
        {R"({"words":["x", 2, {"o":1}]})", {"x", "2", ""}},
        {R"({"words":{"a":"b"}})", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Bind<Sample>(c.json).words, c.words) << c.json;

    engine::LogCapture log;
    // Splitting leaves " 2" with its space, which the int conversion then accepts. The bad piece
    // is logged but keeps its place as 0, so later items would not shift.
    EXPECT_EQ(Bind<Sample>(R"({"numbers":"1, 2,x"})").numbers, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(log.Contains("Can't convert 'x' to type int"));
    // The first entry names no type and must fall back to Code, without picking up the End of its
    // neighbour.
    auto s = Bind<Sample>(R"({"entries":[{"number":3}, {"number":4, "type":"End"}]})");
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[1].type, CodeType::End);
    EXPECT_EQ(s.entries[0].type, CodeType::Code);
    // A try block instead of EXPECT_THROW, because the exact message is checked too.
    try {
        Bind<Sample>(R"({"entries":"a,b"})");
        ADD_FAILURE() << "records cannot come from a text";
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "Don't know how to cast string to type:CodeCfg");
    }
}

// Two documents are bound to the same dictionary. Entries are merged, not replaced: the later "a"
// wins within the first document, "b" is overwritten by the second, and "a" survives although the
// second does not mention it. An object as a value becomes an empty string.
TEST(Binder, DictionariesAddWithSetSemantics) {
    Dictionary<std::string, std::string> d;
    auto first = Doc(R"({"a":"1", "b":"2", "a":"3"})");
    auto second = Doc(R"({"b":"20", "c":{"x":1}})");
    NodeToObject(d, first.get());
    NodeToObject(d, second.get());
    EXPECT_EQ(d, (Dictionary<std::string, std::string>{{"a", "3"}, {"b", "20"}, {"c", ""}}));

    engine::LogCapture log;
    // Keys go through the same int conversion as values: " 3 " is trimmed to 3, and "x" is logged
    // once and stored under 0. An empty object still creates a default entry.
    auto s = Bind<Sample>(R"({"byNumber":{"12":{"number":12, "type":"Dial"}, " 3 ":{}, "x":{}}})");
    EXPECT_EQ(s.byNumber.size(), 3u);
    EXPECT_EQ(s.byNumber.at(12).type, CodeType::Dial);
    EXPECT_TRUE(s.byNumber.count(3));
    EXPECT_TRUE(s.byNumber.count(0)) << "a key that is no number becomes 0";
    EXPECT_EQ(log.Count("Can't convert 'x' to type int"), 1);

    // Only an object can fill a dictionary; an array or a text throws, unlike for lists, which
    // accept both.
    for (const char* bad : {R"({"texts":[1,2]})", R"({"texts":"a"})"}) {
        EXPECT_THROW(Bind<Sample>(bad), ConversionError) << bad;
    }
}

// Covers the remaining field kinds in one document, then their failures in a second one.
TEST(Binder, SetsVectorsCharsAndNodes) {
    auto s = Bind<Sample>(R"({"tags":"b,a,b", "pos":[1.5, "2"], "dir":[1], "letter":"q", "small":"65535",
                             "ratio":"-2.5e-3", "raw":{"k":[1, {"z":null}]}, "maybe":"m",
                             "modes":["manual", "USERDEFINED", 1]})");
    // A set takes the same comma text as a list, and the repeated "b" collapses into one element.
    EXPECT_EQ(s.tags, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(s.pos, engine::Vector2(1.5f, 2));
    EXPECT_EQ(s.dir, engine::Vector3(1, 0, 0)) << "missing elements read as 0";
    EXPECT_EQ(s.letter, 'q');
    EXPECT_EQ(s.small, 65535);
    EXPECT_DOUBLE_EQ(s.ratio, -2.5e-3);
    // A raw node keeps the nested structure for later reading; a JSON null inside it reads as the
    // text "null".
    EXPECT_EQ(s.raw.Find("k")->At(1)->Find("z")->Text(), "null");
    EXPECT_EQ(s.maybe, "m");
    // Enum arrays may mix names in any case with plain numbers; here 1 stands for Auto.
    EXPECT_EQ(*s.modes, (std::vector<HiddenObjectMode>{HiddenObjectMode::Manual, HiddenObjectMode::UserDefined,
                                                        HiddenObjectMode::Auto}));
    engine::LogCapture log;
    // A char needs exactly one character, so "qq" is logged and stored as '\0'. The empty text
    // gives an empty set, not a set holding one empty string.
    auto bad = Bind<Sample>(R"({"letter":"qq", "tags":""})");
    EXPECT_EQ(bad.letter, '\0');
    EXPECT_TRUE(log.Contains("Can't convert 'qq' to type char"));
    EXPECT_TRUE(bad.tags.empty());
    // One step beyond either end of the 16-bit range. Both must throw, since a plain narrowing
    // cast would quietly turn -1 into 65535 and 65536 into 0.
    EXPECT_THROW(Bind<Sample>(R"({"small":"-1"})"), ConversionError);
    EXPECT_THROW(Bind<Sample>(R"({"small":"65536"})"), ConversionError);
}

// Fixed-size arrays are not sized by the document. The blocks cover a field left absent, fields
// allocated beforehand, and an array bound directly, which is the one case here where elements are
// copied.
TEST(Binder, MultiDimensionalArrays) {
    {
        engine::LogCapture log;
        auto s = Bind<Sample>(R"({"grid":[[1,2],[3,4]]})");
        EXPECT_FALSE(s.grid);
        EXPECT_TRUE(log.Contains("2 dimension arrays should have been allocated before NodeToObject has been called"));
    }
    {
        Sample s;
        s.grid = Array2D<int>(2, 2);
        (*s.grid)(0, 0) = 5;
        // Present but empty, so the check below can show that binding resets it to absent.
        s.cube = Array3D<int>{};
        auto doc = Doc(R"({"grid":[[1,2],[3,4]], "cube":[[[1]]]})");
        NodeToObject(s, doc.get());
        // Must hold before the grid is dereferenced on the next line, hence the fatal check.
        ASSERT_TRUE(s.grid);
        EXPECT_EQ((*s.grid)(0, 0), 5) << "a field's own 2D array is kept as it is";
        EXPECT_FALSE(s.cube) << "three dimensions become absent";
    }
    Array2D<int> g(2, 2);
    g(1, 1) = 7;
    // The rows deliberately do not fit the 2 by 2 target: the 3 has no column and is dropped, and
    // the second row has no value for (1,1), which therefore keeps its 7.
    auto doc = Doc("[[1,2,3],[4]]");
    NodeToObject(g, doc.get());
    EXPECT_EQ(g(0, 0), 1);
    EXPECT_EQ(g(0, 1), 2);
    EXPECT_EQ(g(1, 0), 4);
    EXPECT_EQ(g(1, 1), 7) << "elements beyond the document keep their value";
}

TEST(Binder, StringToObjectConvertsTexts) {
    EXPECT_EQ(StringToObject<int>(" 42 "), 42);
    // The smallest 64-bit value. Its magnitude is one more than the largest positive value, so
    // parsing the digits first and negating afterwards would overflow.
    EXPECT_EQ(StringToObject<long long>("-9223372036854775808"), std::numeric_limits<long long>::min());
    EXPECT_EQ(StringToObject<float>(".5"), 0.5f);
    // Text is returned untouched, in contrast to the number above, whose surrounding spaces are
    // ignored.
    EXPECT_EQ(StringToObject<std::string>(" keep "), " keep ");
    // Names in a comma list may differ in case and have spaces around them; they combine into one
    // value, here Flag.
    EXPECT_EQ(StringToObject<CodeType>("error, flag"), CodeType::Flag);
    EXPECT_THROW(StringToObject<AdventureCfg>("x"), ConversionError);
    engine::LogCapture log;
    // Neither text is in an accepted form: "Infinity" is not read as a double, nor an exponent as
    // an int. Both count as malformed, so they give 0 and one log line each instead of throwing.
    EXPECT_EQ(StringToObject<double>("Infinity"), 0);
    EXPECT_EQ(StringToObject<int>("1e3"), 0);
    EXPECT_EQ(log.lines.size(), 2u);
}

// Catalogue lists may be written as arrays or as texts. A text without a comma, such as "Vosk",
// becomes a list of one, and "French,German" a list of two.
TEST(Binder, CatalogueListsAcceptBothForms) {
    auto k = Bind<KavrinCfg>(R"({"boxes":[
        {"ID":"BOX_ONE", "visible":true, "adventures":["Tuto","Ostravel"], "languages":["French","English"]},
        {"ID":"BOX_SOLO", "adventures":"Vosk", "soonLanguages":"French,German"},
        {"ID":"BOX_EMPTY", "adventures":[]}]})");
    ASSERT_EQ(k.boxes.size(), 3u);
    EXPECT_TRUE(k.boxes[0].visible);
    EXPECT_EQ(k.boxes[0].adventures, (std::vector<std::string>{"Tuto", "Ostravel"}));
    EXPECT_EQ(k.boxes[1].adventures, (std::vector<std::string>{"Vosk"}));
    EXPECT_EQ(k.boxes[1].soonLanguages, (std::vector<std::string>{"French", "German"}));
    // The second box leaves visible out, so it must stay false and not carry over the true of the
    // box before it.
    EXPECT_FALSE(k.boxes[1].visible);
    EXPECT_TRUE(k.boxes[2].adventures.empty());
    EXPECT_TRUE(Bind<KavrinCfg>("{}").boxes.empty());
}

}  // namespace
