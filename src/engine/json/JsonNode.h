#pragma once
// The JSON document tree every content file is read into. Scalars are kept as
// their text (numbers exactly as written, true/false/null as those words), so
// "60" and 60 read the same to the binder. Objects keep their member order;
// when a name occurs twice the later value replaces the earlier one in place.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class JsonNode {
public:
    enum class Type { Object, Array, String, Number, Bool, Null };

    JsonNode() = default;  // an empty object
    explicit JsonNode(Type type, std::string text = {});
    static JsonNode MakeObject() { return JsonNode(Type::Object); }
    static JsonNode MakeArray() { return JsonNode(Type::Array); }
    static JsonNode MakeString(std::string text) { return JsonNode(Type::String, std::move(text)); }

    JsonNode(const JsonNode& other);
    JsonNode& operator=(const JsonNode& other);
    JsonNode(JsonNode&&) noexcept = default;
    JsonNode& operator=(JsonNode&&) noexcept = default;
    ~JsonNode() = default;

    Type type() const { return _type; }
    bool IsObject() const { return _type == Type::Object; }
    bool IsArray() const { return _type == Type::Array; }
    bool IsScalar() const { return !IsObject() && !IsArray(); }

    // Members of an object, elements of an array; 0 for a scalar.
    int Count() const { return static_cast<int>(_children.size()); }
    // A scalar's text; the empty text for an object or an array.
    const std::string& Text() const;
    // The text read as a floating-point number; 0 when it is not one.
    double Number() const;

    // The member of that exact name (case-sensitive), or null ("missing").
    const JsonNode* Find(std::string_view name) const;
    // Element i of an array, or the value of member i of an object; null
    // outside the range or on a scalar.
    const JsonNode* At(int index) const;
    // Name of member i of an object (empty for arrays and scalars).
    const std::string& NameAt(int index) const;

    // Building. Add on an existing name replaces that member's value in place.
    JsonNode& Add(std::string name, JsonNode value);
    JsonNode& Append(JsonNode value);

private:
    void RebuildIndex();
    Type _type = Type::Object;
    std::string _text;
    std::vector<JsonNode> _children;
    std::vector<std::string> _names;  // objects only, parallel to _children
    // Name lookup for large objects (string tables hold thousands of keys).
    std::unique_ptr<std::unordered_map<std::string, std::uint32_t>> _index;
};

}  // namespace engine
