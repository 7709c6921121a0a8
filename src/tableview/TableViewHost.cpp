/*
 * Holds one JSON object describing what the table may see, and runs the server that shows it. The
 * game's calls each change their part of that object and then go through Publish, which does
 * nothing while no server exists, so the state builds up and Start sends it in full. Start reads
 * the viewer files, settles the join code and port, and keeps a server only once it listens; Stop
 * drops it but leaves the state. Status reports on all this and caches the QR code. The host takes
 * no lock of its own, so its methods belong on one thread.
 */
#include "tableview/TableViewHost.h"

#include <chrono>
#include <cmath>

#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "tableview/JoinCode.h"
#include "tableview/LocalNetwork.h"
#include "tableview/QrCode.h"
#include "tableview/RequestCheck.h"

namespace kavrin::tableview {

namespace {

using nlohmann::json;

// Kept between runs, so a screen set up once finds the table again after
// the program was closed and opened (same address, same code).
constexpr const char* kCodePref = "table_view_code";
constexpr const char* kPortPref = "table_view_port";
// Ports tried in a row from the first one: starting at 8390, the last try is 8399.
constexpr int kPortTries = 10;

constexpr const char* kViewerKeys[] = {
    "tv_title",     "tv_waiting",   "tv_paused",     "tv_playing",     "tv_reconnecting", "tv_join_title",
    "tv_join_prompt", "tv_join_button", "tv_wrong_code", "tv_slow_down", "tv_full",         "tv_time_over",
    "tv_victory",   "tv_take",      "tv_discard",    "tv_hidden",      "tv_stopped",      "tv_playing_time",
    "tv_game_over", "tv_overtime",  "tv_connecting",
};

// The locale name must match exactly, case included; a name not in the table gives "en".
std::string HtmlLanguage(const std::string& locale) {
    static const std::pair<const char*, const char*> map[] = {
        {"English", "en"}, {"American", "en-US"}, {"French", "fr"}, {"German", "de"}, {"Dutch", "nl"},
        {"Russian", "ru"}, {"Portuguese", "pt-PT"}, {"Brazilian", "pt-BR"}, {"Chinese", "zh-Hans"},
        {"ChineseT", "zh-Hant"}, {"Polish", "pl"},
    };
    for (auto& [name, tag] : map)
        if (locale == name) return tag;
    return "en";
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TableViewHost::TableViewHost(HostOptions options) : _options(std::move(options)) {
    // The server gets this same clock, so the times stamped into the state and the server's own
    // are on one scale.
    _clock = _options.clock ? _options.clock : TableServer::Clock(SteadySeconds);
    _state = {{"game", nullptr}, {"clock", nullptr}, {"card", nullptr}, {"hint", nullptr},
              {"timeOver", false}, {"victory", nullptr}};
}

TableViewHost::~TableViewHost() { Stop(); }

// A key without a translation is left out rather than sent empty, so the viewer must cope with
// absent ones.
json TableViewHost::ViewerTexts() {
    json texts = json::object();
    auto& loc = Nolvarine::LocalizationManager::instance();
    for (const char* key : kViewerKeys)
        if (auto t = loc[key]) texts[key] = *t;
    texts["lang"] = HtmlLanguage(Nolvarine::LocaleGlobals::locale());
    return texts;
}

// The first unreadable file ends the loading; files may then be partly filled and must not be
// served.
bool TableViewHost::LoadFiles(ViewerFiles& files, std::string& problem) const {
    engine::FileLoader loader(engine::Resources::Root());
    struct {
        const char* path;
        std::string* into;
    } parts[] = {{"TableView/viewer.html", &files.page}, {"TableView/viewer.css", &files.style},
                 {"TableView/viewer.js", &files.script}};
    for (auto& p : parts) {
        engine::FileResult r = loader.LoadText(p.path);
        if (!r.ok) {
            problem = "missing";
            engine::Log::Error(std::string("table view: cannot read ") + p.path + ": " + r.error);
            return false;
        }
        *p.into = std::move(r.data);
    }
    files.texts = ViewerTexts().dump();
    return true;
}

bool TableViewHost::Start() {
    if (_server && _server->running()) return true;
    _problem.clear();
    ViewerFiles files;
    if (!LoadFiles(files, _problem)) return false;

    _code = NormalizeCode(engine::Prefs::GetString(kCodePref));
    // A stored code is normalized first and kept only at full length; a missing or damaged one is
    // replaced and saved for the next run.
    if (_code.size() != static_cast<size_t>(kJoinCodeLength)) {
        _code = NewJoinCode();
        if (_code.empty()) {
            _problem = "random";
            return false;
        }
        engine::Prefs::SetString(kCodePref, _code);
    }

    unsigned short first = _options.port;
    // The remembered port stands in only for the default one; a port chosen by the caller, or an
    // exact one, is left as it is.
    if (!_options.exactPort && _options.port == HostOptions::kDefaultPort) {
        const int remembered = engine::Prefs::GetInt(kPortPref, 0);
        // Ports up to 1024 and values that do not fit 16 bits are ignored, which also covers the 0
        // read when nothing is stored.
        if (remembered > 1024 && remembered < 65536) first = static_cast<unsigned short>(remembered);
    }
    std::string error;
    // Port 0 already means any free port, so a second try would gain nothing.
    const int tries = _options.exactPort || first == 0 ? 1 : kPortTries;
    for (int i = 0; i < tries; ++i) {
        ServerConfig cfg = _options.server;
        cfg.bindAddress = _options.bindAddress;
        cfg.port = static_cast<unsigned short>(first + i);
        // Each try gets a fresh server and its own copy of the files, since a later try still
        // needs them. _server is set only after a successful start.
        auto server = std::make_unique<TableServer>(cfg, files, _code, _clock);
        if (server->Start(error)) {
            _server = std::move(server);
            break;
        }
    }
    if (!_server || !_server->running()) {
        _server.reset();
        // The error is the one from the last port tried.
        _problem = error == "in use" ? "busy" : error;
        engine::Log::Error("table view: cannot listen on port " + std::to_string(first) + ": " + error);
        return false;
    }
    _port = _server->port();
    // The port really bound is saved, which may be a later one: if 8390 was taken and 8391 worked,
    // the next run begins at 8391.
    if (!_options.exactPort && first != 0) engine::Prefs::SetInt(kPortPref, _port);
    // Any free port the first time, the same one after a restart: the
    // screens that joined find the table again where they left it.
    if (_options.port == 0) {
        _options.port = _port;
        _options.exactPort = true;
    }

    // The address the players type: the bound one, or this machine's address
    // on the local network when it listens on all of them.
    std::string shown = _options.bindAddress;
    if (shown == "0.0.0.0") {
        const auto a = LocalNetwork::Scan().ShownAddress();
        shown = a ? LocalNetwork::Format(*a) : "127.0.0.1";
        // This is a notice and not a failure: the server runs and Start still returns true, but
        // the address shown works on this machine only.
        if (!a) _problem = "nonet";
    }
    _address = "http://" + Authority(shown, _port) + "/";
    _startedAt = Now();
    // Rises on every start, stop and new code, so a caller of Status can compare numbers to see
    // that address, code or running state changed.
    ++_generation;
    engine::Log::Info("table view: " + _address + " (join code " + _code + ")");
    Publish();
    return true;
}

void TableViewHost::Stop() {
    if (!_server) return;
    _server->Stop();
    _server.reset();
    ++_generation;
    engine::Log::Info("table view: stopped");
}

void TableViewHost::NewCode() {
    const std::string code = NewJoinCode();
    // Without a new code the old one stays in force, both saved and on the server.
    if (code.empty()) return;
    _code = code;
    engine::Prefs::SetString(kCodePref, _code);
    if (_server) _server->SetCode(_code);
    ++_generation;
}

TableStatus TableViewHost::Status() const {
    TableStatus s;
    s.running = _server && _server->running();
    s.problem = _problem;
    s.generation = _generation;
    // While stopped, only the problem and the generation are filled in.
    if (!s.running) return s;
    s.address = _address;
    s.code = _code;
    // The code rides in the address's fragment: a phone that scans it joins
    // at once, and the fragment never travels in a request.
    s.qrText = _address + "#" + _code;
    if (_qrFor != s.qrText) {
        QrMatrix qr = EncodeQr(s.qrText);
        _qrFor = s.qrText;
        _qrSize = qr.size;
        _qrModules = std::move(qr.modules);
    }
    s.qrSize = _qrSize;
    s.qrModules = _qrModules;
    s.viewers = _server->viewers();
    s.everReached = _server->everReached();
    s.upSeconds = Now() - _startedAt;
    return s;
}

void TableViewHost::Publish() {
    if (!_server) return;
    // The words are fetched anew each time, so a language change reaches the screens with the next
    // publish. It also restores them after GameOpened has replaced the whole state.
    _state["texts"] = ViewerTexts();
    _server->SetTexts(_state["texts"].dump());
    _server->Publish(_state.dump());
}

// ---------------------------------------------------------------- the game

void TableViewHost::GameOpened(const std::string& title) {
    _state = {{"game", {{"title", title}}}, {"clock", nullptr}, {"card", nullptr}, {"hint", nullptr},
              {"timeOver", false}, {"victory", nullptr}};
    Publish();
}

void TableViewHost::GameClosed() {
    _state["game"] = nullptr;
    _state["clock"] = nullptr;
    _state["card"] = nullptr;
    _state["hint"] = nullptr;
    _state["victory"] = nullptr;
    _state["timeOver"] = false;
    Publish();
    // Switched on from the game's settings, the table view ends with the game.
    if (!_options.pinned) Stop();
}

void TableViewHost::Clock(const TableClock& c) {
    const double now = Now();
    // A rate of zero or less counts as standing still: running becomes false, and the division for
    // alertUntil is avoided. With 3 alert seconds at rate 1.5, the alert ends 2 clock seconds from
    // now.
    const double rate = c.rate > 0 ? c.rate : 0;
    json clock = {{"remaining", c.remaining}, {"at", now},           {"running", c.running && rate > 0},
                  {"rate", rate},             {"hidden", c.hidden}, {"alertUntil", rate > 0 ? now + c.alertSeconds / rate : now},
                  {"countsUp", c.countsUp}};
    // Null until a game's first clock, which is therefore sent without comparison.
    const json& old = _state["clock"];
    // The same count seen again (the game's frame-by-frame check): nothing to tell.
    if (old.is_object() && old["running"] == clock["running"] && old["rate"] == clock["rate"] &&
        old["hidden"] == clock["hidden"] && c.alertSeconds <= 0) {
        // Works out what the screens show by now from the last clock sent. With 60 remaining at
        // time 100 and rate 1, they show 59.5 at 100.5: a reported 59.5 is dropped, while 59.4 is
        // off by 0.1 and goes out.
        const double predicted = old["remaining"].get<double>() -
                                 (old["running"].get<bool>() ? rate * (now - old["at"].get<double>()) : 0);
        if (std::abs(predicted - c.remaining) < 0.02) return;
    }
    _state["clock"] = std::move(clock);
    Publish();
}

void TableViewHost::Card(const TableCard& card) {
    // The rising seq sets two showings of the same card apart; it carries on across games.
    _state["card"] = {{"number", card.number}, {"text", card.text}, {"take", card.take},
                      {"discard", card.discard}, {"wrong", card.wrong}, {"seq", ++_cardCount}};
    // A new card replaces a hint put on the table before it.
    _state["hint"] = nullptr;
    Publish();
}

void TableViewHost::Hint(const TableHint* hint) {
    // A null hint takes the current one off the table.
    if (hint)
        _state["hint"] = {{"title", hint->title}, {"text", hint->text}, {"code", hint->code}, {"take", hint->take}};
    else
        _state["hint"] = nullptr;
    Publish();
}

void TableViewHost::TimeOver() {
    _state["timeOver"] = true;
    Publish();
}

void TableViewHost::Victory(int stars, const std::string& playingTime) {
    _state["victory"] = {{"stars", stars}, {"time", playingTime}};
    Publish();
}

}  // namespace kavrin::tableview
