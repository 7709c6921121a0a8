/*
 * Reads, writes and compares the texts that describe a pack. Parse goes through three gates in
 * turn, the JSON, the format number and the members, and the first that fails sets the error and
 * ends the reading, so a caller gets a whole manifest or none. The member checks rest on Count and
 * Text, which give nothing for a missing member just as for one of the wrong type. ToJson writes
 * the same members back, while Title and Find answer questions about a manifest already filled.
 */
#include "packs/PackManifest.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonReader.h"
#include "packs/PackNames.h"

namespace kavrin::packs {

namespace {

// Capitals are refused because digests are later compared as plain strings, where "AB" and "ab"
// differ.
bool IsHexDigest(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A whole number written as a JSON number, within [0, limit].
std::optional<uint64_t> Count(const engine::JsonNode* node, uint64_t limit) {
    if (!node || node->type() != engine::JsonNode::Type::Number) return std::nullopt;
    const std::string& t = node->Text();
    // Nineteen digits make at most 9999999999999999999, which still fits in 64 bits, so the sum
    // below cannot wrap round; a twentieth digit could make it.
    if (t.empty() || t.size() > 19) return std::nullopt;
    uint64_t v = 0;
    // A sign, a point or an exponent ends it here: -1, 1.5 and 1e3 are numbers in JSON, but none
    // is taken as a count.
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > limit) return std::nullopt;
    return v;
}

// Points into the node, so the text lives only as long as the parsed document; the callers copy
// it.
const std::string* Text(const engine::JsonNode* node) {
    return node && node->type() == engine::JsonNode::Type::String ? &node->Text() : nullptr;
}

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The members of format 1 (every later format starts from them).
bool ReadFormat1(const engine::JsonNode& root, PackManifest& m, std::string& error) {
    const std::string* id = Text(root.Find("id"));
    if (!id || !IsAdventureId(*id))
        return Fail(error, "the manifest's \"id\" is not an adventure ID (letters, digits and _, starting with a letter)");
    // Stored only after the check, since CheckManifest builds folder names from it.
    m.id = *id;
    const std::string* version = Text(root.Find("version"));
    if (!version || !IsVersion(*version))
        return Fail(error, "the manifest's \"version\" is not a version such as 1.0 or 2.1.3");
    m.version = *version;
    const std::string* author = Text(root.Find("author"));
    if (!author) return Fail(error, "the manifest has no \"author\"");
    m.author = *author;
    const engine::JsonNode* titles = root.Find("title");
    if (!titles || !titles->IsObject() || titles->Count() == 0)
        return Fail(error, "the manifest has no \"title\" (an object of titles by language)");
    for (int i = 0; i < titles->Count(); ++i) {
        const std::string* t = Text(titles->At(i));
        if (!t) return Fail(error, "the manifest's title in " + Printable(titles->NameAt(i)) + " is not a text");
        // An empty title is let in here; Title passes over it.
        m.titles[titles->NameAt(i)] = *t;
    }
    const engine::JsonNode* languages = root.Find("languages");
    if (!languages || !languages->IsArray())
        return Fail(error, "the manifest has no \"languages\" (a list of language names)");
    for (int i = 0; i < languages->Count(); ++i) {
        const std::string* l = Text(languages->At(i));
        if (!l) return Fail(error, "the manifest's \"languages\" holds something that is not a language name");
        m.languages.push_back(*l);
    }
    auto size = Count(root.Find("size"), UINT64_MAX / 2);
    if (!size) return Fail(error, "the manifest's \"size\" is not a number of bytes");
    m.size = *size;
    const engine::JsonNode* files = root.Find("files");
    if (!files || !files->IsArray()) return Fail(error, "the manifest has no \"files\" (the list of the pack's files)");
    if (files->Count() > PackManifest::kMaxFiles)
        return Fail(error, "the manifest lists more than " + std::to_string(PackManifest::kMaxFiles) + " files");
    for (int i = 0; i < files->Count(); ++i) {
        const engine::JsonNode* f = files->At(i);
        PackedFile file;
        const std::string* path = f && f->IsObject() ? Text(f->Find("path")) : nullptr;
        if (!path) return Fail(error, "entry " + std::to_string(i + 1) + " of the manifest's \"files\" has no \"path\"");
        // Not checked as a path here: CheckManifest accepts a listed file only if the archive
        // holds one of exactly that name, and the reader has put those names through PathProblem.
        file.path = *path;
        auto fileSize = Count(f->Find("size"), UINT64_MAX / 2);
        const std::string* digest = Text(f->Find("sha256"));
        if (!fileSize || !digest || !IsHexDigest(*digest))
            return Fail(error, "the manifest's entry for \"" + Printable(file.path) + "\" needs a \"size\" and a \"sha256\"");
        file.size = *fileSize;
        file.sha256 = *digest;
        if (m.Find(file.path)) return Fail(error, "the manifest lists \"" + Printable(file.path) + "\" twice");
        m.files.push_back(std::move(file));
    }
    return true;
}

}  // namespace

// The test for a leading dot comes first so that v[i - 1] below is not read at i = 0. "1..2", ".5"
// and "1." fail; "01.2" passes, as leading zeros do not matter to CompareVersions.
bool IsVersion(const std::string& v) {
    if (v.empty() || v.size() > 32 || v.front() == '.' || v.back() == '.') return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '.' && v[i - 1] == '.') return false;
        if (v[i] != '.' && (v[i] < '0' || v[i] > '9')) return false;
    }
    return true;
}

