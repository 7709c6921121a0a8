/*
 * Loads a content file and binds it to a record in two passes. Load reads and parses the text and
 * scans it for the position of each member, which later reports rely on. Bind first fills the
 * caller's record in one go with the log held back, then walks the same document again through
 * Locate and LocateField, which call each other for arrays of records, to tie each problem to its
 * member. One firstError flag runs through that whole walk.
 */
#include "SourceFile.h"

#include <fstream>
#include <sstream>

#include "content/Binder.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/json/JsonReader.h"

namespace kavrin::tools {

bool IsRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

bool PathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

namespace {

// Folds ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Whatever is neither object nor array is called a text, so a bare number is too.
const char* KindOf(const engine::JsonNode& node) {
    if (node.IsObject()) return "an object";
    if (node.IsArray()) return "an array";
    return "a text";
}

// A throwaway record to try a binding on. The destructor hands it back to the schema even when an
// exception passes through; copying is off because two owners would destroy it twice. The schema
// must outlive it.
struct ScratchRecord {
    const RecordSchema& schema;
    void* record;
    explicit ScratchRecord(const RecordSchema& s) : schema(s), record(s.create()) {}
    ~ScratchRecord() { schema.destroy(record); }
    ScratchRecord(const ScratchRecord&) = delete;
    ScratchRecord& operator=(const ScratchRecord&) = delete;
};

// Searches the binder's own field table, which is separate from schema.fields and also marks the
// ignored members.
const FieldInfo* BinderField(const RecordSchema& schema, const std::string& name) {
    for (const FieldInfo& f : schema.binderInfo().fields)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace

std::optional<SourceFile> SourceFile::Load(const std::filesystem::path& file, const std::string& displayPath,
                                           Report& report, const std::filesystem::path& contentRoot) {
    // Read exactly as the app reads: through its loader, confined to the
    // content folder (a link that leads out of it is refused there too), with
    // its size limit.
    const std::filesystem::path root = contentRoot.empty() ? file.parent_path() : contentRoot;
    engine::FileLoader loader(root.string());
    std::error_code ec;
    const std::string url = std::filesystem::absolute(file, ec).string();
    if (!loader.Resolve(url)) {
        report.Error(displayPath, {}, "the app refuses to read this file: it leads outside the content folder (a symbolic link?)");
        return std::nullopt;
    }
    engine::FileResult read = loader.LoadText(url);
    if (!read.ok) {
        std::string why = read.error;
        // Puts the display path wherever the loader's message names the full one. The search goes
        // on behind the inserted text, so a display path that itself contains the url cannot make
        // this loop forever.
        for (size_t at = why.find(url); at != std::string::npos; at = why.find(url, at + displayPath.size()))
            why.replace(at, url.size(), displayPath);
        report.Error(displayPath, {}, why);
        return std::nullopt;
    }
    SourceFile f;
    f._path = displayPath;
    f._text = std::move(read.data);
    engine::JsonDocument doc = engine::ParseJson(f._text);
    if (doc.error) {
        report.Error(displayPath, {doc.error->line, doc.error->column}, "JSON does not parse: " + doc.error->message);
        return std::nullopt;
    }
    // Unlike a parse error, this still returns a file; its root stays null, and Bind then leaves
    // the record untouched and returns true.
    if (!doc.root) {
        report.Error(displayPath, {}, "the file is empty: the app reads no document from it");
        return f;
    }
    f._root = std::move(doc.root);
    f._positions = JsonPositions::Scan(f._text);
    for (const JsonPositions::Repeat& r : f._positions.repeats())
        report.Warning(displayPath, r.pos, "\"" + FieldPath(r.pointer) + "\" is given twice: the later value wins");
    return f;
}

void SourceFile::Error(Report& report, const std::string& pointer, const std::string& message) const {
    report.Error(_path, At(pointer), message);
}

void SourceFile::Warning(Report& report, const std::string& pointer, const std::string& message) const {
    report.Warning(_path, At(pointer), message);
}

// Cuts the pointer at each slash and unescapes a part only afterwards, so an escaped slash inside
// a name does not split it: "/a~1b/0" gives parts "a~1b" and "0", and so "a/b[0]".
std::string SourceFile::FieldPath(const std::string& pointer) {
    std::string out;
    size_t i = 0;
    while (i < pointer.size()) {
        size_t next = pointer.find('/', i + 1);
        std::string part = pointer.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
        std::string name;
        for (size_t k = 0; k < part.size(); ++k) {
            if (part[k] == '~' && k + 1 < part.size()) {
                // "~1" stands for a slash and "~0" for a tilde; the second character is consumed
                // with the first.
                name += part[k + 1] == '1' ? '/' : '~';
                ++k;
            } else {
                name += part[k];
            }
        }
        // Only the digits decide, not the document: a member named "12" in an object also reads as
        // "[12]".
        bool index = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
        out += index ? "[" + name + "]" : (out.empty() ? name : "." + name);
        if (next == std::string::npos) break;
        i = next;
    }
    // The empty pointer is the document itself.
    return out.empty() ? "the file" : out;
}

// The return value tells only whether the record is usable. Problems found by the second pass are
// reported but do not turn it false: an array element that is no object is an error in the report,
// yet the result stays true if the real binding ran through.
bool SourceFile::Bind(const RecordSchema& schema, void* record, Report& report) const {
    if (!_root) return true;  // no document: the record keeps its defaults, like the app's
    bool appBindingStopped = false;
    std::string appError;
    {
        engine::LogCapture quiet;  // the located pass below reports these lines
        try {
            schema.bind(record, *_root);
        } catch (const std::exception& e) {
            appBindingStopped = true;
            appError = e.what();
        }
    }
    // Stays true until LocateField reports a binding exception. If it is still true after the walk
    // although the real binding threw, no member was found to blame, and the error is reported
    // against the whole file.
    bool firstError = true;
    if (!_root->IsObject()) {
        Error(report, "", std::string("the file must hold one JSON object (for ") + schema.typeName + "), not " +
                              KindOf(*_root));
        return false;
    }
    Locate(schema, *_root, "", report, firstError);
    if (appBindingStopped && firstError) Error(report, "", "binding error: " + appError);  // not located: say it anyway
    return !appBindingStopped;
}

// Looks at the members twice: first in file order for names the schema does not know, then in
// schema order for the fields it does. Fields missing from the file are passed over without a
// report.
void SourceFile::Locate(const RecordSchema& schema, const engine::JsonNode& node, const std::string& pointer,
                        Report& report, bool& firstError) const {
    for (int i = 0; i < node.Count(); ++i) {
        const std::string& name = node.NameAt(i);
        if (schema.Find(name) || ToolMember(schema, name)) continue;
        std::string where = JsonPositions::Child(pointer, name);
        // Has to come before the general warning, which would otherwise call a known but ignored
        // member no field at all.
        if (const FieldInfo* f = BinderField(schema, name); f && f->ignored) {
            Warning(report, where, "\"" + name + "\" is game state kept in memory; the app never reads it from a file");
            continue;
        }
        std::string hint;
        // Exact names were passed over above, so a match here differs in letter case only, such as
        // "Type" for "type".
        for (const FieldView& f : schema.fields)
            if (SameIgnoringCase(f.name, name)) hint = " (member names are case-sensitive: did you mean \"" +
                                                       std::string(f.name) + "\"?)";
        Warning(report, where, "\"" + name + "\" is no field of " + schema.typeName + ": the app ignores it" + hint);
    }
    for (const FieldView& field : schema.fields) {
        const engine::JsonNode* member = node.Find(field.name);
        if (member) LocateField(schema, field, *member, JsonPositions::Child(pointer, field.name), report, firstError);
    }
}

// Checks the JSON shape against the field's shape first, then binds the member alone to see what
// the binder itself says about it.
void SourceFile::LocateField(const RecordSchema& schema, const FieldView& field, const engine::JsonNode& member,
                             const std::string& pointer, Report& report, bool& firstError) const {
    const std::string name = FieldPath(pointer);
    bool wantsArray = field.shape == FieldShape::Array || field.shape == FieldShape::RecordArray;
    if (wantsArray && !member.IsArray()) {
        Warning(report, pointer, "\"" + name + "\" needs a JSON array: " + KindOf(member) +
                                     (member.IsObject() ? " binds as the array of its values" : " binds as an empty array"));
    }
    // Elements are walked one by one and the method returns after them. Binding the whole array
    // below as well would report the problems of its elements a second time, at the array instead
    // of at the member.
    if (field.element && member.IsArray()) {
        for (int i = 0; i < member.Count(); ++i) {
            const engine::JsonNode& e = *member.At(i);
            std::string at = JsonPositions::Child(pointer, i);
            if (!e.IsObject()) {
                Error(report, at, "\"" + FieldPath(at) + "\" must be an object (for " + field.element->typeName +
                                      "), not " + KindOf(e) + ": it binds as one with every default");
                continue;
            }
            Locate(*field.element, e, at, report, firstError);
        }
        return;
    }
    if (field.shape == FieldShape::Text && !member.IsScalar())
        Warning(report, pointer, "\"" + name + "\" needs a text: " + KindOf(member) + " gives the empty text");
    if (field.shape == FieldShape::Dictionary && member.IsObject()) {
        for (int i = 0; i < member.Count(); ++i)
            if (!member.At(i)->IsScalar()) {
                std::string at = JsonPositions::Child(pointer, member.NameAt(i));
                Warning(report, at, "the text of \"" + member.NameAt(i) + "\" is " + KindOf(*member.At(i)) +
                                        ": the app stores the empty text");
            }
    }
    const FieldInfo* binderField = BinderField(schema, field.name);
    if (!binderField) return;  // the tests keep the two tables in step
    // A fresh record for each member keeps the caller's record out of this pass and lets later
    // fields be tried after one has failed.
    ScratchRecord scratch(schema);
    engine::LogCapture log;
    try {
        binderField->bind(scratch.record, member);
    } catch (const std::exception& e) {
        std::string message = "binding error in \"" + name + "\": " + e.what();
        // Only the first exception of the walk gets this note. With two bad fields, both are
        // reported, but just the one met first is named as the stopping point.
        if (firstError) message += " (the app stops binding the file here)";
        firstError = false;
        Error(report, pointer, message);
    }
    // Lines logged before an exception are still looked at here. This depends on the wording of
    // the log: if the "Can't convert" or "to type bool" text changes, the warning is lost or names
    // the wrong fallback value.
    for (const std::string& line : log.lines) {
        if (line.rfind("Can't convert", 0) != 0) continue;
        bool flag = line.find("to type bool") != std::string::npos;
        Warning(report, pointer, "\"" + name + "\": " + line + (flag ? "; it reads as false" : "; it reads as 0"));
    }
}

}  // namespace kavrin::tools
