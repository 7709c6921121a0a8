#include "game/GameSave.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <map>
#include <set>
#include <vector>

#include "content/AdventureFolders.h"
#include "content/ContentFiles.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UserFiles.h"
#include "content/GameTimes.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/AlertDialog.h"
#include "game/CodeScreen.h"
#include "game/EventScreen.h"
#include "game/GameText.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "game/History.h"
#include "game/NumberInput.h"
#include "game/TimeDebugger.h"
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
    // Far beyond any countdown (each field has its own range besides).
    if (!std::isfinite(d) || std::fabs(d) > 1e9) throw std::runtime_error("a time is out of range");
    return d;
}

}  // namespace

// ---------------------------------------------------------------- writing

// The kept game, when it is another one than this game's.
static void AbandonOtherGame(const Adventure& a) {
    auto text = save_store::Read(GameSave::kFileName);
    if (!text) return;
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return;  // set aside by the menu, if ever
    const json* story = doc.contains("story") && doc["story"].is_object() ? &doc["story"] : nullptr;
    const std::string other = story && story->contains("id") && (*story)["id"].is_string() ? (*story)["id"].get<std::string>() : "";
    if (!other.empty() && other != a.timeline().id) History::AddAbandoned(*text);
}

// The one place that reaches into the game controller's fields.
struct GameSaveAccess {
    static json StateOf(const Adventure& a);
    static std::string SaveText(const Adventure& a, const json& state);
    static void Apply(Adventure& a, const json& doc);
    static bool Writable(Adventure& a);
    static void Write(Adventure& a, const json& st, std::string state);
    static void Step(Adventure& a);
    static void Flush(Adventure& a);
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
    s["trapCount"] = a._trapCount;
    s["minutesLost"] = {{"wrongCodes", a._minutesLost.wrongCodes},
                        {"traps", a._minutesLost.traps},
                        {"penalties", a._minutesLost.penalties},
                        {"machines", a._minutesLost.machines}};
    s["timerMode"] = static_cast<int>(a._timerMode);
    s["timeOver"] = a._timeOver;
    // The countdown's zero reached but not shown yet (something was open).
    s["timeOverPending"] = a._timeOverPending;
    s["timeFactor"] = a._timeFactor;
    s["timeMode"] = time_mode::Name(a._timeMode);
    s["timeCues"] = a._timeCues;
    s["hiddenObjectNumber"] = a._hiddenObjectNumber;
    s["hiddenObjectTime"] = a._hiddenObjectTime;
    s["event"] = IndexOf(cfg.events, a._event);
    s["lastEvent"] = IndexOf(cfg.events, a._lastEvent);
    s["eventNumber"] = a._eventNumber;
    s["eventTime"] = a._eventTime;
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
    // The story itself goes beside the state: its length says it grew.
    s["story"] = {{"entries", a._timeline.revision()}, {"team", a._timeline.team}};
    return s;
}

std::string GameSaveAccess::SaveText(const Adventure& a, const json& state) {
    json doc;
    doc["format"] = GameSave::kFormat;
    doc["adventure"] = a.adventureName;
    doc["id"] = a.cfg->ID;
    doc["content"] = a._saveContentHash;
    doc["clock"] = {{"time", a._time},
                    {"elapsed", a._elapsedTime},
                    {"alert", static_cast<double>(a._timerAlertRemaining)}};
    doc["state"] = state;
    doc["story"] = a._timeline.ToJson();
    doc["wall"] = Timeline::wallClock();  // when it stood so, for the pause a restart makes
    return doc.dump(1);
}

void GameSave::Step(Adventure& a) { GameSaveAccess::Step(a); }
void GameSave::Flush(Adventure& a) { GameSaveAccess::Flush(a); }

double GameSave::NextWriteIn(const Adventure& a) {
    const SaveState& s = State();
    if (s.game != &a || s.stopped || !a.playing()) return 1e300;
    return std::max(0.0, s.lastWrite + kSaveInterval - Now());
}

// False when nothing is to be written for this game (not started, over).
bool GameSaveAccess::Writable(Adventure& a) {
    SaveState& s = State();
    if (s.game != &a) {  // a new game screen: nothing written for it yet
        s.game = &a;
        s.lastState.clear();
        s.lastWrite = s.lastCheck = -1e9;
        s.stopped = false;
    }
    if (!a._started || s.stopped || !a.cfg) return false;
    if (a._endCode) {  // the game is won or over: nothing left to resume
        GameSave::Clear();
        return false;
    }
    return true;
}

