#include "game/Adventure.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/AdventureFile.h"
#include "content/AdventureFolders.h"
#include "content/ContentFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/json/JsonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/SceneFader.h"
#include "frontend/Settings.h"
#include "game/AlertDialog.h"
#include "game/ChoiceDialog.h"
#include "game/CodeScreen.h"
#include "game/EventList.h"
#include "game/EventScreen.h"
#include "game/GameLabel.h"
#include "game/GameSave.h"
#include "game/GameText.h"
#include "game/HintList.h"
#include "game/HintScreen.h"
#include "game/History.h"
#include "game/MachineHost.h"
#include "game/NumberInput.h"
#include "game/SoundAlert.h"
#include "game/TableFeed.h"
#include "game/VictoryScreen.h"
#include "localization/LocaleFont.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "media/SkinManager.h"
#include "media/SoundBank.h"
#include "platform/Analytics.h"
#include "platform/Platform.h"
#include "toolkit/Shown.h"

namespace kavrin {

using Nolvarine::SetShown;

// Choices handed over from outside the scene: LoadAdventure takes each one that is set, and
// otherwise keeps the instance's own name and language or reads the configuration file.
std::string Adventure::AdventureName;
std::shared_ptr<AdventureCfg> Adventure::Config;
std::string Adventure::Language;

namespace {

// The latest instance to awake; cleared on destroy by its owner only.
engine::Ref<Adventure> g_instance;

// The countdown follows the monotonic clock: a locked phone, a hidden page or
// a stalled process costs the players the time that really passed.
double Now() { return engine::Time::monotonic; }

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}

// A music or sound name is a file name; its extension is not part of the
// resource path ("ad0_victory.mp3" is the resource Sounds/ad0_victory).
std::string ClipPath(const std::string& name) {
    std::string stem = name;
    const size_t slash = stem.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/theme" keeps its
    // whole name, while "v1.2/theme.mp3" becomes Sounds/v1.2/theme.
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
    return "Sounds/" + stem;
}

std::string ContentFolder() {
    // With an error code, a path that can't be resolved falls back to the raw content path instead
    // of throwing. Trailing slashes go because callers append "/GameData"; a lone "/" is kept.
    std::error_code ec;
    auto abs = std::filesystem::absolute(engine::Application::contentPath, ec);
    std::string s = ec ? engine::Application::contentPath : abs.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

Adventure::Adventure() = default;
Adventure::~Adventure() = default;

Adventure* Adventure::instance() { return g_instance.get(); }

Adventure* Adventure::Of(const engine::Component& part) {
    if (Adventure* above = part.GetComponentInParent<Adventure>()) return above;
    return instance();
}

engine::AudioSource* Adventure::audioSource() const { return _audio.get(); }
AlertDialog* Adventure::alertDialog() const { return _alertDialog.get(); }
HintScreen* Adventure::hintScreen() const { return _hintScreen.get(); }
HintList* Adventure::hintList() const { return _hintList.get(); }
CodeScreen* Adventure::codeScreen() const { return _codeScreen.get(); }
ChoiceDialog* Adventure::choiceDialog() const { return _choiceDialog.get(); }
MachineHost* Adventure::machineHost() const { return _machineHost.get(); }
EventScreen* Adventure::eventScreen() const { return _eventScreen.get(); }
SoundAlert* Adventure::soundAlert() const { return _soundAlert.get(); }
VictoryScreen* Adventure::victoryScreen() const { return _victoryScreen.get(); }
Settings* Adventure::settings() const { return _settings.get(); }

// ---------------------------------------------------------------- lifecycle

void Adventure::Awake() {
    g_instance = this;
    cfg = cfg ? cfg : std::make_shared<AdventureCfg>();
    _audio = GetComponent<engine::AudioSource>();
    if (_audio && _audio->outputAudioMixerGroup && _audio->outputAudioMixerGroup->audioMixer) {
        engine::AudioMixer* mixer = _audio->outputAudioMixerGroup->audioMixer;
        _mixer = engine::AudioMixer::Find(mixer->name);
        _audioDefaultSnapshot = mixer->FindSnapshot("Default");
        _audioMuteSnapshot = mixer->FindSnapshot("MuteMusic");
    }
    if (engine::Scene* scene = gameObject()->scene()) {
        for (auto& root : scene->rootObjects())
            if (auto* s = root->GetComponentInChildren<Settings>(true)) {
                _settings = s;
                break;
            }
    }
    if (!_settings) _settings = GetComponentInChildren<Settings>(true);
    {
        engine::Ref<Adventure> self(this);
        _timeline.onAdded = [self](const TimelineEntry& e) { if (self) self->ReportTimelineLine(e); };
    }
    if (_settings) {
        engine::Ref<Adventure> self(this);
        _settings->onMusicChanged = [self](bool on) { if (self) self->EnableMusic(on); };
        _settings->onTimerChanged = [self](bool on) { if (self) self->EnableTimer(on); };
        _settings->onHiddenAutoChanged = [self](bool on) { if (self) self->OnHiddenAutoPreference(on); };
    }
}

void Adventure::Start() { _startSequence = StartCoroutine(coStart().Named("Adventure.coStart")); }

void Adventure::OnDestroy() {
    if (TableFeed* table = TableFeed::Installed()) table->GameClosed();
    if (_localeNode) Nolvarine::LocalizationManager::instance().RemoveLocalizations(_localeNode.get());
    _localeNode.reset();
    if (g_instance.get() == this) g_instance = nullptr;
}

void Adventure::OnApplicationFocus(bool) {}

// Sent to the background (a phone's home button, a hidden page) or ending:
// the game as it is now goes to the disk, in case the system ends the app.
void Adventure::OnApplicationPause(bool paused) {
    if (paused) GameSave::Flush(*this);
}

void Adventure::OnApplicationQuit() { GameSave::Flush(*this); }

engine::Sequence Adventure::coStart() {
    AdaptCanvasScaler();
    if (_settings) _settings->Init();
    _forceHighFps = true;
    LoadAdventure();
    FindPanels();
    if (MachineHost* host = machineHost()) host->PrepareMachines(_path);
    EnableTimer(Settings::IsTimerOn());
    if (!cfg->useCode) {
        SetShown(ui.buttonCode, false);
        auto move = [](const engine::Ref<engine::Button>& b, engine::Vector2 pos) {
            if (!b) return;
            if (auto* rt = dynamic_cast<engine::RectTransform*>(b->transform()))
                rt->anchoredPosition = pos;
            else
                b->transform()->localPosition = {pos.x, pos.y, 0};
        };
        move(ui.buttonHint, ui.noCodeHintPos);
        move(ui.buttonHidden, ui.noCodeHiddenPos);
        move(ui.buttonMachine, ui.noCodeMachinePos);
        move(ui.buttonHintList, ui.noCodeHintListPos);
    }
    if (_audioMuteSnapshot) _audioMuteSnapshot->TransitionTo(0);

    // Adventure-specific components (a code validator, ...) come with the
    // adventure's own template, drawn below the keypad.
    const std::string templatePath = "Adventures/" + cfg->ID + "/" + cfg->ID;
    if (!cfg->ID.empty() && engine::Resources::HasTemplate(templatePath)) {
        engine::Template t = engine::Resources::LoadTemplate(templatePath);
        engine::GameObject* go = engine::Instantiate(t, transform());
        if (go && ui.numberInput && ui.numberInput->transform()->parent() == transform())
            go->transform()->SetSiblingIndex(ui.numberInput->transform()->GetSiblingIndex());
    }

    // The time this table chose last time for this adventure (a resumed
    // game brings its own).
    _timeMode = time_mode::Stored(cfg->ID);
    _timeCues = time_mode::StoredCues(cfg->ID);
    _time = ScaledSeconds(cfg->maxTime / 60.0);
    RefreshCountdown();
    GameLabel::RefreshAll(gameObject());
    UpdateFonts(nullptr);
    UpdateButtons();
    // The hidden-object mode before the first frame: the label says from
    // the start what this game will do.
    HiddenObjectSetup();
    GameSave::Restore(*this);  // a game the players chose to resume, paused
    if (TableFeed* table = TableFeed::Installed()) {
        table->GameOpened(Tr("title"));
        _tableTold.told = false;
        TellTable();
    }

    engine::Coroutine fade = SceneFader::FadeIn(1.0f);
    co_yield fade;

    _forceHighFps = false;
    engine::Screen::sleepTimeout = -1;
}

// Fits the whole reference layout on the screen. With a 1920x1080 reference, r is 1.78: a
// 2400x1080 screen gives s = 2.22 and is scaled by height, leaving room at the sides; a 1024x768
// screen gives 1.33 and is scaled by width. Zero heights return early because both are divisors.
void Adventure::AdaptCanvasScaler() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler || engine::Screen::height <= 0 || scaler->referenceResolution.y <= 0) return;
    const float r = scaler->referenceResolution.x / scaler->referenceResolution.y;
    const float s = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    scaler->matchWidthOrHeight = s >= r ? 1.0f : 0.0f;
    scaler->Apply();
}

