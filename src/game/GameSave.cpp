#include "game/GameSave.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "content/ContentFiles.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UserFiles.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "game/NumberInput.h"
#include "game/MachineHost.h"

namespace kavrin {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const GameSave::kFileName = "game-save.json";

// ---------------------------------------------------------------- the file pair

namespace save_store {

namespace {
std::string PathOf(const std::string& name) {
    const std::string& folder = engine::Application::persistentDataPath;
    return folder.empty() ? std::string() : (fs::path(folder) / name).string();
}
}  // namespace

bool Write(const std::string& name, const std::string& text) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    // Persist: in the browser the folder lives in memory until copied into
    // the page's storage; elsewhere it does nothing.
    if (text.empty()) {
        std::error_code ec;
        if (fs::remove(path, ec)) engine::UserFiles::Persist();
        return !ec;
    }
    static bool failing = false;  // one line until it works again
    std::string why;
    if (engine::WriteFileAtomically(path, text, &why)) {
        failing = false;
        engine::UserFiles::Persist();
        return true;
    }
    if (!failing) engine::Log::Error("The game could not be saved: " + why);
    failing = true;
    return false;
}

std::optional<std::string> Read(const std::string& name) {
    const std::string path = PathOf(name);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    // A save is a few kilobytes; a file far beyond that is read no further.
    std::string text;
    char buf[16384];
    for (size_t n; text.size() <= GameSave::kMaxBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    std::fclose(f);
    return text;
}

}  // namespace save_store

// ---------------------------------------------------------------- process state

namespace {

struct SaveState {
    std::optional<std::string> chosen;  // the save the players chose to resume
    std::string lastState;              // what was last written, clock aside
    double lastWrite = -1e9;            // real time of that write
    double lastCheck = -1e9;            // real time the game was last looked at
    bool stopped = false;               // this game is over: nothing more is written
    const Adventure* game = nullptr;    // the game screen the fields above belong to
};

SaveState& State() {
    static SaveState s;
    return s;
}

// Real seconds, a stalled or suspended process included, as the countdown counts them.
double Now() { return engine::Time::monotonic; }

std::string Hex64(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// The records' state bits as one text of '0' and '1', in record order.
template <class T, class Bit>
std::string Bits(const Array<T>& records, Bit bit) {
    std::string s;
    if (records)
        for (const T& r : *records) s += bit(r) ? '1' : '0';
    return s;
}

template <class T>
void CheckBits(const Array<T>& records, const std::string& bits, const char* what) {
    if (bits.size() != (records ? records->size() : 0))
        throw std::runtime_error(std::string("the adventure has another number of ") + what);
}

template <class T, class Set>
void SetBits(Array<T>& records, const std::string& bits, Set set) {
    for (size_t i = 0; records && i < records->size() && i < bits.size(); ++i) set((*records)[i], bits[i] == '1');
}

template <class T>
int IndexOf(const Array<T>& records, const T* record) {
    if (!records || !record) return -1;
    for (size_t i = 0; i < records->size(); ++i)
        if (&(*records)[i] == record) return static_cast<int>(i);
    return -1;
}

template <class T>
T* At(Array<T>& records, int index) {
    if (index < 0) return nullptr;
    if (!records || index >= static_cast<int>(records->size())) throw std::runtime_error("a record the adventure lacks");
    return &(*records)[static_cast<size_t>(index)];
}

bool Open(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Numbers of a save: a whole number in the range of an int, or a finite
// number; anything else (a text, 1e300) makes the save unusable.
int Int(const json& v) {
    if (!v.is_number_integer()) throw std::runtime_error("a number is not a whole number");
    const long long n = v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX ? INT64_MAX : v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("a number is out of range");
    return static_cast<int>(n);
}

double Real(const json& v) {
    if (!v.is_number()) throw std::runtime_error("a time is not a number");
    const double d = v.get<double>();
    // Far beyond any countdown: the float fields of the game could not hold it.
    if (!std::isfinite(d) || std::fabs(d) > 1e9) throw std::runtime_error("a time is out of range");
    return d;
}

}  // namespace

// ---------------------------------------------------------------- writing

// The one place that reaches into the game controller's fields.
struct GameSaveAccess {
    static json StateOf(const Adventure& a);
    static std::string SaveText(const Adventure& a, const json& state);
    static void Apply(Adventure& a, const json& doc);
    static void Step(Adventure& a);
    static bool Restore(Adventure& a);
};

// Everything but the clock: a change here is written at once.
json GameSaveAccess::StateOf(const Adventure& a) {
    AdventureCfg& cfg = *a.cfg;
    json s;
    s["playing"] = a._playing;
    s["pauseCount"] = a._pauseCount;
    s["penaltyCount"] = a._penaltyCount;
    s["codePenaltyCount"] = a._codePenaltyCount;
    s["requestedHintCount"] = a._requestedHintCount;
    s["machineErrorCount"] = a._machineErrorCount;
    s["timerMode"] = static_cast<int>(a._timerMode);
    s["timeOver"] = a._timeOver;
    s["timeFactor"] = a._timeFactor;
    s["hiddenObjectNumber"] = a._hiddenObjectNumber;
    s["hiddenObjectTime"] = static_cast<double>(a._hiddenObjectTime);
    s["event"] = IndexOf(cfg.events, a._event);
    s["lastEvent"] = IndexOf(cfg.events, a._lastEvent);
    s["eventNumber"] = a._eventNumber;
    s["eventTime"] = static_cast<double>(a._eventTime);
    s["flags"] = a._flags;
    s["strings"] = a._strings;
    // The result card remembers whether the lamp code was taken (what the
    // flag codes answer).
    s["flagCode"] = a._codeScreen ? a._codeScreen->flagCode() : 0;
    s["musicOn"] = a._musicOn;
    s["music"] = a._currentMusicName;
    s["oldMusic"] = a._oldMusicName;
    s["codesUsed"] = Bits(cfg.codes, [](const CodeCfg& c) { return c.Used(); });
    s["codesValidated"] = Bits(cfg.codes, [](const CodeCfg& c) { return c.Validated(); });
    s["hintsUsed"] = Bits(cfg.hints, [](const HintCfg& h) { return h.Used(); });
    s["objectsUsed"] = Bits(cfg.hiddenObjects, [](const HiddenObjectCfg& o) { return o.Used(); });
    s["machinesOpened"] = Bits(cfg.machines, [](const MachineCfg& m) { return m.Opened(); });
    s["machinesSucceeded"] = Bits(cfg.machines, [](const MachineCfg& m) { return m.Succeeded(); });
    s["eventsUsed"] = Bits(cfg.events, [](const EventCfg& e) { return e.Used(); });
    if (HintList* list = a._hintList.get()) {
        json labels = json::array();
        for (size_t i = 0; i < list->buttons.size(); ++i) labels.push_back(list->Label(static_cast<int>(i)));
        s["hintList"] = {{"labels", labels}, {"next", list->nextHintIndex()}, {"has", list->HasHint()}};
    }
    // What is on the screen. A code's result card is not among them: showing
    // it again would apply the code a second time.
    json open;
    const NumberInput* keypad = a.ui.numberInput.get();
    open["keypad"] = Open(keypad) ? static_cast<int>(keypad->type) : -1;
    open["hint"] = Open(a._hintScreen.get()) ? IndexOf(cfg.hints, a._hintScreen->hint()) : -1;
    open["hintList"] = Open(a._hintList.get());
    open["event"] = Open(a._eventScreen.get()) ? IndexOf(cfg.events, a._eventScreen->Event()) : -1;
    int machine = -1;
    if (MachineHost* host = a.machineHost(); host && host->OpenMachineCfg())
        machine = IndexOf(cfg.machines, host->OpenMachineCfg());
    open["machine"] = machine;
    s["open"] = open;
    return s;
}

std::string GameSaveAccess::SaveText(const Adventure& a, const json& state) {
    json doc;
    doc["format"] = GameSave::kFormat;
    doc["adventure"] = a.adventureName;
    doc["id"] = a.cfg->ID;
    doc["content"] = a._saveContentHash;
    doc["clock"] = {{"time", static_cast<double>(a._time)},
                    {"elapsed", static_cast<double>(a._elapsedTime)},
                    {"alert", static_cast<double>(a._timerAlertRemaining)}};
    doc["state"] = state;
    return doc.dump(1);
}

void GameSave::Step(Adventure& a) { GameSaveAccess::Step(a); }

void GameSaveAccess::Step(Adventure& a) {
    SaveState& s = State();
    if (s.game != &a) {  // a new game screen: nothing written for it yet
        s.game = &a;
        s.lastState.clear();
        s.lastWrite = s.lastCheck = -1e9;
        s.stopped = false;
    }
    if (!a._started || s.stopped || !a.cfg) return;
    if (a._endCode) {  // the game is won or over: nothing left to resume
        GameSave::Clear();
        return;
    }
    // A look at the game a few times a second is soon enough for a change,
    // and costs a fraction of looking at every frame.
    const bool due = a._playing && Now() - s.lastWrite >= GameSave::kSaveInterval;
    if (!due && Now() - s.lastCheck < GameSave::kCheckInterval) return;
    s.lastCheck = Now();
    const json st = StateOf(a);
    std::string state = st.dump();
    if (state == s.lastState && !due) return;
    // A failed write (logged) is tried again at the next change or interval,
    // not at every frame.
    save_store::Write(GameSave::kFileName, SaveText(a, st));
    s.lastState = std::move(state);
    s.lastWrite = Now();
}

void GameSave::Clear() {
    SaveState& s = State();
    s.stopped = true;
    s.chosen.reset();
    save_store::Write(kFileName, "");
}

void GameSave::Reset() { State() = SaveState{}; }

std::string GameSave::ContentHash(const std::string& adventureFolder) {
    auto text = ReadContentFile(engine::Application::contentPath + "/GameData/" + adventureFolder + "/" +
                                adventureFolder + ".json");
    if (!text) return {};
    uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a
    for (unsigned char c : *text) h = (h ^ c) * 1099511628211ull;
    return Hex64(h);
}

// ---------------------------------------------------------------- reading

namespace {

// Why a save cannot be used, or empty when it can; `doc` is its document.
std::string Problem(const std::string& text, json& doc) {
    if (text.size() > GameSave::kMaxBytes) return "it is far larger than a save";
    doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "it is not a complete save";
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) return "it is not a complete save";
    if (format->get<long long>() != GameSave::kFormat)
        return "it was written by another version of the app (save format " + format->dump() + ")";
    try {
        const std::string folder = doc.at("adventure").get<std::string>();
        Real(doc.at("clock").at("time"));
        doc.at("state").at("open");
        if (folder.empty() || folder.find('/') != std::string::npos || folder.find("..") != std::string::npos)
            return "it names no adventure";
        if (doc.at("content").get<std::string>() != GameSave::ContentHash(folder))
            return "the adventure \"" + folder + "\" has changed since";
    } catch (const std::exception&) {
        return "it is not a complete save";
    }
    return {};
}

}  // namespace

void GameSave::SetAside(const std::string& text, const std::string& reason) {
    State().chosen.reset();
    if (text.empty()) {  // nothing worth keeping
        save_store::Write(kFileName, "");
        engine::Log::Warning(std::string("The saved game cannot be resumed: ") + reason + "; the file was empty");
        return;
    }
    const std::string& folder = engine::Application::persistentDataPath;
    const std::string aside = fs::path(engine::FreeSideName((fs::path(folder) / kFileName).string(), ".set-aside"))
                                  .filename()
                                  .string();
    save_store::Write(aside, text);
    save_store::Write(kFileName, "");
    engine::Log::Warning(std::string("The saved game cannot be resumed: ") + reason + "; it is kept as " + aside);
}

GameSave::Found GameSave::Inspect(SavedGame& out) {
    out = {};
    auto text = save_store::Read(kFileName);
    if (!text) return Found::None;
    json doc;
    if (std::string problem = Problem(*text, doc); !problem.empty()) {
        SetAside(*text, problem);
        return Found::SetAside;
    }
    out.adventure = doc["adventure"].get<std::string>();
    out.timeLeft = doc["clock"]["time"].get<double>();
    out.text = std::move(*text);
    return Found::Usable;
}

void GameSave::Resume(const SavedGame& game) { State().chosen = game.text; }

// Puts the state back; throws on anything the adventure cannot take.
void GameSaveAccess::Apply(Adventure& a, const json& doc) {
    AdventureCfg& cfg = *a.cfg;
    const json& c = doc.at("clock");
    const json& s = doc.at("state");
    // Everything is checked before anything changes: a save that does not
    // fit leaves the fresh game as it is.
    const std::string codesUsed = s.at("codesUsed"), codesValidated = s.at("codesValidated");
    const std::string hintsUsed = s.at("hintsUsed"), objectsUsed = s.at("objectsUsed");
    const std::string machinesOpened = s.at("machinesOpened"), machinesSucceeded = s.at("machinesSucceeded");
    const std::string eventsUsed = s.at("eventsUsed");
    CheckBits(cfg.codes, codesUsed, "codes");
    CheckBits(cfg.codes, codesValidated, "codes");
    CheckBits(cfg.hints, hintsUsed, "hints");
    CheckBits(cfg.hiddenObjects, objectsUsed, "hidden objects");
    CheckBits(cfg.machines, machinesOpened, "machines");
    CheckBits(cfg.machines, machinesSucceeded, "machines");
    CheckBits(cfg.events, eventsUsed, "events");
    EventCfg* event = At(cfg.events, Int(s.at("event")));
    EventCfg* lastEvent = At(cfg.events, Int(s.at("lastEvent")));
    const json& open = s.at("open");
    HintCfg* openHint = At(cfg.hints, Int(open.at("hint")));
    EventCfg* openEvent = At(cfg.events, Int(open.at("event")));
    MachineCfg* openMachine = At(cfg.machines, Int(open.at("machine")));
    const json& hintList = s.contains("hintList") ? s.at("hintList") : json();
    std::vector<std::string> labels;
    int nextHint = 0;
    bool hasHint = false;
    if (!hintList.is_null()) {
        labels = hintList.at("labels").get<std::vector<std::string>>();
        nextHint = Int(hintList.at("next"));
        hasHint = hintList.at("has").get<bool>();
    }
    const double time = Real(c.at("time")), elapsed = Real(c.at("elapsed")), alert = Real(c.at("alert"));
    const int pauses = Int(s.at("pauseCount")), penalties = Int(s.at("penaltyCount"));
    const int codePenalties = Int(s.at("codePenaltyCount"));
    const int hints = Int(s.at("requestedHintCount")), machineErrors = Int(s.at("machineErrorCount"));
    const bool timeOver = s.at("timeOver");
    const int timeFactor = Int(s.at("timeFactor")), timerMode = Int(s.at("timerMode"));
    const int objectNumber = Int(s.at("hiddenObjectNumber")), eventNumber = Int(s.at("eventNumber"));
    const double objectTime = Real(s.at("hiddenObjectTime")), eventTime = Real(s.at("eventTime"));
    auto flags = s.at("flags").get<std::set<std::string>>();
    auto strings = s.at("strings").get<std::map<std::string, std::string>>();
    const int flagCode = Int(s.at("flagCode"));
    const bool musicOn = s.at("musicOn");
    const std::string music = s.at("music"), oldMusic = s.at("oldMusic");
    const int keypad = Int(open.at("keypad"));
    const bool hintListOpen = open.at("hintList");

    SetBits(cfg.codes, codesUsed, [](CodeCfg& r, bool b) { r.SetUsed(b); });
    SetBits(cfg.codes, codesValidated, [](CodeCfg& r, bool b) { r.SetValidated(b); });
    SetBits(cfg.hints, hintsUsed, [](HintCfg& r, bool b) { r.SetUsed(b); });
    SetBits(cfg.hiddenObjects, objectsUsed, [](HiddenObjectCfg& r, bool b) { r.SetUsed(b); });
    SetBits(cfg.machines, machinesOpened, [](MachineCfg& r, bool b) { r.SetOpened(b); });
    SetBits(cfg.machines, machinesSucceeded, [](MachineCfg& r, bool b) { r.SetSucceeded(b); });
    SetBits(cfg.events, eventsUsed, [](EventCfg& r, bool b) { r.SetUsed(b); });

    using TimeT = decltype(a._time);
    a._started = true;
    a._playing = false;
    a._time = static_cast<TimeT>(time);
    a._elapsedTime = static_cast<decltype(a._elapsedTime)>(elapsed);
    a._timerAlertRemaining = static_cast<decltype(a._timerAlertRemaining)>(alert);
    a._pauseCount = pauses;
    a._penaltyCount = penalties;
    a._codePenaltyCount = codePenalties;
    a._requestedHintCount = hints;
    a._machineErrorCount = machineErrors;
    a._timeOver = timeOver;
    a._timeFactor = timeFactor;
    a._hiddenObjectNumber = objectNumber;
    a._hiddenObjectTime = static_cast<decltype(a._hiddenObjectTime)>(objectTime);
    a._event = event;
    a._lastEvent = lastEvent;
    a._eventNumber = eventNumber;
    a._eventTime = static_cast<decltype(a._eventTime)>(eventTime);
    a._flags = std::move(flags);
    a._strings = std::move(strings);
    if (a._codeScreen) a._codeScreen->setFlagCode(flagCode);
    // The final countdown of an End event stays one; otherwise the players'
    // countdown switch decides, as at every start.
    if (timerMode == static_cast<int>(TimerMode::ForceEnd)) a._timerMode = TimerMode::ForceEnd;

    a._musicOn = musicOn;
    // The music plays on under the muted snapshot, as it does while paused.
    if (!music.empty()) a.PlayMusic(music, MusicType::Loop);
    a._currentMusicName = music;
    a._oldMusicName = oldMusic;

    if (a._hintList && !hintList.is_null()) a._hintList->Restore(labels, nextHint, hasHint);

    if (a.ui.timerText) {
        a.ui.timerText->text = Adventure::TimeToString(static_cast<float>(a._time));
        const bool alert = a._timerAlertRemaining > 0 || a._time < 360;
        a.ui.timerText->color = alert ? a.ui.timerAlertColor : a.ui.timerColor;
    }
    a.UpdateButtons();

    // The panel or machine that was open, in front of the paused game.
    if (openEvent && a._eventScreen) {
        a._eventScreen->ShowEvent(openEvent, false);
        // Showing an End event starts its final countdown anew: keep the one
        // that was running.
        a._time = static_cast<TimeT>(time);
        if (a.ui.timerText) a.ui.timerText->text = Adventure::TimeToString(static_cast<float>(a._time));
    }
    if (openMachine && a.machineHost()) a.machineHost()->OpenMachine(openMachine);
    if (openHint && a._hintScreen) a._hintScreen->Show(openHint);
    if (hintListOpen && a._hintList) a._hintList->gameObject()->SetActive(true);
    if (keypad >= 0 && keypad <= 2 && a.ui.numberInput) {
        a.ui.numberInput->type = static_cast<NumberInput::InputType>(keypad);
        a.ui.numberInput->gameObject()->SetActive(true);
    }
}

bool GameSave::Restore(Adventure& a) { return GameSaveAccess::Restore(a); }

bool GameSaveAccess::Restore(Adventure& a) {
    SaveState& s = State();
    s.game = &a;
    s.lastState.clear();
    s.lastWrite = s.lastCheck = -1e9;
    s.stopped = false;
    if (a.cfg) a._saveContentHash = GameSave::ContentHash(a.adventureName);
    std::optional<std::string> text = std::move(s.chosen);
    s.chosen.reset();
    if (!text || !a.cfg) return false;
    json doc;
    std::string problem = Problem(*text, doc);
    if (problem.empty() && doc["adventure"].get<std::string>() != a.adventureName) return false;  // another game
    if (problem.empty()) {
        try {
            Apply(a, doc);
            engine::Log::Info("Resumed the saved game of " + a.adventureName);
            return true;
        } catch (const std::exception& e) {
            problem = std::string("it does not fit the adventure (") + e.what() + ")";
        }
    }
    GameSave::SetAside(*text, problem);
    return false;
}

}  // namespace kavrin
