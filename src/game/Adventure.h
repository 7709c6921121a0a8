#pragma once
// The game screen's controller: loads the adventure chosen on the menu, runs
// the countdown with play and pause, takes time off for penalties, keeps the
// game's counters, flags and texts, plays the music, drives the hidden-object
// reminders and timed events, and is the hub every panel and machine talks to.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/AdventureCfg.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/input/KeyCode.h"
#include "game/AutoPanel.h"
#include "game/ReminderTargets.h"
#include "game/TimeMode.h"
#include "game/Timeline.h"

namespace engine {
class AudioClip;
class AudioSource;
class AudioMixerSnapshot;
class Button;
class CanvasScaler;
class Font;
class Image;
class Text;
class AudioMixer;
class JsonNode;
}  // namespace engine

namespace kavrin {

class AlertDialog;
class ChoiceDialog;
class CodeScreen;
class EventScreen;
class HintList;
class HintScreen;
class MachineHost;
class NumberInput;
class Settings;
class SoundAlert;
class VictoryScreen;
struct GameSaveAccess;

class Adventure : public engine::Behaviour {
public:
    // The game screen's elements, wired by the scene builder.
    struct UIElements {
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Text> timerText;
        engine::Color timerColor{1, 1, 1, 1};
        engine::Color timerAlertColor{1, 0.25f, 0.2f, 1};
        engine::Ref<engine::Image> timerOffImage;
        engine::Ref<engine::Button> buttonQuit;
        engine::Ref<engine::Button> buttonMusicOff;
        engine::Ref<engine::Button> buttonMusicOn;
        engine::Ref<engine::Button> buttonTimerOff;
        engine::Ref<engine::Button> buttonTimerOn;
        engine::Ref<engine::Button> buttonPlay;
        engine::Ref<engine::Button> buttonPause;
        engine::Ref<engine::Button> buttonPenalty;
        engine::Ref<engine::Button> buttonHint;
        engine::Ref<engine::Button> buttonCode;
        engine::Ref<engine::Button> buttonHidden;
        engine::Ref<engine::Text> autoText;
        // "−3:00" in the note's place while a penalty colours the countdown.
        engine::Ref<engine::Text> penaltyText;
        engine::Ref<engine::Button> buttonMachine;
        engine::Ref<engine::Button> buttonHintList;
        // Where the buttons go in an adventure without codes (local positions).
        engine::Vector2 noCodeHintPos{0, 0};
        engine::Vector2 noCodeHiddenPos{0, 0};
        engine::Vector2 noCodeMachinePos{0, 0};
        engine::Vector2 noCodeHintListPos{0, 0};
        engine::Ref<NumberInput> numberInput;
    };

    // ---- hand-over from the menu (kept across the scene change) ----
    static std::string AdventureName;
    static std::shared_ptr<AdventureCfg> Config;
    static std::string Language;

    // A penalty colours the countdown for this long.
    static constexpr float kTimerAlertSeconds = 3;

    // ---- tuning (set by the scene builder) ----
    int highFps = 30;
    int lowFps = 5;
    float lowFpsDelay = 5;
    std::string language = "French";
    std::string adventureName;
    std::shared_ptr<AdventureCfg> cfg;
    UIElements ui;

    // Hooks: an adventure component may take over quit, play/pause or the end.
    std::function<bool()> OnQuitDelegate;
    std::function<bool(bool play)> OnPlayPauseDelegate;
    std::function<void()> OnCreditsDelegate;

    // ---- buttons ----
    void OnButtonPlay(bool play);
    void OnButtonPenalty();
    void OnButtonQuit();
    // A key for the game screen while it is the front-most panel; true when used.
    bool OnKey(engine::KeyCode key);
    void OnButtonTimer(bool timerOn);
    void OnButtonMusic(bool musicOn);
    void OnButtonCode();
    void OnButtonHint();
    void OnButtonMachine();
    void OnButtonHintList();
    void OnButtonHiddenObject();