void Adventure::LoadAdventure() {
    if (!AdventureName.empty()) adventureName = AdventureName;
    if (!Language.empty()) language = Language;
    const std::string content = ContentFolder();
    // An installed adventure reads from its own folder, and its sounds and
    // pictures are found there first while it plays.
    _path = AdventureFolders::FindInstalled(adventureName) ? AdventureFolders::Folder(adventureName)
                                                          : content + "/GameData/" + adventureName + "/";
    engine::Resources::SetAdventureRoot(AdventureFolders::ResourcesRoot(adventureName).value_or(""));

    auto& loc = Nolvarine::LocalizationManager::instance();
    if (loc.localizations().empty()) {
        const std::string globalPath = content + "/GameData/Locale/" + language + "/locale.json";
        engine::Log::Info(globalPath);
        auto node = ReadJsonFile(globalPath);
        loc.AddLocalizations(node.get());
        Nolvarine::LocaleGlobals::SetLocale(language);
    }
    Nolvarine::LocaleFont::Apply(Nolvarine::LocaleGlobals::locale());
    _localeNode = ReadJsonFile(_path + "Locale/" + Nolvarine::LocaleGlobals::locale() + "/locale.json");
    loc.AddLocalizations(_localeNode.get());

    if (Config) {
        cfg = Config;
    } else {
        const std::string cfgPath = _path + adventureName + ".json";
        engine::Log::Info(cfgPath);
        std::string problem;
        cfg = ReadAdventureFile(cfgPath, problem);
        if (!cfg) {
            // A broken file must not leave the players on a dead screen:
            // say what is wrong and go on with an empty adventure.
            engine::Log::Error(cfgPath + ": " + problem);
            cfg = std::make_shared<AdventureCfg>();
        }
    }
    // The adventure's own look over the built-in one (kept when it has none).
    if (auto* skins = GetComponentInChildren<SkinManager>(true))
        skins->LoadSkin(cfg->skinName, AdventureFolders::ContentRoot(adventureName));
    _reminderTargets.Load(_path);
}

// Runs after the scene is built and before anything opens a panel. A panel that isn't found stays
// null, so code using these fields has to test them.
void Adventure::FindPanels() {
    _alertDialog = GetComponentInChildren<AlertDialog>(true);
    _hintScreen = GetComponentInChildren<HintScreen>(true);
    _hintList = GetComponentInChildren<HintList>(true);
    _codeScreen = GetComponentInChildren<CodeScreen>(true);
    _choiceDialog = GetComponentInChildren<ChoiceDialog>(true);
    _machineHost = GetComponentInChildren<MachineHost>(true);
    _eventScreen = GetComponentInChildren<EventScreen>(true);
    _soundAlert = GetComponentInChildren<SoundAlert>(true);
    _victoryScreen = GetComponentInChildren<VictoryScreen>(true);
}

void Adventure::Update() {
    UpdateDisplayRate();
    _autoPanel.Step(Now(), PlayerPanels());
    const bool running = _playing && !_endCode;
    if (running) UpdateTime();
    TellNextChange(running);
    TellTable();
    GameSave::Step(*this);
}

// The game screen and its panels (the keypad, the cards, the hints, the
// dialogs, the lists, the settings) move by themselves only through
// sequences, which the loop sees: apart from them, only the countdown
// changes, so the loop may sleep until its next second, or until an input
// while it stands still. A pulsing alert, an event screen and a machine
// say nothing: they may move by themselves.
void Adventure::TellNextChange(bool running) {
    if (_animating || (_machineHost && _machineHost->OpenMachineCfg())) return;
    if (!running || _timeFactor <= 0) {
        engine::Engine::Get().NextChangeIn(engine::Engine::kUntilInput);
        return;
    }
    // A clock that counts up shows another number as the next second begins.
    const double shown = ShownTime();
    double next = (_timeMode == TimeMode::Untimed ? 1.0 - (shown - std::floor(shown)) : SecondsToNextSecond(shown)) / _timeFactor;
    if (_timerAlertRemaining > 0) next = std::min(next, static_cast<double>(_timerAlertRemaining) / _timeFactor);
    if (flashing()) next = std::min(next, 0.125);  // a cue's flash blinks
    engine::Engine::Get().NextChangeIn(std::min(next, GameSave::NextWriteIn(*this)));
}

