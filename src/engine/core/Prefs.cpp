#include "Prefs.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AtomicFile.h"
#include "Log.h"
#include "UserFiles.h"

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
std::string SetAside(const std::string& path) {
    std::error_code ec;
    const std::string aside = FreeSideName(path, ".unreadable");
    fs::copy_file(path, aside, fs::copy_options::none, ec);
    return ec ? std::string() : aside;
}
}  // namespace

void Prefs::Open(const std::string& path) {
    auto& s = State();
    s.path = path;
    s.values = json::object();
    s.saveFailedLogged = false;
    s.unsaved = false;
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    json parsed = in ? json::parse(ss.str(), nullptr, false) : json(json::value_t::discarded);
    if (parsed.is_discarded() || !parsed.is_object()) {
        const std::string aside = SetAside(path);
        Log::Warning("Preferences file '" + path + "' is unreadable; using the default settings" +
                     (aside.empty() ? std::string() : " (the file is kept as '" + aside + "')"));
        return;
    }
    s.values = std::move(parsed);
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
    std::string text = s.values.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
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