    // ---- called by the settings panel and other panels ----
    void EnableTimer(bool isOn);
    void EnableMusic(bool isOn);
    void EnableAutomaticHiddenObjects(bool isAuto);
    void OnHiddenAutoPreference(bool on);
    // A wrong code (or, with `trap`, a trap code) takes `penaltyTime`
    // minutes (-1: the adventure's wrong-code penalty).
    void CodePenalty(float alertDuration, int penaltyTime, bool trap = false);
    // Running wait that ends when the alert is closed; an empty handle when
    // no dialog was shown.
    engine::Coroutine MachineError(bool showDialog, bool playSound, int minutesLost);
    void HighFps(bool high);
    void ShowVictoryScreen();
    void SetFlag(const std::string& flag, bool isSet);
    bool HasFlag(const std::string& flag) const;
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    // Applies the adventure's font to every text below `go` (the whole screen when null).
    void UpdateFonts(engine::GameObject* go = nullptr);
    static std::string TimeToString(double time);
    static double SecondsToNextSecond(double time);
    void StartGame();
    void UpdateTime();

    // ---- the table's time ----
    TimeMode timeMode() const { return _timeMode; }
    // Before the first press of play (the game's time is fixed from then
    // on); remembered for this adventure. Choosing a mode sets its cues.
    void SetTimeMode(TimeMode mode);
    bool timeCues() const { return _timeCues; }
    void SetTimeCues(bool on);
    // Countdown seconds for `minutes` of the adventure's own time.
    double ScaledSeconds(double minutes) const { return minutes * 60.0 * time_mode::Scale(_timeMode); }
    // Minutes as the table lost them (the mode's own minutes).
    double ScaledMinutes(double minutes) const { return minutes * time_mode::Scale(_timeMode); }
    // What the countdown shows: the time left, or without a time limit the
    // time used (the playing time and every penalty).
    double ShownTime() const;
    // A restart of the countdown at `minutes`, `minutes` more, a story's
    // final countdown of `minutes`: none of them exists without a time limit.
    void RestartCountdown(int minutes);
    void AddCountdownMinutes(int minutes);
    void StartFinalCountdown(int minutes);
    // The countdown's text, colour and penalty mark as they stand now.
    void RefreshCountdown();
    static constexpr double kCueMinutes[] = {1, 5, 10};
    static constexpr double kFlashSeconds = 2;
    bool flashing() const;

    // ---- music and sounds ----
    void PlayMusic(std::string musicName, MusicType type);
    // Running wait that ends when the sound has played (already done when
    // the clip is missing).
    // `captionKey` names the words shown while it plays (the adventure's tables).
    engine::Coroutine PlaySound(std::string soundName, bool pauseMusic, std::string captionKey = {});
    void PauseMusic(bool paused);
    void FadeInMusic();
    void FadeOutMusic();

    // ---- hidden objects and timed events ----
    void SetNextHiddenObject(int objectNumber);
    void HiddenObjectFound(int objectNumber);
    void ShowHiddenObject(HiddenObjectCfg* obj, bool automatic);
    // What a reminder's alert says: that something is hidden (when it came by
    // itself), where, and what to do with the number once found.
    std::string ReminderText(const HiddenObjectCfg& obj, bool automatic) const;
    // What each reminder points at (from the adventure's deck).
    const ReminderTargets& reminderTargets() const { return _reminderTargets; }
    void SetNextEvent(int eventNumber);
    // The hint list's button follows what the list holds.
    void RefreshHintListButton();