// Play seconds until the countdown shows another number: it shows whole
// seconds of |time|, counting down to zero, then up in overtime.
double Adventure::SecondsToNextSecond(double time) {
    // The two directions differ at whole seconds. At exactly 60 the result is 0, as the slightest
    // step down already shows 00:59; at exactly 0 it is 1, as 00:00 stays until -1.
    const double a = std::fabs(time);
    const double part = a - std::floor(a);
    if (time > 0) return part;  // 59.3 shows 59 until below 59
    return 1.0 - part;          // -0.4 shows 00 until -1
}

// Nothing the players work on is open: no keypad, card, machine, dialog,
// list or panel of any kind.
bool Adventure::FreeForAutoPanel() const {
    auto open = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
    if (PanelOpen() || open(_alertDialog.get()) || open(_soundAlert.get())) return false;
    if (_machineHost && _machineHost->OpenMachineCfg()) return false;
    // Nor in the middle of a press or a burst of keys: it waits for a quiet moment.
    const double quiet = Now() - _lastTouchTime;
    if (quiet < AutoPanel::kGrace) {
        engine::Engine::Get().NextChangeIn(AutoPanel::kGrace - quiet);
        return false;
    }
    return true;
}

// Counts a panel only if its parents are active too. The alert dialog and the sound alert don't
// count, nor does an open machine, which Update asks about separately.
bool Adventure::PanelOpen() const {
    auto open = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
    return open(ui.numberInput.get()) || open(_codeScreen.get()) || open(_choiceDialog.get()) ||
           open(_hintScreen.get()) || open(_hintList.get()) || open(_eventScreen.get()) ||
           open(_victoryScreen.get()) || (_settings && _settings->IsOpen());
}

// Keyboard play on a desktop, while the game screen is the front-most
// panel: Space plays and pauses, a digit opens the code keypad with it, and
// Escape (the platform's back key) asks whether to leave. Panels in front
// take their own keys; one without keys of its own swallows them.
bool Adventure::OnKey(engine::KeyCode key) {
    if (PanelOpen()) return true;
    if (key == engine::KeyCode::Escape) {
        OnButtonQuit();
        return true;
    }
    if (key == engine::KeyCode::Space) {
        // Not before the screen is ready: the first press starts the game.
        if (_startSequence.IsDone()) OnButtonPlay(!_playing);
        return true;
    }
    const int digit = engine::KeyDigit(key);
    // A non-digit comes back negative. Returning false reports the key as not handled, which also
    // happens to digits while paused or in an adventure without codes.
    if (digit < 0 || !_playing || !cfg || !cfg->useCode || !ui.numberInput) return false;
    OnButtonCode();
    // OnButtonCode activates the keypad, but it is truly open only if its parents are active;
    // otherwise the digit is dropped rather than typed into a hidden panel.
    if (ui.numberInput->gameObject()->activeInHierarchy()) ui.numberInput->OnNumber(digit);
    return true;
}

void Adventure::UpdateDisplayRate() {
    bool touched = engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0) || engine::Input::anyKey();
    if (touched) _lastTouchTime = Now();
    if (touched && _playing && !_endCode) _timeline.Input(_elapsedTime);
    // A pulsing sound alert or an event screen animates without any touch.
    const bool animating = (_soundAlert && _soundAlert->gameObject()->activeInHierarchy()) ||
                           (_eventScreen && _eventScreen->gameObject()->activeInHierarchy());
    _animating = _forceHighFps || animating;
    _highFps = _animating || Now() - _lastTouchTime < lowFpsDelay;
    // The frame-rate ceiling: a phone lying on the table for an hour should
    // not spend its battery redrawing a countdown at full speed.
    engine::Application::targetFrameRate = _highFps ? highFps : lowFps;
}

// ---------------------------------------------------------------- countdown