void GameSaveAccess::Write(Adventure& a, const json& st, std::string state) {
    SaveState& s = State();
    // A new game's first write replaces whatever game was kept before (one
    // started without the menu's offer): that one is abandoned.
    if (s.lastWrite < -1e8) AbandonOtherGame(a);
    // A failed write (logged) is tried again at the next change or interval,
    // not at every frame.
    save_store::Write(GameSave::kFileName, SaveText(a, st));
    s.lastState = std::move(state);
    s.lastWrite = s.lastCheck = Now();
}

void GameSaveAccess::Flush(Adventure& a) {
    if (!Writable(a)) return;
    const json st = StateOf(a);
    Write(a, st, st.dump());
}

void GameSaveAccess::Step(Adventure& a) {
    if (!Writable(a)) return;
    SaveState& s = State();
    // A look at the game a few times a second is soon enough for a change,
    // and costs a fraction of looking at every frame.
    const bool due = a._playing && Now() - s.lastWrite >= GameSave::kSaveInterval;
    if (!due && Now() - s.lastCheck < GameSave::kCheckInterval) return;
    s.lastCheck = Now();
    const json st = StateOf(a);
    std::string state = st.dump();
    if (state == s.lastState && !due) return;
    Write(a, st, std::move(state));
}

void GameSave::Clear() {
    SaveState& s = State();
    s.stopped = true;
    s.chosen.reset();
    save_store::Write(kFileName, "");
}

void GameSave::Abandon() {
    if (auto text = save_store::Read(kFileName)) History::AddAbandoned(*text);
    Clear();
}

void GameSave::Reset() { State() = SaveState{}; }

