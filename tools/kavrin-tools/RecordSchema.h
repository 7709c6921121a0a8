#pragma once
// A read-side view of the content records: for each field the binder fills,
// its name, its shape in a file, and how to write its bound value back as
// JSON. The binder's own field tables (Record.h) only know how to fill a
// field; the tools also need to read it. Each view lists the fields in the
// same order as the record's binder table (the tests hold the two together).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/Record.h"

namespace engine { class JsonNode; }

namespace kavrin::tools {

// What a field expects in a file.
enum class FieldShape {
    Value,        // a scalar that becomes a number, a flag or an enumeration
    Text,         // a scalar taken as its text
    Array,        // a JSON array (anything else binds as an empty array)
    List,         // a JSON array or one comma-separated text
    RecordArray,  // a JSON array of objects
    RecordList,   // a JSON array of objects (a text cannot become a record)
    Dictionary,   // an object whose member values are texts
};

struct RecordSchema;

struct FieldView {
    const char* name;
    FieldShape shape;
    const RecordSchema* element;  // the records of a RecordArray / RecordList
    nlohmann::ordered_json (*write)(const void* record);
};

struct RecordSchema {
    const char* typeName;
    const RecordInfo& (*binderInfo)();
    std::vector<FieldView> fields;
    void* (*create)();  // a fresh record with its constructor defaults
    void (*destroy)(void* record);
    // Binds the record with the content binder, exactly as the loaders do.
    void (*bind)(void* record, const engine::JsonNode& node);
    nlohmann::ordered_json (*write)(const void* record);

    const FieldView* Find(const std::string& name) const;
};

const RecordSchema& AdventureSchema();
const RecordSchema& CatalogueSchema();
const RecordSchema& StringTableSchema();
const RecordSchema& MachineFormSchema();  // a data-form machine
const std::vector<const RecordSchema*>& AllSchemas();  // every record a file can hold

// A member the app's binder ignores and the tools read: a string table's
// "untranslated", the keys whose text waits for its translation.
bool ToolMember(const RecordSchema& schema, const std::string& name);

// Canonical text of a bound record: two-space indentation, fields in
// declaration order, enumerations by name, dictionary keys sorted.
std::string CanonicalText(const nlohmann::ordered_json& value);

}  // namespace kavrin::tools