std::string Adventure::TimeToString(double time) {
    // The sign is dropped, so overtime counts up: -75.9 becomes 75 and shows "01:15". Minutes
    // don't roll over into hours: 3725 shows "62:05".
    const long long s = static_cast<long long>(std::trunc(std::fabs(time)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, s % 60);
    return buf;
}

double Adventure::ShownTime() const {
    if (_timeMode != TimeMode::Untimed) return _time;
    const double lost = _minutesLost.wrongCodes + _minutesLost.traps + _minutesLost.penalties + _minutesLost.machines;
    return std::max(0.0, _elapsedTime + lost * 60.0);
}

// The colour tells that time was taken and that little is left; the mark
// beside it says how much was taken, for those who do not see the colour.
void Adventure::RefreshCountdown() {
    const bool alert = _timerAlertRemaining > 0;
    if (ui.timerText) {
        ui.timerText->text = TimeToString(ShownTime());
        const bool short_ = _timeMode != TimeMode::Untimed && _time < 360;
        engine::Color c = alert || short_ ? ui.timerAlertColor : ui.timerColor;
        // A cue's flash: the countdown blinks four times a second for a moment.
        if (flashing() && static_cast<long long>(std::floor((_flashUntil - Now()) * 4)) % 2 == 1) c.a *= 0.25f;
        ui.timerText->color = c;
    }
    if (ui.penaltyText) {
        const bool shown = alert && _penaltyShown > 0;
        if (shown) {
            // A penalty adds to the time used when the clock counts up.
            const char* sign = _timeMode == TimeMode::Untimed ? "+" : "\u2212";
            const long long s = std::llround(_penaltyShown);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
            ui.penaltyText->text = sign + std::string(buf);
        }
        if (ui.penaltyText->enabled() != shown) ui.penaltyText->SetEnabled(shown);
    }
    if (ui.autoText) {
        const bool note = _autoTextWanted && !(ui.penaltyText && ui.penaltyText->enabled());
        if (ui.autoText->enabled() != note) ui.autoText->SetEnabled(note);
    }
    if (!alert) _penaltyShown = 0;
}

void Adventure::UpdateTime() {
    const double now = Now();
    const double dt = (now - _lastTimeUpdate) * _timeFactor;
    // Without a time limit only the time used moves.
    const double before = _time;
    if (_timeMode != TimeMode::Untimed) _time -= dt;
    _elapsedTime += dt;
    CueMilestones(before);
    if (_timerAlertRemaining > 0) _timerAlertRemaining = std::max(0.0f, _timerAlertRemaining - static_cast<float>(dt));
    RefreshCountdown();
    if (_time <= 0 && !_timeOver) {
        TimeOverReached();
        // Within this frame's step: where the countdown crossed zero, so a
        // long gap (a locked phone) still puts it in order with what else fell due.
        _timeOverAt = _elapsedTime + _time;
        TimelineEntry e;
        e.kind = TimelineEntry::Kind::TimeOver;
        e.t = _timeOverAt;
        _timeline.Add(e);
    }
    DeliverDue();
    _lastTimeUpdate = now;
}

// What comes by itself (the countdown's zero, a reminder, a timed event)
// never opens over what the players are doing: it waits until nothing is
// open, then comes one at a time in the order it fell due, so a long gap
// (the phone locked for a while) brings each of them once, in order.
void Adventure::DeliverDue() {
    bool objectDue = HiddenObjectDue();
    if (objectDue && _reminderTargets.Used(_hiddenObjectNumber, *cfg)) {
        DropUsedReminders();
        objectDue = HiddenObjectDue();
    }
    const bool eventDue = EventDue();
    if (!_timeOverPending && !objectDue && !eventDue) return;
    if (!FreeForAutoPanel()) return;
    double first = 1e300;
    int which = -1;  // 0 time over, 1 reminder, 2 event
    if (_timeOverPending) first = _timeOverAt, which = 0;
    if (objectDue && _hiddenObjectTime < first) first = _hiddenObjectTime, which = 1;
    if (eventDue && _eventTime < first) first = _eventTime, which = 2;
    engine::GameObject* opened = nullptr;
    if (which == 0) {
        _timeOverPending = false;
        const bool card = _timeOverCode != nullptr;
        TimeOver();
        opened = card ? (_codeScreen ? _codeScreen->gameObject() : nullptr)
                      : (_alertDialog ? _alertDialog->gameObject() : nullptr);
    } else if (which == 1) {
        if (HiddenObjectCfg* obj = cfg->GetHiddenObject(_hiddenObjectNumber)) ShowHiddenObject(obj, true);
        opened = _alertDialog ? _alertDialog->gameObject() : nullptr;
    } else if (which == 2) {
        if (_eventScreen) _eventScreen->ShowEvent(_event, true);
        _eventTime = 0;
        opened = _eventScreen ? _eventScreen->gameObject() : nullptr;
    }
    if (opened && opened->activeInHierarchy()) _autoPanel.Opened(opened, Now());
}

// The panels the players open themselves: one opened while something that
// came by itself is up goes in front of it.
std::vector<engine::GameObject*> Adventure::PlayerPanels() const {
    std::vector<engine::GameObject*> panels;
    auto add = [&panels](const engine::Component* c) {
        if (c) panels.push_back(c->gameObject());
    };
    add(ui.numberInput.get());
    add(_codeScreen.get());
    add(_hintScreen.get());
    add(_hintList.get());
    add(_choiceDialog.get());
    add(_victoryScreen.get());
    add(_machineHost.get());
    return panels;
}

// What the countdown's zero shows is decided when it is reached (an End
// event still on screen then is not yet the one that ended the story), and
// shown once nothing is open.
void Adventure::TimeOverReached() {
    _timeOver = true;
    if (TableFeed* table = TableFeed::Installed()) table->TimeOver();
    _timeOverPending = true;
    _timeOverCode = nullptr;
    _timeOverAlert = false;
    if (_lastEvent && _lastEvent->type == EventCfg::EventType::End)
        _timeOverCode = cfg->GetCode(_lastEvent->number, false);
    else
        _timeOverAlert = _timerMode == TimerMode::Normal;
    if (!_timeOverCode && !_timeOverAlert) _timeOverPending = false;
}

void Adventure::TimeOver() {
    if (_timeOverCode) {
        if (_codeScreen) _codeScreen->ShowCode(_timeOverCode);
    } else if (_timeOverAlert) {
        SoundBank::Play("boom");
        if (_alertDialog) _alertDialog->Show(Tr("countdown_reached_zero"));
    }
    _timeOverCode = nullptr;
    _timeOverAlert = false;
}

void Adventure::TellTable(double alertSeconds) {
    TableFeed* table = TableFeed::Installed();
    if (!table) return;
    const bool running = _playing && !_endCode && _timeFactor > 0;
    const bool hidden = _timerMode == TimerMode::Hidden;
    const double rate = _timeFactor;
    const double now = Now();
    // A press is handled before this frame's count: what is left at `now`.
    // A clock without a time limit counts the time used below zero.
    const bool up = _timeMode == TimeMode::Untimed;
    const double base = up ? -ShownTime() : _time;
    const double remaining = running ? base - rate * (now - _lastTimeUpdate) : base;
    TableTold& t = _tableTold;
    // Called every frame: the count as it runs on is what the screen
    // already works out by itself; only a jump, a stop or a start is news.
    if (t.told && alertSeconds <= 0 && t.running == running && t.hidden == hidden && t.rate == rate) {
        const double predicted = t.remaining - (running ? rate * (now - t.at) : 0);
        if (std::fabs(predicted - remaining) < 0.02) return;
    }
    t = {true, running, hidden, remaining, now, rate};
    TableClock c;
    c.remaining = remaining;
    c.running = running;
    c.rate = rate;
    c.hidden = hidden;
    c.alertSeconds = alertSeconds;
    c.countsUp = up;
    table->Clock(c);
}

void Adventure::OnButtonPlay(bool play) {
    if (OnPlayPauseDelegate && OnPlayPauseDelegate(play)) return;
    const bool changed = play != _playing;
    _playing = play;
    if (play) {
        _lastTimeUpdate = Now();
        // The table's time names the game in its story (the victory's
        // line, the history, the playtest file), as the save keeps it.
        if (!_started) _timeline.mode = time_mode::Name(_timeMode);
        if (changed) _timeline.Played(_elapsedTime, Now());
        if (!_started) StartGame();
        if (_audio && !_audio->isPlaying()) {
            if (_audio->isPaused())
                _audio->UnPause();
            else
                _audio->Play();
        }
        // The screen's own music switch counts too: play must not bring
        // back a music the players have just silenced.
        if (Settings::IsMusicOn() && _musicOn) FadeInMusic();
    } else {
        FadeOutMusic();
        ++_pauseCount;
        if (changed) _timeline.Paused(_elapsedTime, Now());
    }
    UpdateButtons();
    TellTable();
}

void Adventure::StartGame() {
    platform::ReportGameStart(cfg->ID, Nolvarine::LocaleGlobals::locale(), Settings::IsHiddenAuto());
    _started = true;
    _time = ScaledSeconds(cfg->maxTime / 60.0);
    PlayMusic(cfg->musicFilename, MusicType::Loop);
    if (cfg->GetHiddenObject(_hiddenObjectNumber))
        SetNextHiddenObject(_hiddenObjectNumber);
    else
        SetInteractable(ui.buttonHidden, false);
    if (EventCfg* first = cfg->GetFirstEvent(); first && first->number == 1 && first->time > 0) SetNextEvent(1);
}

void Adventure::UpdateButtons() {
    SetShown(ui.buttonPlay, !_playing);
    SetShown(ui.buttonPause, _playing);
    SetInteractable(ui.buttonMusicOn, _playing);
    SetInteractable(ui.buttonMusicOff, _playing);
    if (_playing) {
        SetShown(ui.buttonMusicOn, !_musicOn);
        SetShown(ui.buttonMusicOff, _musicOn);
    } else {
        SetShown(ui.buttonMusicOn, true);
        SetShown(ui.buttonMusicOff, false);
    }
    SetInteractable(ui.buttonPenalty, _playing);
    SetInteractable(ui.buttonHint, _playing);
    SetInteractable(ui.buttonCode, _playing);
    SetInteractable(ui.buttonMachine, _playing);
    SetInteractable(ui.buttonHidden,
                    _playing && !_hiddenAuto && cfg && cfg->GetHiddenObject(_hiddenObjectNumber) != nullptr);
    RefreshHintListButton();
}

// The list opens once there is something in it: a hint asked, a reminder
// shown, or an event card seen (read again from there).
void Adventure::RefreshHintListButton() {
    const bool something = (_hintList && _hintList->HasHint()) || (cfg && !EventList::Seen(*cfg).empty());
    SetInteractable(ui.buttonHintList, _playing && something);
}

// ---------------------------------------------------------------- penalties

// Minutes off the countdown, as many of the mode's minutes; the countdown
// takes the alert colour and the mark says how much went.
void Adventure::TakeTime(int minutes) {
    _timerAlertRemaining = kTimerAlertSeconds;
    const double seconds = ScaledSeconds(minutes);
    const double before = _time;
    if (_timeMode != TimeMode::Untimed) _time -= seconds;
    _penaltyShown += seconds;
    CueMilestones(before);
}

// A slower table can ask to be told as the end comes near: a sound, its
// words and the countdown flashing, once at each mark the countdown passes
// on its way down (a penalty that jumps past two marks tells the lower).
// They watch the countdown only while it is shown.
void Adventure::CueMilestones(double before) {
    if (!_timeCues || _timeMode == TimeMode::Untimed || _timerMode == TimerMode::Hidden) return;
    for (double m : kCueMinutes) {
        const double mark = m * 60;
        if (!(before > mark && _time <= mark)) continue;
        const int minutes = static_cast<int>(m);
        const std::string key = minutes == 1 ? "cue_1_minute" : "cue_" + std::to_string(minutes) + "_minutes";
        std::string words = Tr(key);
        if (words.empty()) words = minutes == 1 ? "One minute left" : minutes == 5 ? "Five minutes left" : "Ten minutes left";
        SoundBank::Play("milestone", words);
        _flashUntil = Now() + kFlashSeconds;
        engine::Engine::Get().MarkDirty();
        return;
    }
}

bool Adventure::flashing() const { return Now() < _flashUntil; }

void Adventure::OnButtonPenalty() {
    SoundBank::Play("beep");
    ++_penaltyCount;
    TakeTime(cfg->penaltyTime);
    _minutesLost.penalties += cfg->penaltyTime;
    RefreshCountdown();
    TimelineEntry e;
    e.kind = TimelineEntry::Kind::Penalty;
    e.minutes = cfg->penaltyTime;
    Record(e);
    TellTable(_timerAlertRemaining);
    if (_penaltyCount == 1 && _timerMode == TimerMode::Normal && _alertDialog)
        _alertDialog->Show(MinutesLostText(ScaledMinutes(cfg->penaltyTime)));
}

void Adventure::CodePenalty(float, int penaltyTime, bool trap) {
    ++_codePenaltyCount;
    if (penaltyTime == -1) penaltyTime = cfg->wrongCodePenaltyTime;
    TakeTime(penaltyTime);
    if (trap) {
        ++_trapCount;
        _minutesLost.traps += penaltyTime;
    } else {
        _minutesLost.wrongCodes += penaltyTime;
    }
    RefreshCountdown();
    TellTable(_timerAlertRemaining);
}

engine::Coroutine Adventure::MachineError(bool showDialog, bool playSound, int minutesLost) {
    if (playSound) SoundBank::Play("beep");
    ++_machineErrorCount;
    if (_timeMode != TimeMode::Untimed) _time -= ScaledSeconds(minutesLost);
    _minutesLost.machines += minutesLost;
    RefreshCountdown();
    TimelineEntry e;
    e.kind = TimelineEntry::Kind::Failed;
    e.number = _machineHost && _machineHost->OpenMachineCfg() ? _machineHost->OpenMachineCfg()->number : 0;
    e.minutes = minutesLost;
    Record(e);
    TellTable();
    if (_timerMode != TimerMode::Normal || !showDialog || !_alertDialog) return {};
    _alertDialog->Show(MinutesLostText(ScaledMinutes(minutesLost)));
    return StartCoroutine(coWaitAlertClosed().Named("Adventure.coWaitAlertClosed"));
}

engine::Sequence Adventure::coWaitAlertClosed() {
    while (_alertDialog && _alertDialog->gameObject()->activeInHierarchy()) co_yield nullptr;
}

// ---------------------------------------------------------------- buttons

void Adventure::OnButtonQuit() {
    SoundBank::Play("click");
    // A delegate that returns true takes over the quitting, and the question isn't asked.
    if (OnQuitDelegate && OnQuitDelegate()) return;
    StartCoroutine(coQuit().Named("Adventure.coQuit"));
}

engine::Sequence Adventure::coQuit() {
    if (!_choiceDialog) co_return;
    // Leaving keeps the game: the question says so.
    engine::Coroutine answer = _choiceDialog->ShowDialog(TrOr("quit_game_kept", "quit_game"), Tr("yes"), Tr("no"), false);
    co_yield answer;
    if (_choiceDialog && _choiceDialog->choice() == 0) {
        // Leaving keeps the game, as a kill would: the countdown stops where
        // it is (no pause counted) and the menu offers to resume it.
        if (_playing && !_endCode) UpdateTime();
        if (_started && !_endCode) _timeline.Left(_elapsedTime, Now());
        _playing = false;
        FadeOutMusic();
        GameSave::Flush(*this);
        HighFps(true);
        SceneFader::LoadScene("Menu", 1.0f);
    } else if (_choiceDialog) {
        _choiceDialog->gameObject()->SetActive(false);
    }
}

void Adventure::OnButtonTimer(bool timerOn) { EnableTimer(timerOn); }

void Adventure::EnableTimer(bool isOn) {
    _timerMode = isOn ? TimerMode::Normal : TimerMode::Hidden;
    TellTable();
    SetShown(ui.buttonTimerOn, !isOn);
    SetShown(ui.buttonTimerOff, isOn);
    if (ui.timerText) ui.timerText->SetEnabled(isOn);
    if (ui.timerOffImage) ui.timerOffImage->SetEnabled(!isOn);
}

void Adventure::SetTimeMode(TimeMode mode) {
    if (_started) return;  // a game's time is the one it started with
    _timeMode = mode;
    _timeCues = time_mode::CuesByDefault(mode);
    if (cfg) time_mode::Store(cfg->ID, mode);
    _time = ScaledSeconds(cfg ? cfg->maxTime / 60.0 : 0);
    RefreshCountdown();
}

void Adventure::SetTimeCues(bool on) {
    _timeCues = on && time_mode::CuesOffered(_timeMode);
    if (cfg && !_started) time_mode::StoreCues(cfg->ID, _timeCues);
}

void Adventure::RestartCountdown(int minutes) {
    if (_timeMode == TimeMode::Untimed) return;
    _time = ScaledSeconds(minutes);
    RefreshCountdown();
}

void Adventure::AddCountdownMinutes(int minutes) {
    if (_timeMode == TimeMode::Untimed) return;
    _time += ScaledSeconds(minutes);
    RefreshCountdown();
}

// The story's last minutes replace whatever time was left. Without a time
// limit the story ends only when the players end it.
void Adventure::StartFinalCountdown(int minutes) {
    if (_timeMode == TimeMode::Untimed) return;
    _time = ScaledSeconds(minutes);
    _timerMode = TimerMode::ForceEnd;
    RefreshCountdown();
}

void Adventure::OnButtonCode() {
    if (!ui.numberInput) return;
    // The type is set before the keypad is activated, so it is right from the moment it opens. The
    // hint and machine buttons share this keypad and keep the same order.
    ui.numberInput->type = NumberInput::InputType::Code;
    ui.numberInput->gameObject()->SetActive(true);
}

void Adventure::OnButtonHint() {
    if (!ui.numberInput) return;
    ui.numberInput->type = NumberInput::InputType::Hint;
    ui.numberInput->gameObject()->SetActive(true);
}

void Adventure::OnButtonMachine() {
    if (!ui.numberInput) return;
    ui.numberInput->type = NumberInput::InputType::Machine;
    ui.numberInput->gameObject()->SetActive(true);
}

void Adventure::OnButtonHintList() {
    if (_hintList) _hintList->gameObject()->SetActive(true);
}

// Takes effect at the next UpdateDisplayRate; until it is released, Update doesn't let the loop
// sleep either.
void Adventure::HighFps(bool high) { _forceHighFps = high; }

// ---------------------------------------------------------------- the game's story

void Adventure::Record(TimelineEntry entry) {
    // What a save puts back on the screen happened before, not now.
    if (_restoring || !_started || _endCode) return;
    entry.t = _elapsedTime;
    _timeline.Add(std::move(entry));
}

void Adventure::RecordHint(int card, int level) {
    for (const TimelineEntry& e : _timeline.entries())
        if (e.kind == TimelineEntry::Kind::Hint && e.number == card && e.level == level) return;
    TimelineEntry e;
    e.kind = TimelineEntry::Kind::Hint;
    e.number = card;
    e.level = level;
    Record(e);
}

void Adventure::SetTeamName(const std::string& typed) {
    if (!_started) _timeline.team = Timeline::CleanTeamName(typed);
}

void Adventure::setEndCode(const CodeCfg* code) {
    const bool over = code && !_endCode;
    _endCode = code;
    TellTable();
    if (over) GameOver();
}

// The game is over: it joins the history with the stars the victory screen
// is about to show.
void Adventure::GameOver() {
    _timeline.Over(_elapsedTime);
    int stars = 0;
    if (_victoryScreen) {
        _victoryScreen->ComputeScore(_endCode->extraNumber == 0 ? 5 : _endCode->extraNumber);
        stars = std::clamp(_victoryScreen->eval(), 2, 5);
    }
    History::Add(History::Finished(*this, stars));
}

// With the players' consent, every entry is a line of the playtest file:
// the adventure and the game it belongs to, never a name.
void Adventure::ReportTimelineLine(const TimelineEntry& entry) const {
    if (!platform::Platform::analytics().IsEnabled()) return;
    platform::AnalyticsParams params = {{"game", _timeline.id},
                                        {"adventure", cfg ? cfg->ID : std::string()},
                                        {"i", static_cast<int>(_timeline.entries().size() - 1)}};
    if (_timeline.entries().size() == 1) {
        params.emplace_back("language", Nolvarine::LocaleGlobals::locale());
        if (!_timeline.mode.empty()) params.emplace_back("mode", _timeline.mode);
    }
    const nlohmann::json members = entry.ToJson();
    for (const auto& [key, value] : members.items()) {
        if (value.is_boolean())
            params.emplace_back(key, value.get<bool>());
        else if (value.is_number_integer())
            params.emplace_back(key, static_cast<int>(value.get<long long>()));
        else if (value.is_number())
            params.emplace_back(key, value.get<double>());
        else if (value.is_string())
            params.emplace_back(key, value.get<std::string>());
    }
    platform::ReportTimeline(params);
}

void Adventure::ShowVictoryScreen() {
    if (!_victoryScreen) return;
    _victoryScreen->Show(_endCode ? _endCode->extraNumber : 0);
    if (TableFeed* table = TableFeed::Installed())
        table->Victory(_victoryScreen->eval(), _victoryScreen->timeText ? _victoryScreen->timeText->text : "");
}

void Adventure::SetFlag(const std::string& flag, bool isSet) {
    if (isSet)
        _flags.insert(flag);
    else
        _flags.erase(flag);
}

bool Adventure::HasFlag(const std::string& flag) const { return _flags.count(flag) > 0; }

void Adventure::SetString(const std::string& key, const std::string& value) { _strings[key] = value; }

std::string Adventure::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _strings.find(key);
    // The default stands in for an absent key only; a stored empty string is returned as it is.
    return it == _strings.end() ? defaultValue : it->second;
}

