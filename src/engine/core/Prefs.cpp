#include "Prefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "AtomicFile.h"
#include "FileLoader.h"
#include "Log.h"
#include "UserFiles.h"
#include "engine/json/JsonReader.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
struct PrefsState {
    json values = json::object();
    std::string path;  // empty: in memory only
    bool saveFailedLogged = false;
    bool unsaved = false;  // the last save failed: the next Set tries again
};

PrefsState& State() {
    static PrefsState* s = new PrefsState();
    return *s;
}

// Setting what is already stored writes nothing: a save is two fsyncs, and
// the app sets its language again at every start.
bool AlreadyStored(const std::string& key, const json& value) {
    auto& s = State();
    auto it = s.values.find(key);
    return !s.unsaved && it != s.values.end() && *it == value;
}

// Keeps an unreadable file next to the new one instead of overwriting the
// player's settings with defaults on the first save. A later unreadable file
// gets a name of its own: the first copy may be the one worth recovering.
// The file is moved, not copied: what is set aside may be a pipe, a link to
// a device or hundreds of megabytes, none of which is read to keep it.
std::string SetAside(const std::string& path) {
    std::error_code ec;
    const std::string aside = FreeSideName(path, ".unreadable");
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
}

// Preferences are a flat object of numbers and texts. The file is read
// into exactly that: members holding an object or an array are left out
// (nothing the app writes has one), and nesting beyond what content files
// may hold makes the file unreadable rather than a tree that every later
// step would have to walk.
class FlatReader {
public:
    explicit FlatReader(json& out) : _out(out) {}

    bool null() { return Scalar(json(nullptr)); }
    bool boolean(bool v) { return Scalar(json(v)); }
    bool number_integer(json::number_integer_t v) { return Scalar(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Scalar(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Scalar(json(v)); }
    bool string(json::string_t& v) { return Scalar(json(std::move(v))); }
    bool binary(json::binary_t&) { return Scalar(json()); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        if (_depth == 1) _key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        _problem = "it is not valid JSON";
        return false;
    }

    const std::string& problem() const { return _problem; }

private:
    bool Scalar(json v) {
        if (_depth == 0) return Refuse("it is not an object");
        if (_depth == 1) _out[_key] = std::move(v);
        return true;
    }
    bool Open(bool object) {
        if (_depth == 0 && !object) return Refuse("it is not an object");
        if (_depth >= kMaxJsonDepth) return Refuse("it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        if (_depth == 1) _out.erase(_key);  // the last value of a key counts
        ++_depth;
        return true;
    }
    bool Close() {
        --_depth;
        return true;
    }
    bool Refuse(std::string why) {
        _problem = std::move(why);
        return false;
    }

    json& _out;
    int _depth = 0;
    std::string _key;
    std::string _problem;
};

// The members of `text` when it is a preferences file, or why it is not one.
std::string ReadFlat(const std::string& text, json& out) {
    out = json::object();
    FlatReader reader(out);
    const bool ok = json::sax_parse(text, &reader);
    if (ok && reader.problem().empty()) return {};
    out = json::object();
    return reader.problem().empty() ? "it is not valid JSON" : reader.problem();
}

// One member a line, every value a number or a text: writing it needs no
// recursion, whatever was asked of the preferences.
std::string WriteFlat(const json& values) {
    if (values.empty()) return "{}\n";
    std::string text = "{";
    const char* separator = "\n ";
    for (const auto& [key, value] : values.items()) {
        text += separator;
        text += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        text += ": ";
        text += value.dump(-1, ' ', false, json::error_handler_t::replace);
        separator = ",\n ";
    }
    return text + "\n}\n";
}
}  // namespace

void Prefs::Open(const std::string& path) {
    auto& s = State();
    s.path = path;
    s.values = json::object();
    s.saveFailedLogged = false;
    s.unsaved = false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)) || ec) return;
    // The rules of content files: a regular file within the size limit.
    FileResult read = FileLoader::ReadRegularFile(path, FileLoader::kMaxTextFileBytes, path, "a preferences file");
    std::string problem;
    if (!read.ok) problem = read.reason;
    else problem = ReadFlat(read.data, s.values);
    if (problem.empty()) return;
    const std::string aside = SetAside(path);
    Log::Warning("Preferences file '" + path + "' is unreadable (" + problem + "); using the default settings" +
                 (aside.empty() ? std::string() : " (the file is kept as '" + aside + "')"));
}

void Prefs::OpenInMemory() {
    auto& s = State();
    s.path.clear();
    s.values = json::object();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    auto n = it->get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return defaultValue;
    return static_cast<int>(n);
}

void Prefs::SetInt(const std::string& key, int value) {
    if (AlreadyStored(key, json(value))) return;
    State().values[key] = value;
    Save();
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    if (AlreadyStored(key, json(value))) return;
    State().values[key] = value;
    Save();
}

bool Prefs::HasKey(const std::string& key) { return State().values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
    State().values.erase(key);
    Save();
}

void Prefs::DeleteAll() {
    State().values = json::object();
    Save();
}

void Prefs::Save() {
    auto& s = State();
    if (s.path.empty()) return;
    const std::string text = WriteFlat(s.values);
    std::string why;
    if (WriteFileAtomically(s.path, text, &why)) {
        s.unsaved = false;
        UserFiles::Persist();
        return;
    }
    s.unsaved = true;
    if (!s.saveFailedLogged) Log::Error("Preferences could not be saved to '" + s.path + "': " + why);
    s.saveFailedLogged = true;
}

const std::string& Prefs::Path() { return State().path; }

}  // namespace engine
