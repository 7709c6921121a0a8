// The document tree as the binder sees it: scalars as text, member order,
// the later of two equal names, and errors with a position.
#include <gtest/gtest.h>

#include "engine/json/JsonReader.h"

using engine::JsonNode;
using engine::ParseJson;

namespace {

// Parses small JSON texts with ParseJson and checks the resulting JsonNode tree, or the error's
// position and message. Root turns a document into its top node: a failed parse is only recorded
// as a test failure before root is dereferenced, so tests that expect an error or an empty
// document look at the document directly. The returned reference points into the document, which
// must outlive it.
const JsonNode& Root(const engine::JsonDocument& d) {
    EXPECT_TRUE(d.ok()) << (d.error ? d.error->ToString() : "");
    return *d.root;
}

TEST(JsonTree, ScalarsKeepTheirText) {
    struct Case { const char* json; JsonNode::Type type; const char* text; };
    // Number rows expect the source spelling back, so 7.0 and 1E+2 must not be normalised.
    // 18446744073709551615 is the largest unsigned 64-bit value and the 30-digit row is beyond it,
    // so the text cannot be rebuilt from a 64-bit integer or a double. Arrays and objects have
    // empty text.
    const Case cases[] = {
        {R"({"v":"60"})", JsonNode::Type::String, "60"},
        {R"({"v":60})", JsonNode::Type::Number, "60"},
        {R"({"v":7.0})", JsonNode::Type::Number, "7.0"},
        {R"({"v":1E+2})", JsonNode::Type::Number, "1E+2"},
        {R"({"v":-0})", JsonNode::Type::Number, "-0"},
        {R"({"v":[-0, 0]})", JsonNode::Type::Array, ""},
        {R"({"v":-12})", JsonNode::Type::Number, "-12"},
        {R"({"v":18446744073709551615})", JsonNode::Type::Number, "18446744073709551615"},
        {R"({"v":123456789012345678901234567890})", JsonNode::Type::Number, "123456789012345678901234567890"},
        {R"({"v":true})", JsonNode::Type::Bool, "true"},
        {R"({"v":null})", JsonNode::Type::Null, "null"},
        {R"({"v":""})", JsonNode::Type::String, ""},
        {R"({"v":"caf\u00e9 \"x\""})", JsonNode::Type::String, "caf\xC3\xA9 \"x\""},
        {R"({"v":{"a":1}})", JsonNode::Type::Object, ""},
    };
    for (const Case& c : cases) {
        auto doc = ParseJson(c.json);
        const JsonNode* v = Root(doc).Find("v");
        ASSERT_NE(v, nullptr) << c.json;
        EXPECT_EQ(v->type(), c.type) << c.json;
        EXPECT_EQ(v->Text(), c.text) << c.json;
    }
    auto zeros = ParseJson("[-0, 0, -0]");
    EXPECT_EQ(Root(zeros).At(0)->Text(), "-0");
    EXPECT_EQ(Root(zeros).At(1)->Text(), "0");
    EXPECT_EQ(Root(zeros).At(2)->Text(), "-0");
    // A bare scalar is a valid document. The temporary document lives until the end of this full
    // expression, so the reference from Root is still good when Text() is called.
    EXPECT_EQ(Root(ParseJson("-0")).Text(), "-0");
}

TEST(JsonTree, ObjectsKeepOrderAndTheLaterDuplicateWins) {
    // The later value takes over the slot of the first one: four members become two, in the order
    // maxTime, b. The replacement may also change type, as b goes from object to array.
    auto doc = ParseJson(R"({"maxTime":10, "b":{"x":1}, "maxTime":20, "b":[1,2,3]})");
    const JsonNode& r = Root(doc);
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.NameAt(0), "maxTime");
    EXPECT_EQ(r.At(0)->Text(), "20");
    EXPECT_EQ(r.NameAt(1), "b");
    EXPECT_TRUE(r.Find("b")->IsArray());
    EXPECT_EQ(r.Find("b")->Count(), 3);
    EXPECT_EQ(r.Find("MaxTime"), nullptr);  // names are case-sensitive
    // An index past the end gives null, and asking a scalar for its count gives 0, so neither
    // needs a check beforehand.
    EXPECT_EQ(r.At(5), nullptr);
    EXPECT_EQ(r.Find("maxTime")->Count(), 0);
}