void Adventure::UpdateFonts(engine::GameObject* go) {
    // Null means the whole game screen. The countdown's own font is handled only then, not when a
    // single part is refreshed.
    if (!go) go = gameObject();
    // The countdown keeps its own face unless the adventure names one for it.
    if (!cfg->timerFontName.empty() && ui.timerText && go == gameObject()) {
        if (!_timerFont) _timerFont = engine::Font::Load("Fonts/" + cfg->timerFontName);
        if (_timerFont) ui.timerText->font = _timerFont;
    }
    if (cfg->fontName.empty()) return;
    if (!_font) {
        // Looks for the file before loading, so an adventure naming a font that isn't there keeps
        // the present fonts. A loaded font is kept for later calls.
        if (!engine::Resources::FindFile("Fonts/" + cfg->fontName, {"ttf", "otf"})) return;
        _font = engine::Font::Load("Fonts/" + cfg->fontName);
    }
    if (!_font) return;
    for (auto* t : go->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject()->tag != "FixedFont") t->font = _font;
}

// ---------------------------------------------------------------- music

void Adventure::PlayMusic(std::string musicName, MusicType type) {
    if (musicName.empty()) return;
    // Remembers what a temporary music must hand back to. Loop "a" makes "a" current; temporary
    // "b" then stores "a" as the old name and leaves the current one alone, so when "b" ends, "a"
    // is started again.
    if (!_currentMusicName.empty()) _oldMusicName = _currentMusicName;
    if (type == MusicType::Loop) _currentMusicName = musicName;
    auto clip = engine::AudioClip::Load(ClipPath(musicName));
    if (!clip) {
        engine::Log::Info("cannot load music : " + musicName);
        return;
    }
    StartCoroutine(coMusic(clip, type).Named("Adventure.coMusic"));
}

