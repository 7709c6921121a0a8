/*
 * Holds one JSON value as a node that owns its children by value. Objects keep names and children
 * in two vectors of equal length, and Add brings in a hash index once there are many members. The
 * index maps names to positions, not pointers, so it stays right when the vectors grow or the node
 * is moved. Code that changes members has to keep all three in step.
 */
#include "JsonNode.h"

#include "engine/core/NumberText.h"

namespace engine {

namespace {
const std::string kEmpty;
// Below this many members a linear scan beats hashing.
constexpr size_t kIndexThreshold = 16;
}  // namespace

JsonNode::JsonNode(Type type, std::string text) : _type(type), _text(std::move(text)) {}

JsonNode::JsonNode(const JsonNode& other)
    : _type(other._type), _text(other._text), _children(other._children), _names(other._names) {
    if (other._index) RebuildIndex();
}

JsonNode& JsonNode::operator=(const JsonNode& other) {
    if (this != &other) {
        // Copying first keeps this right when the source is a child of this node, which the move
        // then destroys.
        JsonNode copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const std::string& JsonNode::Text() const { return IsScalar() ? _text : kEmpty; }

double JsonNode::Number() const {
    if (_type != Type::Number && _type != Type::String) return 0;
    const char* first = _text.data();
    const char* last = first + _text.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    // Unreadable text gives 0, the same as a real 0. The sign skipped above lets "+5" read as 5.
    if (ParseDouble(std::string_view(first, static_cast<size_t>(last - first)), value) != NumberParse::Ok) return 0;
    return value;
}

const JsonNode* JsonNode::Find(std::string_view name) const {
    if (_type != Type::Object) return nullptr;
    if (_index) {
        auto it = _index->find(std::string(name));
        return it == _index->end() ? nullptr : &_children[it->second];
    }
    for (size_t i = 0; i < _names.size(); ++i)
        if (_names[i] == name) return &_children[i];
    return nullptr;
}

const JsonNode* JsonNode::At(int index) const {
    if (IsScalar() || index < 0 || index >= Count()) return nullptr;
    return &_children[static_cast<size_t>(index)];
}

const std::string& JsonNode::NameAt(int index) const {
    if (_type != Type::Object || index < 0 || index >= Count()) return kEmpty;
    return _names[static_cast<size_t>(index)];
}

// On an array or scalar the name is dropped and the value appended. Adding a, b and a again keeps
// the order a, b with the new value in a. The returned reference can dangle after the next Add or
// Append.
JsonNode& JsonNode::Add(std::string name, JsonNode value) {
    if (_type != Type::Object) return Append(std::move(value));
    if (_index) {
        auto it = _index->find(name);
        if (it != _index->end()) return _children[it->second] = std::move(value);
    } else {
        for (size_t i = 0; i < _names.size(); ++i)
            if (_names[i] == name) return _children[i] = std::move(value);
    }
    _names.push_back(std::move(name));
    _children.push_back(std::move(value));
    // The 17th member is the first to exceed the threshold and builds the index; later ones are
    // entered singly.
    if (_index)
        _index->emplace(_names.back(), static_cast<std::uint32_t>(_names.size() - 1));
    else if (_names.size() > kIndexThreshold)
        RebuildIndex();
    return _children.back();
}

JsonNode& JsonNode::Append(JsonNode value) {
    if (_type == Type::Object) return Add(std::to_string(_children.size()), std::move(value));
    if (IsScalar()) {  // a scalar becomes an array when something is appended
        _type = Type::Array;
        _text.clear();
    }
    _children.push_back(std::move(value));
    return _children.back();
}

void JsonNode::RebuildIndex() {
    _index = std::make_unique<std::unordered_map<std::string, std::uint32_t>>();
    _index->reserve(_names.size() * 2);
    for (size_t i = 0; i < _names.size(); ++i) (*_index)[_names[i]] = static_cast<std::uint32_t>(i);
}

}  // namespace engine
