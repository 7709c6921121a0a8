// `dump`: what the app bound, as canonical JSON.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "RecordDump.h"
#include "RecordSchema.h"
#include "content/Record.h"

namespace kavrin::tools {
namespace {

std::string Repo() {
    const char* dir = std::getenv("KAVRIN_SOURCE_DIR");
    return dir ? dir : ".";
}

struct Dumped {
    int status;
    std::string out, err;
};

Dumped Dump(const std::filesystem::path& file, FileKind kind) {
    std::ostringstream out, err;
    int status = DumpFile(file, kind, out, err);
    return {status, out.str(), err.str()};
}

std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("kavrin-tools-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path;
}

// The read-side views must list exactly the fields the binder fills, in the
// binder's order; a field added to a record and not to its view would be
// missing from every dump.
TEST(DumpTest, ViewsFollowTheBinderTables) {
    for (const RecordSchema* schema : AllSchemas()) {
        std::vector<std::string> bound, viewed;
        for (const FieldInfo& f : schema->binderInfo().fields)
            if (!f.ignored) bound.push_back(f.name);
        for (const FieldView& f : schema->fields) viewed.push_back(f.name);
        EXPECT_EQ(viewed, bound) << schema->typeName;
    }
}

TEST(DumpTest, EveryFieldRoundTrips) {
    Dumped first = Dump(Repo() + "/tests/tools/fixtures/every-field.json", FileKind::Adventure);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");

    // What the app understood, by name and in declaration order.
    auto j = nlohmann::ordered_json::parse(first.out);
    EXPECT_EQ(j.begin().key(), "hideIfNotLocalized");
    EXPECT_EQ(j["hiddenObjectMode"], "Auto");
    EXPECT_EQ(j["maxTime"], 3600.5);
    EXPECT_EQ(j["totalTime"], 0.1);  // the float's own shortest text
    EXPECT_EQ(j["wrongCodePenaltyTime"], -3);
    EXPECT_EQ(j["scoreOvertime"], false);
    EXPECT_EQ(j["scoreHints"], nlohmann::ordered_json::parse("[3, 6]"));
    EXPECT_EQ(j["codes"][0]["type"], "Resource");  // "Plan" is a second name of 12
    EXPECT_EQ(j["codes"][1]["type"], "Flag");      // Code | Sound
    EXPECT_EQ(j["codes"][2]["type"], 99);          // a number no member has
    EXPECT_EQ(j["events"][0]["musicType"], "Final");
    EXPECT_EQ(j["codes"][1]["cardsToTake"], "");   // defaults included

    Dumped second = Dump(WriteTemp("again.json", first.out), FileKind::Adventure);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
}

TEST(DumpTest, DefaultsAndAbsentArraysOfAnEmptyObject) {
    Dumped d = Dump(WriteTemp("empty.json", "{}"), FileKind::Adventure);
    ASSERT_EQ(d.status, 0) << d.err;
    auto j = nlohmann::json::parse(d.out);
    EXPECT_EQ(j["number"], -1);
    EXPECT_EQ(j["maxTime"], 60.0);
    EXPECT_EQ(j["skinName"], "Ry");
    EXPECT_TRUE(j["codes"].is_null());  // no member, no array
}

TEST(DumpTest, CatalogueAndStringTable) {
    Dumped cat = Dump(WriteTemp("Kavrin.json", R"({"boxes": [{"ID": "B", "adventures": "Vosk,Tuto"}]})"),
                      FileKind::Catalogue);
    ASSERT_EQ(cat.status, 0) << cat.err;
    EXPECT_EQ(nlohmann::json::parse(cat.out)["boxes"][0]["adventures"], nlohmann::json::parse(R"(["Vosk", "Tuto"])"));

    Dumped table = Dump(WriteTemp("locale.json", R"({"language": "French", "localizations": {"b": "2", "a": "1 ?"}})"),
                        FileKind::StringTable);
    ASSERT_EQ(table.status, 0) << table.err;
    // Keys sorted; texts as bound (the no-break space is added when a table is loaded, not by binding).
    EXPECT_EQ(table.out, "{\n  \"language\": \"French\",\n  \"localizations\": {\n    \"a\": \"1 ?\",\n    \"b\": \"2\"\n  }\n}\n");
}

TEST(DumpTest, BindingErrorsAndFormatWarnings) {
    struct Case {
        const char* text;
        int status;
        const char* err;  // expected in the report
    } cases[] = {
        {"{\n  \"hiddenObjectMode\": \"automatic\"\n}", 1, ":2:3: error: binding error in \"hiddenObjectMode\""},
        {"{\n  \"codes\": [\n    {\"number\": \"7.0\"}\n  ]\n}", 0, ":3:6: warning: \"codes[0].number\": Can't convert '7.0'"},
        {"{\"ID\": \"x\",\n\"number\": }", 1, ":2:11: error: JSON does not parse"},
        {"[1, 2]", 1, ":1:1: error: the file must hold one JSON object"},
    };
    for (const Case& c : cases) {
        auto path = WriteTemp("case.json", c.text);
        Dumped d = Dump(path, FileKind::Adventure);
        EXPECT_EQ(d.status, c.status) << c.text;
        EXPECT_NE(d.err.find(path.string() + c.err), std::string::npos) << c.text << "\n" << d.err;
        if (c.status != 0) {
            EXPECT_EQ(d.out, "") << c.text;
        }
    }
}

TEST(DumpTest, KindFromFileName) {
    EXPECT_EQ(KindFromName("a/GameData/Kavrin.json"), FileKind::Catalogue);
    EXPECT_EQ(KindFromName("a/Locale/French/locale.json"), FileKind::StringTable);
    EXPECT_EQ(KindFromName("a/Vosk/Vosk.json"), FileKind::Adventure);
    EXPECT_EQ(KindFromName("a/Tuto/Machines/Machine_Tuto_1.json"), FileKind::Machine);
}

}  // namespace
}  // namespace kavrin::tools