engine::Sequence Adventure::coMusic(std::shared_ptr<engine::AudioClip> clip, MusicType type) {
    // Clips are compared by file path too, because loading the same file twice may give two
    // objects.
    if (!_audio) co_return;
    // The same music is never restarted, even when it was paused.
    if (_audio->clip && (_audio->clip == clip || _audio->clip->filePath == clip->filePath)) co_return;
    _audio->clip = clip;
    _audio->loop = type == MusicType::Loop;
    _audio->Play();
    // A loop never ends by itself, so there is nothing to wait for.
    if (type == MusicType::Loop) co_return;
    // A music paused by a story sound has not ended; and once another music
    // took the source, this one has nothing more to hand back.
    while (_audio && _audio->clip == clip &&
           (_audio->isPlaying() || _audio->isPaused() || !engine::Application::isFocused))
        co_yield nullptr;
    // The wait above also ends when the clip was exchanged; handing back then would cut off the
    // music that replaced it.
    if (!_audio || _audio->clip != clip) co_return;
    if (type == MusicType::Temporary) PlayMusic(_oldMusicName, MusicType::Loop);
}

engine::Coroutine Adventure::PlaySound(std::string soundName, bool pauseMusic, std::string captionKey) {
    if (pauseMusic && _currentSound) {
        _currentSound->Stop();
        _currentSound = nullptr;
    }
    auto clip = engine::AudioClip::Load(ClipPath(soundName));
    if (!clip) engine::Log::Info("cannot load sound : " + soundName);
    // The words of what it tells, in the players' language.
    const std::string caption = captionKey.empty() ? std::string() : Tr(captionKey);
    return StartCoroutine(coSound(clip, pauseMusic, caption).Named("Adventure.coSound"));
}