    // ---- read access ----
    double time() const { return _time; }
    void setTime(double t) {
        _time = t;
        TellTable();
    }
    double elapsedTime() const { return _elapsedTime; }
    TimerMode timerMode() const { return _timerMode; }
    void setTimerMode(TimerMode m) {
        _timerMode = m;
        TellTable();
    }
    int pauseCount() const { return _pauseCount; }
    int penaltyCount() const { return _penaltyCount; }
    void setPenaltyCount(int n) { _penaltyCount = n; }
    int codePenaltyCount() const { return _codePenaltyCount; }  // wrong codes and traps
    int trapCount() const { return _trapCount; }
    // Minutes the countdown lost, by what took them: the score lists each.
    struct MinutesLost {
        int wrongCodes = 0, traps = 0, penalties = 0, machines = 0;
    };
    const MinutesLost& minutesLost() const { return _minutesLost; }
    int requestedHintCount() const { return _requestedHintCount; }
    void setRequestedHintCount(int n) { _requestedHintCount = n; }
    int machineErrorCount() const { return _machineErrorCount; }
    void setMachineErrorCount(int n) { _machineErrorCount = n; }
    int eventNumber() const { return _eventNumber; }
    int timeFactor() const { return _timeFactor; }
    void setTimeFactor(int f) {
        _timeFactor = f;
        TellTable();
    }
    engine::AudioSource* audioSource() const;
    bool started() const { return _started; }
    bool playing() const { return _playing; }
    bool timeOver() const { return _timeOver; }
    bool musicOn() const { return _musicOn; }
    bool highFpsWanted() const { return _highFps; }
    bool hiddenAuto() const { return _hiddenAuto; }
    const CodeCfg* endCode() const { return _endCode; }
    // The End code was taken: the game is over (its history entry is written).
    void setEndCode(const CodeCfg* code);
    int hiddenObjectNumber() const { return _hiddenObjectNumber; }
    double hiddenObjectTime() const { return _hiddenObjectTime; }
    EventCfg* currentEvent() const { return _event; }
    EventCfg* lastEvent() const { return _lastEvent; }
    double eventTime() const { return _eventTime; }
    const std::string& currentMusicName() const { return _currentMusicName; }
    const std::string& oldMusicName() const { return _oldMusicName; }
    const std::string& path() const { return _path; }
    // The game's story so far (the save, the history and the victory screen
    // read it); Record adds an entry at the playing time of now.
    Timeline& timeline() { return _timeline; }
    const Timeline& timeline() const { return _timeline; }
    void Record(TimelineEntry entry);
    // A hint of card `card` at `level` (1, 2, or 3 for the answer), once each.
    void RecordHint(int card, int level);
    // Before the first play: the team's name, as typed (cleaned and cut).
    void SetTeamName(const std::string& typed);
    // The running start sequence (tests wait for it).
    const engine::Coroutine& startSequence() const { return _startSequence; }

    AlertDialog* alertDialog() const;
    HintScreen* hintScreen() const;
    HintList* hintList() const;
    CodeScreen* codeScreen() const;
    ChoiceDialog* choiceDialog() const;
    MachineHost* machineHost() const;
    EventScreen* eventScreen() const;
    SoundAlert* soundAlert() const;
    VictoryScreen* victoryScreen() const;
    Settings* settings() const;

    // The controller of the running game screen (null outside it).
    static Adventure* instance();
    // The controller a part of the game screen belongs to: the one above it,
    // else the running one (a panel built apart, a machine opened on its own).
    static Adventure* Of(const engine::Component& part);

    // ---- lifecycle ----
    Adventure();
    ~Adventure() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Sequence coStart();
    engine::Sequence coQuit();
    engine::Sequence coMusic(std::shared_ptr<engine::AudioClip> clip, MusicType type);
    engine::Sequence coSound(std::shared_ptr<engine::AudioClip> clip, bool pauseMusic, std::string caption);
    engine::Sequence coWaitAlertClosed();
    void HiddenObjectSetup();
    void UpdateHiddenLabel();
    void LoadAdventure();
    void FindPanels();
    void AdaptCanvasScaler();
    void UpdateButtons();
    void UpdateDisplayRate();
    void TellNextChange(bool running);
    bool PanelOpen() const;
    bool HiddenObjectDue() const;
    void DropUsedReminders();
    bool EventDue() const;
    bool FreeForAutoPanel() const;
    std::vector<engine::GameObject*> PlayerPanels() const;
    void DeliverDue();
    void TimeOverReached();
    void TimeOver();
    void TakeTime(int minutes);
    // The cues at 10, 5 and 1 minutes left, when the countdown went from
    // `before` to where it is now.
    void CueMilestones(double before);
    void GameOver();
    void ReportTimelineLine(const TimelineEntry& entry) const;
    // Tells a second screen on the table (when there is one) how the
    // countdown stands, when that differs from what it was last told;
    // `alertSeconds` starts the penalty colour there too.
    void TellTable(double alertSeconds = 0);

