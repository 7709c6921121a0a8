// Edits of an author's JSON text change only what they must and keep the
// layout of what is there.
#include <gtest/gtest.h>

#include "JsonTextEdit.h"

namespace kavrin::tools {
namespace {

TEST(JsonTextEditTest, AnEntryIsAddedInTheLayoutOfItsNeighbours) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* entry;
        const char* expected;
    } cases[] = {
        {R"({"a": [1, 2]})", "/a", "3", R"({"a": [1, 2, 3]})"},
        {R"({"a": []})", "/a", R"("x")", R"({"a": ["x"]})"},
        {"{\n  \"l\": {\n    \"a\": \"b\"\n  }\n}\n", "/l", R"("c": "d")",
         "{\n  \"l\": {\n    \"a\": \"b\",\n    \"c\": \"d\"\n  }\n}\n"},
        // A multi-line entry takes the indentation of the entries.
        {"{\n  \"a\": 1\n}", "", "\"u\": [\n  \"k\"\n]", "{\n  \"a\": 1,\n  \"u\": [\n    \"k\"\n  ]\n}"},
        {"{\n  \"l\": {\n  }\n}", "/l", R"("a": 1)", "{\n  \"l\": {\n    \"a\": 1\n  }\n}"},
        // The reader keeps the later of two members of one name: so does the edit.
        {R"({"a": [1], "a": [2]})", "/a", "3", R"({"a": [1], "a": [2, 3]})"},
        // Names are read as the reader reads them; brackets in strings are text.
        {R"({"s": "]\"}", "a\u0062": [{"x": "[,"}]})", "/ab", "4", R"({"s": "]\"}", "a\u0062": [{"x": "[,"}, 4]})"},
        {R"({"b": [{"a": 1}, {"c": [true]}]})", "/b/1/c", "false", R"({"b": [{"a": 1}, {"c": [true, false]}]})"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_TRUE(AppendJsonEntry(text, c.pointer, c.entry)) << c.text;
        EXPECT_EQ(text, c.expected);
    }
}

TEST(JsonTextEditTest, AValueIsReplacedInPlace) {
    std::string text = "{\n  \"boxes\": [\n    {\"ID\": \"A\", \"adventures\": \"X,Y\"}\n  ]\n}\n";
    ASSERT_TRUE(ReplaceJsonValue(text, "/boxes/0/adventures", JsonQuote("X,Y,Z")));
    EXPECT_EQ(text, "{\n  \"boxes\": [\n    {\"ID\": \"A\", \"adventures\": \"X,Y,Z\"}\n  ]\n}\n");
}

TEST(JsonTextEditTest, NothingIsWrittenWhereThereIsNoPlace) {
    for (const char* pointer : {"/missing", "/a/5", "/n", "/a/x"}) {
        std::string text = R"({"a": [1], "n": 3})";
        EXPECT_FALSE(AppendJsonEntry(text, pointer, "1")) << pointer;
        EXPECT_EQ(text, R"({"a": [1], "n": 3})");
    }
    EXPECT_EQ(JsonQuote("dépêchez-vous \"vite\"\n"), "\"dépêchez-vous \\\"vite\\\"\\n\"");
}

}  // namespace
}  // namespace kavrin::tools