engine::Sequence Adventure::coSound(std::shared_ptr<engine::AudioClip> clip, bool pauseMusic, std::string caption) {
    if (!clip) co_return;
    engine::Ref<engine::AudioSource> source = SoundBank::PlayClip(clip, 1, sound_groups::Group::Story, caption);
    if (!source) co_return;
    if (pauseMusic) {
        _currentSound = source;
        if (_audio) _audio->Pause();
    }
    while (source && !source->isPlaying() && !source->isPaused()) {
        if (!source->clip) break;
        co_yield nullptr;
    }
    while (source && (source->isPlaying() || !engine::Application::isFocused)) co_yield nullptr;
    if (source) engine::Object::Destroy(source->gameObject());
    if (pauseMusic && _currentSound.get() == source.get()) {
        _currentSound = nullptr;
        PauseMusic(false);
    }
}

void Adventure::PauseMusic(bool paused) {
    if (!_audio) return;
    if (paused) {
        _audio->Pause();
    } else if (!_audio->isPlaying()) {
        // Resume where it stopped, so a story sound never restarts the music.
        if (_audio->isPaused())
            _audio->UnPause();
        else
            _audio->Play();
    }
}

void Adventure::FadeInMusic() {
    if (_audioDefaultSnapshot) _audioDefaultSnapshot->TransitionTo(0.5f);
}

void Adventure::FadeOutMusic() {
    if (_audioMuteSnapshot) _audioMuteSnapshot->TransitionTo(0.5f);
}

void Adventure::EnableMusic(bool isOn) {
    // While paused the music is already muted, and the next play reads the stored switch itself,
    // so nothing is lost by ignoring the change.
    if (!_playing) return;
    if (isOn)
        FadeInMusic();
    else
        FadeOutMusic();
}

void Adventure::OnButtonMusic(bool musicOn) {
    // A switch of this screen, separate from the one in the settings: play fades the music in only
    // if both are on.
    _musicOn = musicOn;
    SetShown(ui.buttonMusicOn, !musicOn);
    SetShown(ui.buttonMusicOff, musicOn);
    if (musicOn)
        FadeInMusic();
    else
        FadeOutMusic();
}

// ---------------------------------------------------------------- hidden objects and events