    friend struct GameSaveAccess;  // the saved game reads and puts back these fields
    std::string _saveContentHash;  // the configuration file the save belongs to

    engine::Coroutine _startSequence;
    double _lastTouchTime = 0;  // the monotonic clock at the last touch, press or key
    bool _highFps = false;
    bool _animating = false;  // something on the game screen moves by itself
    bool _forceHighFps = false;
    engine::Ref<Settings> _settings;
    std::string _path;
    bool _started = false;
    bool _playing = false;
    int _pauseCount = 0;
    TimerMode _timerMode = TimerMode::Normal;
    // Seconds in double: an hour of frames summed in single precision ends
    // the countdown about a second early.
    double _lastTimeUpdate = 0;
    double _time = 0;
    double _elapsedTime = 0;
    bool _timeOver = false;
    float _timerAlertRemaining = 0;

    engine::Ref<AlertDialog> _alertDialog;
    engine::Ref<HintScreen> _hintScreen;
    engine::Ref<HintList> _hintList;
    engine::Ref<CodeScreen> _codeScreen;
    engine::Ref<ChoiceDialog> _choiceDialog;
    engine::Ref<MachineHost> _machineHost;
    engine::Ref<EventScreen> _eventScreen;
    engine::Ref<SoundAlert> _soundAlert;
    engine::Ref<VictoryScreen> _victoryScreen;

    // Due times in seconds of playing time, in double like the clock itself.
    int _hiddenObjectNumber = 1;
    double _hiddenObjectTime = 0;
    EventCfg* _event = nullptr;
    EventCfg* _lastEvent = nullptr;
    int _eventNumber = 0;
    double _eventTime = 0;
    // The countdown reached zero at this playing time; what that shows waits
    // like a reminder or an event (see DeliverDue).
    bool _timeOverPending = false;
    double _timeOverAt = 0;
    CodeCfg* _timeOverCode = nullptr;  // the End event's code it shows
    bool _timeOverAlert = false;       // or the countdown's alert
    AutoPanel _autoPanel;              // what opened by itself, while it is up
    ReminderTargets _reminderTargets;

    engine::Ref<engine::AudioSource> _audio;
    // Snapshots belong to their mixer; the mixer is kept alive here.
    std::shared_ptr<engine::AudioMixer> _mixer;
    engine::AudioMixerSnapshot* _audioDefaultSnapshot = nullptr;
    engine::AudioMixerSnapshot* _audioMuteSnapshot = nullptr;
    bool _musicOn = true;
    std::string _oldMusicName;
    std::string _currentMusicName;
    engine::Ref<engine::AudioSource> _currentSound;

    const CodeCfg* _endCode = nullptr;
    std::unique_ptr<engine::JsonNode> _localeNode;
    int _penaltyCount = 0;
    int _codePenaltyCount = 0;
    int _trapCount = 0;
    MinutesLost _minutesLost;
    int _requestedHintCount = 0;
    int _machineErrorCount = 0;
    std::set<std::string> _flags;
    std::map<std::string, std::string> _strings;
    int _timeFactor = 1;
    TimeMode _timeMode = TimeMode::Standard;
    bool _timeCues = false;
    double _penaltyShown = 0;  // seconds the penalty mark beside the countdown shows
    bool _autoTextWanted = false;  // the note under the countdown has something to say
    double _flashUntil = 0;        // a cue flashes the countdown until then (monotonic clock)
    bool _hiddenAuto = true;  // reminders show by themselves
    std::shared_ptr<engine::Font> _font;
    std::shared_ptr<engine::Font> _timerFont;
    Timeline _timeline;
    bool _restoring = false;  // a save is being put back: what it reopens is no new event
    struct TableTold {
        bool told = false, running = false, hidden = false;
        double remaining = 0, at = 0, rate = 1;
    } _tableTold;
};

}  // namespace kavrin