// Takes one part from each text per round until both are used up. For "1.10" and "1.9" the first
// parts are equal, then "10" has two digits against one, so the result is 1. For "1.0" and "1" the
// second round compares two empty texts, since the "0" is skipped and nothing is left of "1": they
// are equal.
int CompareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Each part compared as a number: leading zeros skipped, then the
        // longer run of digits is the larger.
        auto part = [](const std::string& s, size_t& k) {
            while (k < s.size() && s[k] == '0') ++k;
            size_t from = k;
            while (k < s.size() && s[k] != '.') ++k;
            std::string digits = s.substr(from, k - from);
            if (k < s.size()) ++k;
            return digits;
        };
        std::string x = part(a, i), y = part(b, j);
        if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
        // With equal lengths, digit texts sort as their numbers do.
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

const PackedFile* PackManifest::Find(const std::string& path) const {
    for (const PackedFile& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

// Empty titles count as missing at each step. The last resort before the ID is the first filled
// title in the map's order, by language name, so the choice is the same each time.
std::string PackManifest::Title(const std::string& locale) const {
    for (const std::string& l : {locale, std::string("English")})
        if (auto it = titles.find(l); it != titles.end() && !it->second.empty()) return it->second;
    for (const auto& [l, t] : titles)
        if (!t.empty()) return t;
    return id;
}

std::string PackManifest::ToJson() const {
    nlohmann::ordered_json j;
    j["formatVersion"] = formatVersion;
    j["id"] = id;
    j["version"] = version;
    j["title"] = nlohmann::ordered_json::object();
    for (const auto& [locale, title] : titles) j["title"][locale] = title;
    j["author"] = author;
    j["languages"] = languages;
    j["size"] = size;
    j["files"] = nlohmann::ordered_json::array();
    for (const PackedFile& f : files) j["files"].push_back({{"path", f.path}, {"size", f.size}, {"sha256", f.sha256}});
    // Text that is not valid UTF-8 gets replacement characters; the library's default handler
    // would throw instead.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Lets CheckManifest tell a newer format from a broken manifest after Parse has given nothing. A
// number above a million counts as none.
int PackManifest::FormatOf(std::string_view text) {
    engine::JsonDocument doc = engine::ParseJson(text);
    if (!doc.root || !doc.root->IsObject()) return 0;
    auto format = Count(doc.root->Find("formatVersion"), 1000000);
    return format ? static_cast<int>(*format) : 0;
}

std::optional<PackManifest> PackManifest::Parse(std::string_view text, std::string& error) {
    engine::JsonDocument doc = engine::ParseJson(text);
    if (doc.error) {
        error = "the manifest is not JSON (" + doc.error->ToString() + ")";
        return std::nullopt;
    }
    if (!doc.root || !doc.root->IsObject()) {
        error = "the manifest is not a JSON object";
        return std::nullopt;
    }
    // The format is read first: a pack from a newer app is told as such,
    // whatever else its manifest holds.
    auto format = Count(doc.root->Find("formatVersion"), 1000000);
    if (!format || *format < 1) {
        error = "the manifest has no \"formatVersion\" (a whole number)";
        return std::nullopt;
    }
    if (*format > static_cast<uint64_t>(kFormatVersion)) {
        error = "this adventure needs a newer KAVRIN: its pack is format " + std::to_string(*format) +
                ", and this app reads packs up to format " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    if (*format < static_cast<uint64_t>(kOldestFormatVersion)) {
        error = "the pack is format " + std::to_string(*format) + ", which no KAVRIN ever wrote";
        return std::nullopt;
    }
    PackManifest m;
    m.formatVersion = static_cast<int>(*format);
    // Format 1 is the only one so far; a later format reads its own members
    // after these.
    if (!ReadFormat1(*doc.root, m, error)) return std::nullopt;
    return m;
}

}  // namespace kavrin::packs