std::string GameSave::ContentHash(const std::string& adventureFolder) {
    auto text = ReadContentFile(AdventureFolders::Folder(adventureFolder) + adventureFolder + ".json");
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

// ---------------------------------------------------------------- ranges

namespace {

[[noreturn]] void OutOfRange(const std::string& what, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", value);
    throw std::runtime_error(what + " is out of range (" + buf + ")");
}

double Within(const json& v, double lo, double hi, const std::string& what) {
    const double d = Real(v);
    if (d < lo || d > hi) OutOfRange(what, d);
    return d;
}

int IntWithin(const json& v, int lo, int hi, const std::string& what) {
    const int n = Int(v);
    if (n < lo || n > hi) OutOfRange(what, n);
    return n;
}

template <class T, class F>
void ForEachRecord(const Array<T>& records, F f) {
    if (records)
        for (const T& r : *records) f(r);
}

// The highest the countdown can stand in this adventure: its start, a reset
// or a final countdown, with every extra minute on top.
double TopOfCountdown(const AdventureCfg& cfg) {
    double top = cfg.maxTime, extra = 0;
    ForEachRecord(cfg.codes, [&](const CodeCfg& c) {
        if (c.type == CodeType::Reset) top = std::max(top, c.extraNumber * 60.0);
        if (c.type == CodeType::Extra && c.extraNumber > 0) extra += c.extraNumber * 60.0;
    });
    ForEachRecord(cfg.events, [&](const EventCfg& e) {
        if (e.type == EventCfg::EventType::End) top = std::max(top, e.extraNumber * 60.0);
    });
    return top + extra;
}

// What a reset can give back over a game (each acts once).
double ResetsOf(const AdventureCfg& cfg) {
    double sum = 0;
    ForEachRecord(cfg.codes, [&](const CodeCfg& c) {
        if (c.type == CodeType::Reset && c.extraNumber > 0) sum += c.extraNumber * 60.0;
    });
    return sum;
}

// The reminder numbers the game can hold: none any more (-1), the first
// one armed at the start, or one of the adventure's.
bool KnownReminder(const AdventureCfg& cfg, int n) {
    if (n == -1 || n == 1) return true;
    bool known = false;
    ForEachRecord(cfg.hiddenObjects, [&](const HiddenObjectCfg& o) { known = known || o.number == n; });
    return known;
}

// The event numbers that can be scheduled: none yet (0), the first, an
// event's own or one an event, code or machine names as the next.
bool KnownEventNumber(const AdventureCfg& cfg, int n) {
    if (n == 0 || n == 1) return true;
    bool known = false;
    ForEachRecord(cfg.events, [&](const EventCfg& e) { known = known || e.number == n || e.nextEvent == n; });
    ForEachRecord(cfg.machines, [&](const MachineCfg& m) { known = known || m.eventNumber == n; });
    ForEachRecord(cfg.codes, [&](const CodeCfg& c) { known = known || c.eventNumber == n; });
    return known;
}

template <class T>
int LongestTime(const Array<T>& records) {
    int t = 0;
    ForEachRecord(records, [&](const T& r) { t = std::max(t, r.time); });
    return t;
}

// A music is a sound's file name: nothing that reaches out of the sounds.
std::string MusicName(const json& v, const char* what) {
    const std::string name = v.get<std::string>();
    const bool safe = name.size() <= 200 && name.find("..") == std::string::npos && (name.empty() || name[0] != '/') &&
                      name.find_first_of(std::string("\\\0", 2)) == std::string::npos;
    if (!safe) throw std::runtime_error(std::string(what) + " is not the name of a music");
    return name;
}

// A hint list's label: an empty slot, a card whose hint exists, or a reminder.
bool KnownLabel(const AdventureCfg& cfg, const std::string& label) {
    if (label == "?") return true;
    bool known = false;
    ForEachRecord(cfg.hints, [&](const HintCfg& h) { known = known || std::to_string(h.number) == label; });
    ForEachRecord(cfg.hiddenObjects, [&](const HiddenObjectCfg& o) { known = known || o.hintName == label; });
    return known;
}

constexpr int kMaxCount = 1000000;       // presses, penalties, errors in one game
constexpr size_t kMaxMachineTexts = 1000;  // flags and texts the machines keep
constexpr size_t kMaxMachineText = 1000;

}  // namespace

// A save's contents, every field checked against what this adventure can
// hold; building it changes nothing, so a save that does not fit leaves the
// game as it is.
struct SavedState {
    std::string codesUsed, codesValidated, hintsUsed, objectsUsed, machinesOpened, machinesSucceeded, eventsUsed;
    EventCfg* event = nullptr;
    EventCfg* lastEvent = nullptr;
    HintCfg* openHint = nullptr;
    EventCfg* openEvent = nullptr;
    MachineCfg* openMachine = nullptr;
    bool hasHintList = false;
    std::vector<std::string> labels;
    int nextHint = 0;
    bool hasHint = false;
    double time = 0, elapsed = 0, alert = 0;
    int pauses = 0, penalties = 0, codePenalties = 0, hints = 0, machineErrors = 0;
    int traps = 0;
    Adventure::MinutesLost lost;
    bool timeOver = false, timeOverPending = false;
    int timeFactor = 1, timerMode = 0, objectNumber = 1, eventNumber = 0;
    TimeMode mode = TimeMode::Standard;
    bool cues = false;
    double objectTime = 0, eventTime = 0;
    std::set<std::string> flags;
    std::map<std::string, std::string> strings;
    int flagCode = 0;
    bool musicOn = true;
    std::string music, oldMusic;
    int keypad = -1;
    bool hintListOpen = false;
    Timeline story;  // a save without one: an empty story
    double wall = 0;

    // Throws with the reason when the save cannot be this adventure's game.
    SavedState(AdventureCfg& cfg, const json& doc);
};

SavedState::SavedState(AdventureCfg& cfg, const json& doc) {
    const json& c = doc.at("clock");
    const json& s = doc.at("state");
    codesUsed = s.at("codesUsed");
    codesValidated = s.at("codesValidated");
    hintsUsed = s.at("hintsUsed");
    objectsUsed = s.at("objectsUsed");
    machinesOpened = s.at("machinesOpened");
    machinesSucceeded = s.at("machinesSucceeded");
    eventsUsed = s.at("eventsUsed");
    CheckBits(cfg.codes, codesUsed, "codes");
    CheckBits(cfg.codes, codesValidated, "codes");
    CheckBits(cfg.hints, hintsUsed, "hints");
    CheckBits(cfg.hiddenObjects, objectsUsed, "hidden objects");
    CheckBits(cfg.machines, machinesOpened, "machines");
    CheckBits(cfg.machines, machinesSucceeded, "machines");
    CheckBits(cfg.events, eventsUsed, "events");
    for (const std::string* bits : {&codesUsed, &codesValidated, &hintsUsed, &objectsUsed, &machinesOpened,
                                    &machinesSucceeded, &eventsUsed})
        if (bits->find_first_not_of("01") != std::string::npos) throw std::runtime_error("a record's state is not 0 or 1");
    event = At(cfg.events, Int(s.at("event")));
    lastEvent = At(cfg.events, Int(s.at("lastEvent")));
    const json& open = s.at("open");
    openHint = At(cfg.hints, Int(open.at("hint")));
    openEvent = At(cfg.events, Int(open.at("event")));
    openMachine = At(cfg.machines, Int(open.at("machine")));
    if (s.contains("hintList")) {
        const json& list = s.at("hintList");
        hasHintList = true;
        labels = list.at("labels").get<std::vector<std::string>>();
        for (const std::string& l : labels)
            if (!KnownLabel(cfg, l)) throw std::runtime_error("the hint list names \"" + l.substr(0, 40) + "\", which the adventure lacks");
        nextHint = IntWithin(list.at("next"), 0, std::max<int>(0, static_cast<int>(labels.size()) - 1), "the hint list's next slot");
        hasHint = list.at("has").get<bool>();
    }
    // The table's time: a save from before there was a choice is Standard.
    if (s.contains("timeMode")) {
        const json& m = s.at("timeMode");
        const auto parsed = m.is_string() ? time_mode::Parse(m.get<std::string>()) : std::nullopt;
        if (!parsed) throw std::runtime_error("the time mode is none the game knows");
        mode = *parsed;
    }
    cues = s.contains("timeCues") && s.at("timeCues").get<bool>() && time_mode::CuesOffered(mode);
    // The countdown: from the highest it can stand to a day of overtime.
    const double top = TopOfCountdown(cfg) * time_mode::Scale(mode);
    time = Within(c.at("time"), -kMaxGameSeconds, top, "the countdown");
    elapsed = Within(c.at("elapsed"), 0, top + ResetsOf(cfg) * time_mode::Scale(mode) + kMaxGameSeconds, "the playing time");
    // (Below zero once it has run out; saves of earlier versions kept that.)
    alert = Within(c.at("alert"), -kMaxGameSeconds, Adventure::kTimerAlertSeconds, "the countdown's alert colour");
    pauses = IntWithin(s.at("pauseCount"), 0, kMaxCount, "the pause count");
    penalties = IntWithin(s.at("penaltyCount"), 0, kMaxCount, "the penalty count");
    codePenalties = IntWithin(s.at("codePenaltyCount"), 0, kMaxCount, "the code penalty count");
    hints = IntWithin(s.at("requestedHintCount"), 0, cfg.hints ? static_cast<int>(cfg.hints->size()) : 0, "the hint count");
    machineErrors = IntWithin(s.at("machineErrorCount"), 0, kMaxCount, "the machine error count");
    // The minutes by what took them; a save written before they were kept
    // gets them from the counts, as its score was reckoned then.
    traps = s.contains("trapCount") ? IntWithin(s.at("trapCount"), 0, codePenalties, "the trap count") : 0;
    if (s.contains("minutesLost")) {
        const json& m = s.at("minutesLost");
        const int most = kMaxCount;
        lost.wrongCodes = IntWithin(m.at("wrongCodes"), -most, most, "the minutes wrong codes took");
        lost.traps = IntWithin(m.at("traps"), -most, most, "the minutes traps took");
        lost.penalties = IntWithin(m.at("penalties"), -most, most, "the minutes the penalty button took");
        lost.machines = IntWithin(m.at("machines"), -most, most, "the minutes machines took");
    } else {
        lost.wrongCodes = codePenalties * cfg.wrongCodePenaltyTime;
        lost.penalties = penalties * cfg.penaltyTime;
        lost.machines = machineErrors;
    }
    timeOver = s.at("timeOver");
    timeOverPending = timeOver && s.contains("timeOverPending") && s.at("timeOverPending").get<bool>();
    timeFactor = Int(s.at("timeFactor"));
    if (!TimeDebugger::Offered(timeFactor)) OutOfRange("the countdown's speed", timeFactor);
    timerMode = IntWithin(s.at("timerMode"), static_cast<int>(TimerMode::Normal), static_cast<int>(TimerMode::ForceEnd),
                          "the countdown's mode");
    objectNumber = Int(s.at("hiddenObjectNumber"));
    if (!KnownReminder(cfg, objectNumber)) OutOfRange("the reminder's number", objectNumber);
    eventNumber = Int(s.at("eventNumber"));
    if (!KnownEventNumber(cfg, eventNumber)) OutOfRange("the event's number", eventNumber);
    objectTime = Within(s.at("hiddenObjectTime"), 0, elapsed + LongestTime(cfg.hiddenObjects), "the reminder's due time");
    eventTime = Within(s.at("eventTime"), 0, elapsed + LongestTime(cfg.events), "the event's due time");
    flags = s.at("flags").get<std::set<std::string>>();
    strings = s.at("strings").get<std::map<std::string, std::string>>();
    if (flags.size() > kMaxMachineTexts || strings.size() > kMaxMachineTexts)
        throw std::runtime_error("the machines' flags and texts are far too many");
    for (const std::string& f : flags)
        if (f.size() > kMaxMachineText) throw std::runtime_error("a machine's flag is far too long");
    for (const auto& [k, v] : strings)
        if (k.size() > kMaxMachineText || v.size() > kMaxMachineText) throw std::runtime_error("a machine's text is far too long");
    flagCode = IntWithin(s.at("flagCode"), 0, 1, "the lamp code's mark");
    musicOn = s.at("musicOn");
    music = MusicName(s.at("music"), "the music");
    oldMusic = MusicName(s.at("oldMusic"), "the music before it");
    keypad = IntWithin(open.at("keypad"), -1, 2, "the keypad's mode");
    hintListOpen = open.at("hintList");
    if (doc.contains("story")) story = Timeline::FromJson(doc.at("story"));
    if (doc.contains("wall") && doc.at("wall").is_number()) wall = doc.at("wall").get<double>();
}

// ---------------------------------------------------------------- setting aside

GameSave::Aside GameSave::SetAside(const std::string& text, const std::string& reason) {
    State().chosen.reset();
    const std::string head = std::string("The saved game cannot be resumed: ") + reason;
    if (text.empty()) {  // nothing worth keeping
        if (save_store::Write(kFileName, "")) {
            engine::Log::Warning(head + "; the file was empty and is removed");
            return Aside::Kept;
        }
        engine::Log::Error(head + "; the empty file could not be removed either");
        return Aside::Failed;
    }
    // A kept game that will never be resumed is an abandoned one.
    History::AddAbandoned(text);
    const std::string& folder = engine::Application::persistentDataPath;
    const std::string aside =
        fs::path(engine::FreeSideName((fs::path(folder) / kFileName).string(), ".set-aside", kSetAsideCopies))
            .filename()
            .string();
    // The save goes only once its copy is on the disk: nothing is lost.
    if (!save_store::Write(aside, text)) {
        engine::Log::Error(head + "; it could not be set aside as " + aside + " and stays as " + kFileName);
        return Aside::Failed;
    }
    if (!save_store::Write(kFileName, "")) {
        engine::Log::Error(head + "; it is copied as " + aside + " but " + kFileName + " could not be removed");
        return Aside::Failed;
    }
    engine::Log::Warning(head + "; it is kept as " + aside);
    return Aside::Kept;
}

GameSave::Found GameSave::Inspect(SavedGame& out) {
    out = {};
    auto text = save_store::Read(kFileName);
    if (!text) return Found::None;
    json doc;
    if (std::string problem = Problem(*text, doc); !problem.empty()) {
        out.aside = SetAside(*text, problem);
        return Found::SetAside;
    }
    out.adventure = doc["adventure"].get<std::string>();
    out.timeLeft = doc["clock"]["time"].get<double>();
    out.timeUsed = doc["clock"]["elapsed"].is_number() ? doc["clock"]["elapsed"].get<double>() : 0;
    const json& state = doc["state"];
    if (state.contains("timeMode") && state["timeMode"].is_string())
        out.mode = time_mode::Parse(state["timeMode"].get<std::string>()).value_or(TimeMode::Standard);
    if (state.contains("minutesLost") && state["minutesLost"].is_object())
        for (const auto& [k, v] : state["minutesLost"].items())
            if (v.is_number()) out.timeUsed += 60.0 * v.get<double>();
    out.text = std::move(*text);
    return Found::Usable;
}

std::string GameSave::Fits(const SavedGame& game, AdventureCfg& cfg) {
    json doc;
    if (std::string problem = Problem(game.text, doc); !problem.empty()) return problem;
    try {
        SavedState checked(cfg, doc);
    } catch (const std::exception& e) {
        return std::string("it does not fit the adventure (") + e.what() + ")";
    }
    return {};
}

void GameSave::Resume(const SavedGame& game) { State().chosen = game.text; }

// ---------------------------------------------------------------- putting it back

void GameSaveAccess::Apply(Adventure& a, const json& doc) {
    AdventureCfg& cfg = *a.cfg;
    const SavedState v(cfg, doc);

    SetBits(cfg.codes, v.codesUsed, [](CodeCfg& r, bool b) { r.SetUsed(b); });
    SetBits(cfg.codes, v.codesValidated, [](CodeCfg& r, bool b) { r.SetValidated(b); });
    SetBits(cfg.hints, v.hintsUsed, [](HintCfg& r, bool b) { r.SetUsed(b); });
    SetBits(cfg.hiddenObjects, v.objectsUsed, [](HiddenObjectCfg& r, bool b) { r.SetUsed(b); });
    SetBits(cfg.machines, v.machinesOpened, [](MachineCfg& r, bool b) { r.SetOpened(b); });
    SetBits(cfg.machines, v.machinesSucceeded, [](MachineCfg& r, bool b) { r.SetSucceeded(b); });
    SetBits(cfg.events, v.eventsUsed, [](EventCfg& r, bool b) { r.SetUsed(b); });

    a._started = true;
    a._playing = false;
    a._time = v.time;
    a._elapsedTime = v.elapsed;
    a._timerAlertRemaining = static_cast<float>(v.alert);
    a._pauseCount = v.pauses;
    a._penaltyCount = v.penalties;
    a._codePenaltyCount = v.codePenalties;
    a._requestedHintCount = v.hints;
    a._machineErrorCount = v.machineErrors;
    a._trapCount = v.traps;
    a._minutesLost = v.lost;
    a._timeOver = v.timeOver;
    a._timeFactor = v.timeFactor;
    a._timeMode = v.mode;
    a._timeCues = v.cues;
    a._hiddenObjectNumber = v.objectNumber;
    a._hiddenObjectTime = v.objectTime;
    a._event = v.event;
    a._lastEvent = v.lastEvent;
    a._eventNumber = v.eventNumber;
    a._eventTime = v.eventTime;
    a._flags = v.flags;
    a._strings = v.strings;
    if (a._codeScreen) a._codeScreen->setFlagCode(v.flagCode);
    // The final countdown of an End event stays one; otherwise the players'
    // countdown switch decides, as at every start.
    if (v.timerMode == static_cast<int>(TimerMode::ForceEnd)) a._timerMode = TimerMode::ForceEnd;
    // What the countdown's zero shows, still to come once play goes on.
    if (v.timeOverPending) {
        a.TimeOverReached();
        a._timeOverAt = v.elapsed;
    }

    a._musicOn = v.musicOn;
    // The music plays on under the muted snapshot, as it does while paused.
    if (!v.music.empty()) a.PlayMusic(v.music, MusicType::Loop);
    a._currentMusicName = v.music;
    a._oldMusicName = v.oldMusic;

    if (a._hintList && v.hasHintList) a._hintList->Restore(v.labels, v.nextHint, v.hasHint);

    auto report = std::move(a._timeline.onAdded);
    a._timeline = v.story;
    a._timeline.onAdded = std::move(report);
    a._timeline.Restored(v.elapsed, v.wall);

    a.RefreshCountdown();
    a.UpdateButtons();

    // The panel or machine that was open, in front of the paused game: what
    // it shows again is no new event of the story.
    a._restoring = true;
    if (v.openEvent && a._eventScreen) {
        a._eventScreen->ShowEvent(v.openEvent, false);
        // Showing an End event starts its final countdown anew: keep the one
        // that was running.
        a._time = v.time;
        a.RefreshCountdown();
    }
    if (v.openMachine && a.machineHost()) a.machineHost()->OpenMachine(v.openMachine);
    if (v.openHint && a._hintScreen) a._hintScreen->Show(v.openHint);
    if (v.hintListOpen && a._hintList) a._hintList->gameObject()->SetActive(true);
    if (v.keypad >= 0 && a.ui.numberInput) {
        a.ui.numberInput->type = static_cast<NumberInput::InputType>(v.keypad);
        a.ui.numberInput->gameObject()->SetActive(true);
    }
    a._restoring = false;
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
    // The players chose to resume: they are told why a fresh game starts.
    const GameSave::Aside aside = GameSave::SetAside(*text, problem);
    if (a._alertDialog) a._alertDialog->Show(GameSave::UnusableText(aside));
    return false;
}

std::string GameSave::UnusableText(Aside aside) {
    if (aside == Aside::Kept) return TrOr("resume_unusable", "resume_unusable");
    return TrOr("resume_unusable_kept", "resume_unusable");
}

}  // namespace kavrin
