/*
 * Turns JSON text into a JsonNode tree by letting nlohmann's SAX parser drive TreeBuilder, so no
 * nlohmann value tree is built in between. ParseJson owns a cursor that TrackingIterator moves
 * with the reading; TreeBuilder looks through it to see the raw text behind an event. Open and
 * Close keep a stack of the containers still open, and Insert hangs a new value on the top one. A
 * handler that returns false stops the parse, and the tree built so far is then not handed out.
 */
#include "JsonReader.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {

// A character iterator that publishes how far the reader has read, so the
// handler can see the raw text around a value and where it stopped.
struct TrackingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    // Copies of the iterator carry the same pointer, so the position is published whichever copy
    // moves. Null on the end iterator, which is never advanced.
    const char** cursor = nullptr;

    reference operator*() const { return *p; }
    TrackingIterator& operator++() {
        ++p;
        if (cursor) *cursor = p;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& o) const { return p == o.p; }
    bool operator!=(const TrackingIterator& o) const { return p != o.p; }
};

// Where byte `offset` lies, as 1-based line and column (columns count
// characters, not bytes, so an accented name does not shift the caret).
void LineColumn(std::string_view text, size_t offset, int& line, int& column) {
    offset = std::min(offset, text.size());
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter moves
            // the column once.
            ++column;
        }
    }
}

// The reader's own text without its "[json.exception...] ... column N: " prefix.
std::string CleanMessage(const std::string& what) {
    auto col = what.find("column ");
    if (col != std::string::npos) {
        auto colon = what.find(": ", col);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    // Errors that name no column, such as a number too large for a double, have only the bracketed
    // tag to cut off.
    auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

class TreeBuilder {
public:
    using json = nlohmann::json;

    TreeBuilder(std::string_view text, const char** cursor) : _text(text), _cursor(cursor) {}

    bool null() { return Scalar(JsonNode::Type::Null, "null"); }
    bool boolean(bool v) { return Scalar(JsonNode::Type::Bool, v ? "true" : "false"); }
    bool number_integer(json::number_integer_t v) {
        if (v == 0 && WasNegativeZero()) return Scalar(JsonNode::Type::Number, "-0");
        return Scalar(JsonNode::Type::Number, std::to_string(v));
    }
    bool number_unsigned(json::number_unsigned_t v) { return Scalar(JsonNode::Type::Number, std::to_string(v)); }
    // The raw digits are kept instead of the double, so 1.50 stays "1.50".
    bool number_float(json::number_float_t, const json::string_t& raw) { return Scalar(JsonNode::Type::Number, raw); }
    bool string(json::string_t& s) { return Scalar(JsonNode::Type::String, std::move(s)); }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(JsonNode::MakeObject()); }
    bool start_array(std::size_t) { return Open(JsonNode::MakeArray()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        // One pending key is enough: its value is the next event, and Insert moves the key out
        // before a nested object can bring its own.
        _key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // The reader counts the offending character as read.
        SetError(position > 0 ? position - 1 : 0, CleanMessage(ex.what()));
        return false;
    }

    std::unique_ptr<JsonNode> TakeRoot() { return std::move(_root); }
    std::optional<JsonError> TakeError() { return std::move(_error); }

private:
    // Returns the address of the stored node for Open to push. The pointer stays good while that
    // container is open, because its parent gains no further child until Close has popped it.
    JsonNode* Insert(JsonNode value) {
        if (_stack.empty()) {
            _root = std::make_unique<JsonNode>(std::move(value));
            return _root.get();
        }
        JsonNode* parent = _stack.back();
        if (parent->IsObject()) return &parent->Add(std::move(_key), std::move(value));
        return &parent->Append(std::move(value));
    }
    bool Scalar(JsonNode::Type type, std::string text) {
        Insert(JsonNode(type, std::move(text)));
        return true;
    }
    bool Open(JsonNode container) {
        // Checked before the push, so 256 containers may be open and the 257th is refused. The
        // cursor is already past its bracket, hence the step back by one.
        if (static_cast<int>(_stack.size()) >= kMaxJsonDepth) {
            SetError(Offset() > 0 ? Offset() - 1 : 0,
                     "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            return false;
        }
        _stack.push_back(Insert(std::move(container)));
        return true;
    }
    bool Close() {
        if (!_stack.empty()) _stack.pop_back();
        return true;
    }
    size_t Offset() const { return static_cast<size_t>(*_cursor - _text.data()); }
    // Integers reach us as values; only "-0" cannot be told from "0" that way.
    // The reader has read one character past the number unless it hit the end.
    bool WasNegativeZero() const {
        // In "[-0]" the cursor stands after the "]", so one step back puts end just behind the 0.
        // When "-0" ends the text, the last byte read is the 0 itself and no step is taken.
        size_t end = Offset();
        if (end > 0 && _text[end - 1] != '0') --end;
        return end >= 2 && _text[end - 1] == '0' && _text[end - 2] == '-';
    }
    void SetError(size_t offset, std::string message) {
        JsonError e;
        e.message = std::move(message);
        LineColumn(_text, offset, e.line, e.column);
        _error = std::move(e);
    }

    std::string_view _text;
    const char** _cursor;
    std::unique_ptr<JsonNode> _root;
    std::vector<JsonNode*> _stack;
    std::string _key;
    std::optional<JsonError> _error;
};

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

}  // namespace

std::string JsonError::ToString() const {
    return std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

JsonDocument ParseJson(std::string_view text) {
    JsonDocument doc;
    // Must come before the parser, which reports text without a value as an error.
    if (IsBlank(text)) return doc;
    const char* cursor = text.data();
    TreeBuilder builder(text, &cursor);
    TrackingIterator first{text.data(), &cursor};
    TrackingIterator last{text.data() + text.size(), nullptr};
    bool ok = nlohmann::json::sax_parse(first, last, &builder);
    doc.error = builder.TakeError();
    // Text after a complete value fails the parse although a root already exists, so the root is
    // taken only on full success.
    if (ok && !doc.error) {
        doc.root = builder.TakeRoot();
    } else if (!doc.error) {
        JsonError e;
        e.message = "the document could not be read";
        LineColumn(text, static_cast<size_t>(cursor - text.data()), e.line, e.column);
        doc.error = std::move(e);
    }
    return doc;
}

}  // namespace engine
