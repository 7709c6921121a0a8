#pragma once
// One content file as the tools see it: its text, the document the app's
// JSON reader makes of it, and where each member starts. Problems are
// reported against the file at the member they concern.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Diagnostics.h"
#include "JsonPositions.h"
#include "RecordSchema.h"
#include "engine/json/JsonNode.h"

namespace kavrin::tools {

// Questions to the file system that never throw: a path it refuses (a link
// that leads to itself, a name too long) reads as nothing there; the loader
// says why when the file is read.
bool IsRegularFile(const std::filesystem::path& p);
bool PathExists(const std::filesystem::path& p);
bool IsFolder(const std::filesystem::path& p);

class SourceFile {
public:
    // Reads and parses `file`; `displayPath` names it in reports. A file
    // that cannot be read or parsed is reported and gives nothing; an empty
    // one is reported and gives a file without a document.
    // `contentRoot` is the folder the app reads from (empty: the file's own folder).
    static std::optional<SourceFile> Load(const std::filesystem::path& file, const std::string& displayPath,
                                          Report& report, const std::filesystem::path& contentRoot = {});

    const std::string& path() const { return _path; }
    const std::string& text() const { return _text; }  // as read
    const engine::JsonNode* root() const { return _root.get(); }
    SourcePos At(const std::string& pointer) const { return _positions.Of(pointer); }
    bool Has(const std::string& pointer) const { return _positions.Has(pointer); }

    void Error(Report& report, const std::string& pointer, const std::string& message) const;
    void Warning(Report& report, const std::string& pointer, const std::string& message) const;

    // Binds `record` (made by `schema`) with the content binder, exactly as
    // the app's loaders do, and reports every binding error and format
    // problem at the member it comes from. False when the app's own binding
    // of this file ends in an error (the rest of the record then keeps its
    // defaults, and the app gets no usable record from the file).
    bool Bind(const RecordSchema& schema, void* record, Report& report) const;

    // "/codes/3/type" as an author reads it: "codes[3].type".
    static std::string FieldPath(const std::string& pointer);

private:
    SourceFile() = default;
    void Locate(const RecordSchema& schema, const engine::JsonNode& node, const std::string& pointer,
                Report& report, bool& firstError) const;
    void LocateField(const RecordSchema& schema, const FieldView& field, const engine::JsonNode& member,
                     const std::string& pointer, Report& report, bool& firstError) const;

    std::string _path;
    std::string _text;
    std::shared_ptr<engine::JsonNode> _root;
    JsonPositions _positions;
};

}  // namespace kavrin::tools