TEST(JsonTree, LargeObjectsFindEveryMemberAndReplaceDuplicates) {
    std::string json = "{";
    for (int i = 0; i < 200; ++i) json += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The repeated k7 must replace the entry at index 7 and not append, so the count stays 200 and
    // NameAt(7) is unchanged.
    json += "\"k7\":\"again\"}";
    auto doc = ParseJson(json);
    const JsonNode& r = Root(doc);
    EXPECT_EQ(r.Count(), 200);
    EXPECT_EQ(r.Find("k199")->Text(), "199");
    EXPECT_EQ(r.Find("k7")->Text(), "again");
    EXPECT_EQ(r.NameAt(7), "k7");
    JsonNode copy = r;  // copies keep their lookup
    EXPECT_EQ(copy.Find("k150")->Text(), "150");
}

TEST(JsonTree, NumberReadsTextAsFloatingPoint) {
    // Quoted text is converted too, so "1e3" reads as 1000. Text that is no number, booleans and
    // objects all read as 0, which cannot be told apart from a real zero.
    auto doc = ParseJson(R"(["3.5", 2, "x", true, "1e3", {"a":1}])");
    const JsonNode& r = Root(doc);
    EXPECT_EQ(r.At(0)->Number(), 3.5);
    EXPECT_EQ(r.At(1)->Number(), 2);
    EXPECT_EQ(r.At(2)->Number(), 0);
    EXPECT_EQ(r.At(3)->Number(), 0);
    EXPECT_EQ(r.At(4)->Number(), 1000);
    EXPECT_EQ(r.At(5)->Number(), 0);
}

TEST(JsonTree, EmptyTextGivesNoDocumentAndNoError) {
    for (const char* text : {"", "  \n\t "}) {
        auto doc = ParseJson(text);
        // Success with a null root is a legal result, so callers must test root as well as ok().
        EXPECT_TRUE(doc.ok());
        EXPECT_EQ(doc.root, nullptr);
    }
}

TEST(JsonTree, ErrorsCarryLineAndColumn) {
    struct Case { const char* json; int line; int column; const char* fragment; };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", 3, 11, "invalid literal"},
        {"{\"a\": 01}", 1, 8, ""},
        {"[1, 2", 1, 6, "end of input"},
        {"{\"a\": 1} x", 1, 10, ""},
        {"{\"\xC3\xA9t\xC3\xA9\": }", 1, 9, "unexpected '}'"},  // columns count characters
        {"1e400", 1, 5, "overflow"},
    };
    for (const Case& c : cases) {
        auto doc = ParseJson(c.json);
        ASSERT_FALSE(doc.ok()) << c.json;
        EXPECT_EQ(doc.root, nullptr);
        EXPECT_EQ(doc.error->line, c.line) << c.json << " -> " << doc.error->ToString();
        EXPECT_EQ(doc.error->column, c.column) << c.json << " -> " << doc.error->ToString();
        EXPECT_NE(doc.error->message.find(c.fragment), std::string::npos) << doc.error->message;
        EXPECT_EQ(doc.error->message.find("json.exception"), std::string::npos) << doc.error->message;
        // rfind with start position 0 can match only at the beginning, so this checks that the
        // text opens with the position, such as "3:11: ".
        EXPECT_EQ(doc.error->ToString().rfind(std::to_string(c.line) + ":" + std::to_string(c.column) + ": ", 0), 0u);
    }
}

TEST(JsonTree, DeepNestingIsRefusedNotACrash) {
    std::string deep(100000, '[');
    auto doc = ParseJson(deep);
    ASSERT_FALSE(doc.ok());
    EXPECT_NE(doc.error->message.find("nesting"), std::string::npos);
    // The limit is inclusive: exactly kMaxJsonDepth nested arrays still parse.
    std::string fine = std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(fine).ok());
}

}  // namespace
