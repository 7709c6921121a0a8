#pragma once
// How a content record describes its fields to the binder: one line per
// field (name, member, ignore marker), in declaration order, written next to
// the record's definition with the KAVRIN_FIELD macros of Binder.h.
#include <vector>

namespace engine { class JsonNode; }

namespace kavrin {

struct FieldInfo {
    const char* name;
    void (*bind)(void* record, const engine::JsonNode& member);
    bool ignored;  // in-memory state, never read from a file
};

struct RecordInfo {
    const char* typeName;
    std::vector<FieldInfo> fields;
};

struct EnumMember {
    const char* name;
    long long value;
};

struct EnumInfo {
    const char* typeName;
    std::vector<EnumMember> members;
};

}  // namespace kavrin
