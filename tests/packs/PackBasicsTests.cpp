// The digest, the name rules, versions and the manifest.
#include <gtest/gtest.h>

#include "packs/PackManifest.h"
#include "packs/PackNames.h"
#include "packs/Sha256.h"

namespace {

using namespace kavrin::packs;

TEST(Sha256, KnownDigestsWhateverThePieces) {
    EXPECT_EQ(Sha256::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This text is 56 bytes long. With the padding byte and the eight-byte length it comes to 65,
    // one more than a block, so the padding has to spill into a second block.
    EXPECT_EQ(Sha256::Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million "a" fed in pieces of 1, 63, 64 and 65 bytes.
    const std::string a(1000000, 'a');
    // SHA-256 works on blocks of 64 bytes. These sizes fill a block byte by byte, stop one short
    // of it, match it and run one over, so the carry between calls is tried on both sides of the
    // edge.
    for (size_t piece : {size_t(1), size_t(63), size_t(64), size_t(65)}) {
        Sha256 s;
        // The last piece may be shorter: in steps of 63, one byte is left after 999999.
        for (size_t i = 0; i < a.size(); i += piece) s.Update(a.data() + i, std::min(piece, a.size() - i));
        EXPECT_EQ(s.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0") << piece;
    }
}

// A closing slash marks a folder and is fine, while an empty name in the middle is not. The 1025
// letters break the limit for a single name as well, yet the answer must mention the limit for the
// whole path.
TEST(PackNames, WhatMayBeUnpacked) {
    struct Case {
        std::string path;
        const char* problem;  // empty: fine
    } cases[] = {
        {"content/GameData/A/A.json", ""},
        {"content/GameData/A/", ""},
        {"resources/Sounds/café.ogg", ""},
        {"../x", "climbs out"},
        {"a/../../x", "climbs out"},
        {"a/..", "climbs out"},
        {"/etc/passwd", "absolute path"},
        {"/", "absolute path"},
        {"a//b", "empty folder name"},
        {"./a", "\".\""},
        {"a\\..\\b", "backslash"},
        {"a\nb", "control character"},
        {"a\x7f", "control character"},
        {"a\xc2\x85", "control character"},  // U+0085, a C1 line break
        {"a\xc0\xaf", "not UTF-8"},            // an overlong "/"
        {"a\xed\xa0\x80", "not UTF-8"},        // a surrogate
        {"a\xe2\x82", "not UTF-8"},            // cut short
        {"", "without a name"},
        {std::string(256, 'n'), "longer than 255"},
        {std::string(1025, 'n'), "longer than 1024"},
    };
    for (const Case& c : cases) {
        const std::string problem = PathProblem(c.path);
        // An empty expectation needs an exact match, because searching for an empty text would
        // succeed in any message.
        if (!*c.problem) EXPECT_EQ(problem, "") << c.path;
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << Printable(c.path) << ": " << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "a finding never breaks its line";
    }
}

// Folding goes letter by letter, beyond ASCII and across Latin, Greek and Cyrillic. ß stays one
// letter and does not become "ss", and Chinese, which has no case, passes unchanged.
TEST(PackNames, LetterCaseFoldsAsCaseBlindDisksDo) {
    EXPECT_EQ(FoldCase("Locale/ENGLISH/Locale.JSON"), "locale/english/locale.json");
    EXPECT_EQ(FoldCase("ÄÖÜ ÉÈ Ÿ Ł Ž"), "äöü éè ÿ ł ž");
    EXPECT_EQ(FoldCase("ΣΤΟΑ ПЕЧЬ Ёж"), "στοα печь ёж");
    EXPECT_EQ(FoldCase("ß 中文"), "ß 中文");
}

// Digits and underscores are fine inside an ID, as in "Forge_2", but not at its start. Accented
// letters are refused, and so are 65 characters.
TEST(PackNames, AdventureIds) {
    for (const char* ok : {"Lighthouse", "A", "Forge_2"}) EXPECT_TRUE(IsAdventureId(ok)) << ok;
    for (const char* bad : {"", "2Forge", "_x", "a-b", "a b", "a/b", "..", "Caf\xc3\xa9"}) EXPECT_FALSE(IsAdventureId(bad)) << bad;
    EXPECT_FALSE(IsAdventureId(std::string(65, 'a')));
}

// Parts compare as numbers, so 1.10 comes after 1.9, where a text comparison would put it before.
// A missing part counts as zero (1 equals 1.0) and leading zeros do not matter.
TEST(PackVersions, ComparedNumberByNumber) {
    struct Case {
        const char *a, *b;
        int order;
    } cases[] = {{"1", "1.0", 0}, {"1.10", "1.9", 1}, {"2", "1.99.99", 1}, {"1.0.1", "1.0", 1},
                 {"01.2", "1.2", 0}, {"1.2", "1.3", -1}, {"10", "9", 1}};
    for (const Case& c : cases) {
        // The result must be exactly -1, 0 or 1, not just have the right sign. The swapped call
        // checks that both directions agree.
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
    for (const char* bad : {"", "1.", ".1", "1..2", "v1", "1.0-beta", "1 0"}) EXPECT_FALSE(IsVersion(bad)) << bad;
}

// A manifest that parses, and the base for the broken ones below. Its total equals the size of its
// single file, 12.
PackManifest Sample() {
    PackManifest m;
    m.id = "Lighthouse";
    m.version = "1.2";
    m.titles = {{"English", "The Lighthouse"}, {"French", "Le Phare"}};
    // The quotes and the line break have to be escaped in the JSON and come back unchanged.
    m.author = "Ana \"Quotes\" Lind\n";
    m.languages = {"English", "French"};
    m.files = {{"content/GameData/Lighthouse/Lighthouse.json", 12, std::string(64, 'a')}};
    m.size = 12;
    return m;
}

TEST(PackManifest, ReadsBackWhatItWrites) {
    std::string error;
    auto m = PackManifest::Parse(Sample().ToJson(), error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->id, "Lighthouse");
    EXPECT_EQ(m->author, Sample().author);
    EXPECT_EQ(m->Title("French"), "Le Phare");
    // There is no German title, so the English one is returned.
    EXPECT_EQ(m->Title("German"), "The Lighthouse");
    EXPECT_EQ(m->files.size(), 1u);
    EXPECT_EQ(m->files[0].size, 12u);
}

TEST(PackManifest, RefusesWhatItCannotTrust) {
    // Swaps the first match of `from` in the sample's JSON. The match is exact, spaces included,
    // so a change to the layout ToJson writes means changing these strings too.
    auto edited = [](const std::string& from, const std::string& to) {
        std::string j = Sample().ToJson();
        size_t at = j.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return j.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {"{", "not JSON"},
        {edited("\"formatVersion\": 1", "\"formatVersion\": 3"), "needs a newer KAVRIN: its pack is format 3"},
        {edited("\"formatVersion\": 1", "\"formatVersion\": \"1\""), "no \"formatVersion\""},
        {edited("\"formatVersion\": 1", "\"formatVersion\": 0"), "no \"formatVersion\""},
        {edited("\"id\": \"Lighthouse\"", "\"id\": \"../x\""), "not an adventure ID"},
        {edited("\"version\": \"1.2\"", "\"version\": \"new\""), "not a version"},
        {edited("\"size\": 12,", "\"size\": -12,"), "\"size\""},
        {edited("\"sha256\": \"aaaa", "\"sha256\": \"AAAA"), "needs a \"size\" and a \"sha256\""},
        {edited("\"title\": {", "\"title\": {\"German\": 3, "), "title in German is not a text"},
        {[] {
             PackManifest m = Sample();
             m.files.resize(2001, m.files[0]);
             // Each copy gets its own path, so the list is refused for its length and not for
             // repeated names.
             for (size_t i = 0; i < m.files.size(); ++i) m.files[i].path = "f" + std::to_string(i);
             return m.ToJson();
         }(),
         "more than 2000 files"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a message from the previous case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(PackManifest::Parse(c.text, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