void Adventure::HiddenObjectSetup() {
    if (cfg->hiddenObjectMode != HiddenObjectMode::UserDefined) {
        EnableAutomaticHiddenObjects(cfg->hiddenObjectMode == HiddenObjectMode::Auto);
        if (_settings) _settings->EnableHiddenControl(false);
    } else {
        EnableAutomaticHiddenObjects(Settings::IsHiddenAuto());
    }
}

// The players' switch counts only where the adventure leaves the choice to
// them (it is locked otherwise, but the settings apply it at their start).
void Adventure::OnHiddenAutoPreference(bool on) {
    if (cfg && cfg->hiddenObjectMode != HiddenObjectMode::UserDefined) return;
    EnableAutomaticHiddenObjects(on);
}

void Adventure::EnableAutomaticHiddenObjects(bool isAuto) {
    // An adventure that fixes the mode locks the switch in the settings, so
    // its own mode is what counts; otherwise the players' switch decides.
    _hiddenAuto = isAuto;
    UpdateHiddenLabel();
    UpdateButtons();
}

// The label under the countdown says what this game does with hidden
// numbers: tells of them by itself, or waits for the Hidden button. An
// adventure without reminders shows none.
void Adventure::UpdateHiddenLabel() {
    if (!ui.autoText) return;
    const bool any = cfg && cfg->hiddenObjects && !cfg->hiddenObjects->empty();
    const std::string key = _hiddenAuto ? "ui_hidden_auto_explained" : "ui_hidden_manual_explained";
    const std::string fallbackKey = _hiddenAuto ? "ui_auto_hidden" : "";
    const std::string fallback = fallbackKey.empty() ? std::string() : Tr(fallbackKey);
    std::string text = Tr(key);
    if (text.empty()) text = fallback;
    if (auto* label = ui.autoText->GetComponent<GameLabel>()) {
        label->key = key;
        label->fallback = fallback;
    }
    ui.autoText->text = text;
    _autoTextWanted = any && !text.empty();
    ui.autoText->SetEnabled(_autoTextWanted && !(ui.penaltyText && ui.penaltyText->enabled()));
}

void Adventure::SetNextHiddenObject(int objectNumber) {
    _hiddenObjectNumber = objectNumber;
    HiddenObjectCfg* obj = cfg->GetHiddenObject(objectNumber);
    if (!obj) {
        _hiddenObjectNumber = -1;
        _hiddenObjectTime = 0;
        SetInteractable(ui.buttonHidden, false);
        return;
    }
    if (obj->Used()) return;
    obj->SetUsed(true);
    if (!_hiddenAuto) SetInteractable(ui.buttonHidden, true);
    _hiddenObjectTime = obj->time != 0 ? _elapsedTime + obj->time : 0;
}

bool Adventure::HiddenObjectDue() const {
    if (!_hiddenAuto || _hiddenObjectNumber == 0 || _hiddenObjectTime == 0 || _hiddenObjectTime > _elapsedTime) return false;
    return cfg->GetHiddenObject(_hiddenObjectNumber) != nullptr;
}

void Adventure::HiddenObjectFound(int objectNumber) {
    // Finding an object other than the current one changes nothing, so a late or repeated report
    // can't skip a reminder.
    if (objectNumber != _hiddenObjectNumber) return;
    HiddenObjectCfg* obj = cfg->GetHiddenObject(objectNumber);
    if (!obj) return;
    obj->SetUsed(true);
    // The settled reminder's due time must not carry over to the next one
    // (an already armed next reminder keeps no time of its own).
    _hiddenObjectTime = 0;
    // Objects form a chain by number: finding 3 arms 4 if 3 says that another follows, otherwise
    // the reminders end.
    if (obj->nextObject) {
        SetNextHiddenObject(objectNumber + 1);
    } else {
        _hiddenObjectNumber = -1;
        SetInteractable(ui.buttonHidden, false);
    }
}

// A reminder whose number the players have already used tells them nothing:
// it is settled without a word (and the next one of its chain armed).
void Adventure::DropUsedReminders() {
    for (int guard = 0; guard < 100 && _hiddenObjectNumber > 0; ++guard) {
        const int n = _hiddenObjectNumber;
        if (!cfg->GetHiddenObject(n) || !_reminderTargets.Used(n, *cfg)) return;
        engine::Log::Info("Hidden object " + std::to_string(n) + " needs no reminder: what it points at is used");
        HiddenObjectFound(n);
        if (_hiddenObjectNumber == n) return;
    }
}

std::string Adventure::ReminderText(const HiddenObjectCfg& obj, bool automatic) const {
    std::string text = obj.GetMessage().value_or("");
    if (automatic) text = Tr("hidden_object") + "\n\n" + text;
    // What to do with the number once found; most hidden numbers are cards.
    const ReminderTargets::Target* t = _reminderTargets.Of(obj.number);
    const char* key = !t || t->kind == ReminderTargets::Kind::Card ? "hidden_object_take"
                      : t->kind == ReminderTargets::Kind::Code    ? "hidden_object_code"
                                                                  : "hidden_object_machine";
    const std::string action = Tr(key);
    if (!action.empty()) text += "\n\n" + action;
    return text;
}

void Adventure::ShowHiddenObject(HiddenObjectCfg* obj, bool automatic) {
    if (!obj) return;
    SoundBank::Play("xilo");
    TimelineEntry e;
    e.kind = TimelineEntry::Kind::Reminder;
    e.number = obj->number;
    e.automatic = automatic;
    Record(e);
    if (_hintList) _hintList->AddHiddenObject(obj);
    if (_alertDialog) _alertDialog->Show(ReminderText(*obj, automatic));
    HiddenObjectFound(_hiddenObjectNumber);
    SetInteractable(ui.buttonHintList, true);
}

void Adventure::OnButtonHiddenObject() {
    DropUsedReminders();
    HiddenObjectCfg* obj = _hiddenObjectNumber > 0 ? cfg->GetHiddenObject(_hiddenObjectNumber) : nullptr;
    if (obj)
        ShowHiddenObject(obj, false);
    else if (_alertDialog)
        _alertDialog->Show(Tr("nothing_to_report"));
}

void Adventure::SetNextEvent(int eventNumber) {
    if (_event) _lastEvent = _event;
    _eventNumber = eventNumber;
    _event = cfg->GetEvent(eventNumber);
    if (_event) _eventTime = _event->time != 0 ? _elapsedTime + _event->time : 0;
}

bool Adventure::EventDue() const { return _event && _eventTime != 0 && _eventTime <= _elapsedTime; }

}  // namespace kavrin
