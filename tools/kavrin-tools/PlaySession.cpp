/*
 * Plays a parsed script against the real game screen on a headless engine and reports the first
 * step that fails. RunPlay checks the script and the adventure before anything starts, then hands
 * the steps one by one to a Session, which starts the game at the first step that is not a locale
 * line. Actions find what they need on the screen, feed pointer or key events to the engine and
 * step frames so that the game reacts. The engine, the preferences and the game keep their state
 * in globals, so a process can hold only one running Session at a time.
 */
#include "PlaySession.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>

#include "AuthorFile.h"
#include "Diagnostics.h"
#include "PlayScript.h"
#include "content/AdventureFile.h"
#include "ObjectPath.h"
#include "content/AdventureFolders.h"
#include "packs/PackStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Adventure.h"
#include "game/NumberInput.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "platform/Platform.h"
#include "scenes/Registry.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

// The grain of all timing here: wait 12.5 is 250 frames. The assertion below ties kPressSeconds to
// it, so one cannot be changed without the other.
constexpr float kFrame = 0.05f;  // seconds of virtual time per frame
static_assert(kPressSeconds == 3 * kFrame, "a press is three frames: down, up, and what it sets going");

// The tops of all object trees a step searches: the active scene's and those of the scene that
// outlives scene changes. The pointers are borrowed and are collected anew by each search, because
// a frame in between may destroy objects.
std::vector<engine::GameObject*> Roots() {
    std::vector<engine::GameObject*> roots;
    for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        if (s)
            for (const auto& r : s->rootObjects()) roots.push_back(r.get());
    return roots;
}

// The enabled() test drops components that are switched off on an object that is itself still
// shown.
template <class T> std::vector<T*> VisibleComponents() {
    std::vector<T*> out;
    for (engine::GameObject* r : Roots())
        for (T* c : r->GetComponentsInChildren<T>(false))
            if (c->enabled()) out.push_back(c);
    return out;
}

// Call it on a root: it tests activeSelf alone and relies on having come down through active
// parents. Parents are added before their children, and out is appended to, so several roots can
// share one list.
void VisibleObjects(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    if (!go->activeSelf()) return;
    out.push_back(go);
    for (int i = 0; i < go->transform()->childCount(); ++i) VisibleObjects(go->transform()->GetChild(i)->gameObject(), out);
}

// A clip of a sound that has several recordings is named "click_1", "click_2".
bool SameSound(const std::string& clip, const std::string& name) {
    if (clip == name) return true;
    // The length test comes first: it keeps the index at name.size() in range and demands at least
    // one character after the underscore. For "click", "click_12" passes, while "click_",
    // "clicker" and "click_loud" do not.
    if (clip.size() <= name.size() + 1 || clip.compare(0, name.size(), name) != 0 || clip[name.size()] != '_') return false;
    return clip.find_first_not_of("0123456789", name.size() + 1) == std::string::npos;
}

// The keys a script can hold, by the names the keyboard shows.
std::optional<engine::KeyCode> KeyNamed(const std::string& name) {
    using engine::KeyCode;
    static const std::pair<const char*, KeyCode> named[] = {
        {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow}, {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow}, {"Space", KeyCode::Space},           {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Tab", KeyCode::Tab},               {"Backspace", KeyCode::Backspace},
    };
    for (const auto& [n, k] : named)
        if (name == n) return k;
    // Counts on the key codes of A to Z following one another, as those of the digits must below:
    // "C" is A plus 2. Small letters are no key names.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

// The words on a control: its own text and its children's, or nothing for
// an icon.
std::string Label(engine::GameObject* control) {
    std::string label;
    // Several texts are joined with " / " and line breaks become "|", so the label stays on one
    // line of the report: "OK" and "Go\nnow" give "OK / Go|now".
    for (engine::Text* t : control->GetComponentsInChildren<engine::Text>(false))
        if (t->enabled() && !t->text.empty()) label += (label.empty() ? "" : " / ") + t->text;
    for (char& c : label)
        if (c == '\n') c = '|';
    return label;
}

// One run of the game, from its start at the first real step to the clean-up in the destructor.
// Steps report failure as text, and an empty text means passed, so a failing path must never
// return an empty string.
class Session {
public:
    // Only stores things: the game starts later, so that locale lines can still set the language.
    // The options are kept by reference and the camera is borrowed, so both must outlive the
    // session.
    Session(const PlayOptions& options, std::ostream& out, PlayCamera* camera)
        : _options(options), _out(out), _backend(options.width, options.height), _camera(camera) {}
    ~Session() { TearDown(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The failure text of the step, or empty when it passed.
    std::string Execute(const PlayStep& step) {
        if (step.verb == "locale") {
            // Once the game has started _adv is set and the language is fixed. Before that,
            // several locale lines are allowed and the last one counts.
            if (_adv) return "locale must come before the game starts (the adventure's texts are loaded for one language)";
            _locale = step.argument;
            return {};
        }
        // A script of locale lines alone never gets here, so it passes without starting the game.
        if (!_adv) {
            if (std::string problem = Start(); !problem.empty()) {
                _startFailed = true;
                return problem;
            }
        }
        // Sounds started since the last action: waiting, looking and taking pictures are none.
        if (step.verb != "expect" && step.verb != "wait" && step.verb != "show" && step.verb != "screenshot")
            _soundMark = engine::AudioSystem::history().size();
        // The sound mark was set just above, before the action runs, so sounds the action itself
        // starts are counted as new.
        if (step.verb == "play") return ClickButton(_adv->ui.buttonPlay.get(), "play");
        if (step.verb == "pause") return ClickButton(_adv->ui.buttonPause.get(), "pause");
        if (step.verb == "wait") {
            _backend.RunFor(std::stof(step.argument), kFrame);
            return {};
        }
        if (step.verb == "code") return Keypad(_adv->ui.buttonCode.get(), "code", step.argument);
        if (step.verb == "hint") return Keypad(_adv->ui.buttonHint.get(), "hint", step.argument);
        if (step.verb == "machine") return Keypad(_adv->ui.buttonMachine.get(), "machine", step.argument);
        if (step.verb == "press") return Press(step.argument);
        if (step.verb == "hold") return Hold(step.argument, step.seconds);
        if (step.verb == "drag") return Drag(step);
        if (step.verb == "answer") return Answer(step.argument);
        if (step.verb == "screenshot") return Screenshot(step.argument);
        if (step.verb == "show") {
            DescribeScreen(_out);
            return {};
        }
        return Expect(step);
    }

    // Tells a game that did not start from a step that failed: RunPlay returns 2 for the first and
    // 1 for the second.
    bool startFailed() const { return _startFailed; }

    // What the players see: every visible text, then every control they can
    // press (icons too), each with the path a script names it by.
    void DescribeScreen(std::ostream& out) const {
        out << "  on the screen:\n";
        if (_adv) out << "    countdown " << (_adv->ui.timerText ? _adv->ui.timerText->text : "?") << "\n";
        for (engine::Text* t : VisibleComponents<engine::Text>()) {
            if (t->text.empty()) continue;
            std::string text = t->text;
            for (char& c : text)
                if (c == '\n') c = '|';
            out << "    \"" << EscapeControls(text) << "\"  (" << PathOf(t->gameObject()) << ")\n";
        }
        out << "  controls (press, hold or drag them by the end of their path):\n";
        // Brings the layout up to date first, because Reachable below tests screen positions.
        engine::Canvas::ForceUpdateCanvases();
        for (engine::Selectable* b : VisibleComponents<engine::Selectable>()) {
            const std::string label = Label(b->gameObject());
            std::string state;
            // A disabled control is reported as such even when it is covered too; only controls
            // that could be pressed are tested for being covered.
            if (!b->IsInteractable()) state = ", cannot be pressed now";
            else if (!Reachable(b)) state = ", covered";
            out << "    " << PathOf(b->gameObject()) << "  ("
                << (label.empty() ? std::string("an icon, no text") : "\"" + EscapeControls(label) + "\"") << state << ")\n";
        }
    }

private:
    // Points the engine's globals at this run, resets the process state, loads the game screen and
    // waits until it is ready. Returns the problem, or an empty text. The order matters in several
    // places below.
    std::string Start() {
        const std::string& name = _options.adventure;
        fs::path content = fs::absolute(_options.contentDir).lexically_normal();
        // The process id keeps runs going on at the same time out of each other's folder. _data is
        // set before the folder is made, so TearDown cleans up after a start that fails halfway
        // too.
        _data = fs::temp_directory_path() / ("kavrin-play-" + std::to_string(::getpid()));
        fs::create_directories(_data);
        engine::Application::contentPath = content.string();
        // Installed packs are looked up in the data folder the caller gave, so the path points
        // there just for the scan. The next assignment moves it to the temporary folder, where
        // whatever the game stores during the run is thrown away afterwards.
        if (!_options.dataDir.empty()) {
            engine::Application::persistentDataPath = fs::absolute(_options.dataDir).lexically_normal().string();
            packs::PackStore::Scan();
        }
        engine::Application::persistentDataPath = _data.string();
        engine::Resources::SetRoot(fs::absolute(_options.resourcesDir).lexically_normal().string());
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        // Must come after DeleteAll, which would wipe it, and before FreshProcess drops the cached
        // locale, so that the next reading finds this language.
        engine::Prefs::SetString("locale", _locale);
        engine::Screen::width = _options.width;
        engine::Screen::height = _options.height;
        engine::Random::InitState(7);  // the same recordings on every run
        FreshProcess();
        if (!_options.analytics.empty()) {
            // As a player who consented: the lines go to the author's file.
            engine::Prefs::SetInt(platform::FileAnalytics::kEnabledPref, 1);
            platform::Platform::SetAnalytics(
                std::make_unique<platform::FileAnalytics>(fs::absolute(_options.analytics).string()));
        }
        _input = std::make_unique<engine::VirtualInput>(_backend);
        // The game as on a laptop: a mouse, a keyboard, no motion sensors
        // (a machine turned by tilting shows its on-screen controls).
        engine::Input::accelerometerPresent = false;

        // Set only after FreshProcess, which clears both the name and the language.
        Adventure::AdventureName = name;
        Adventure::Language = _locale;
        engine::SceneManager::LoadScene("Adventure");
        // The game object is fetched only after two frames, which give the loaded scene time to
        // come up.
        _backend.RunFrames(2, kFrame);
        _adv = Adventure::instance();
        if (!_adv) return "the game screen did not open";
        // Ten virtual seconds are 200 frames. The wait runs on the virtual clock, so a slow
        // computer does not make it fail.
        if (!_backend.RunUntil([this] { return _adv->startSequence().IsDone(); }, 10.0f, kFrame))
            return "the game screen never got ready (its start sequence did not end)";
        _out << "  started " << name << " in " << Nolvarine::LocaleGlobals::locale() << "\n";
        return {};
    }

    // Puts the process-wide state back as if the program had just begun. Start calls it so that
    // nothing from before leaks into the run, and TearDown calls it so that nothing of the run
    // stays behind. A new global that the game changes belongs in here.
    static void FreshProcess() {
        engine::Engine::Get().Reset();
        engine::AudioMixer::ClearRegistry();
        engine::AudioSystem::ClearHistory();
        Nolvarine::LocalizationManager::Destroy();
        Nolvarine::LocaleGlobals::ResetCachedLocale();
        platform::Platform::Reset();
        Adventure::AdventureName.clear();
        Adventure::Config.reset();
        Adventure::Language.clear();
        engine::Application::isFocused = true;
        // Comes after the engine's Reset, so that the scenes are registered with the engine
        // LoadScene will use.
        scenes::RegisterAll();
    }

    void TearDown() {
        // Start never ran, for example when the script had only locale lines: there is nothing to
        // undo, and the globals are left alone.
        if (!_input && _data.empty()) return;
        _input.reset();
        FreshProcess();
        std::error_code ec;
        // The form with an error code does not throw when a file cannot be removed, which matters
        // because the destructor calls this. The folder goes last, after the game that used it has
        // been reset.
        if (!_data.empty()) fs::remove_all(_data, ec);
        _data.clear();
    }

    // Accepts null, so a button the game screen lacks counts as not visible. It says nothing about
    // being covered; Reachable answers that.
    static bool Visible(const engine::Component* c) {
        return c && c->gameObject()->activeInHierarchy();
    }

    // A press: the pointer down in one frame and up in the next, at the
    // control's centre, and one frame more for what the press sets going
    // (a panel that waits on a dialog goes on in the frame after its
    // answer): every press lets kPressSeconds of play pass.
    std::string Click(engine::Selectable* b) {
        // The pointer hits whatever is on top at that spot, so without this test a press on a
        // covered control would land on its cover and still be reported as done.
        if (!Reachable(b)) return "the press did not reach \"" + PathOf(b->gameObject()) + "\": something covers it";
        // The place is worked out once, before the first frame. From then on b is not touched,
        // since the press may destroy the control or move it.
        const engine::Vector2 at = engine::VirtualInput::ScreenCenter(b->gameObject());
        engine::InputFeed::PointerMove(engine::kMousePointer, at);
        engine::InputFeed::PointerDown(engine::kMousePointer, at, 0);
        _backend.Step(kFrame);
        engine::InputFeed::PointerUp(engine::kMousePointer, at, 0);
        _backend.Step(kFrame);
        _backend.Step(kFrame);
        return {};
    }

    // For buttons the game screen itself holds. Missing, disabled and covered are told apart,
    // because each calls for a different change in the script.
    std::string ClickButton(engine::Button* b, const std::string& what) {
        if (!Visible(b)) return "the " + what + " button is not on the screen";
        if (!b->IsInteractable()) return "the " + what + " button cannot be pressed now";
        return Click(b);
    }

    // Finds a key by its exact object name, "Key0" or "Ok" for instance; null when the keypad has
    // none.
    engine::Button* KeypadKey(const std::string& name) const {
        for (auto* b : _adv->ui.numberInput->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }

    // Each press takes three frames: "code 0012" is the mode button, four digits and OK, six
    // presses or 0.9 virtual seconds, which a later expect countdown has to allow for. The digits
    // are pressed as characters, so leading zeros count.
    std::string Keypad(engine::Button* mode, const std::string& what, const std::string& digits) {
        if (std::string problem = ClickButton(mode, what); !problem.empty()) return problem;
        if (!Visible(_adv->ui.numberInput.get())) return "the keypad did not open";
        for (char d : digits) {
            engine::Button* key = KeypadKey(std::string("Key") + d);
            if (!key) return std::string("the keypad has no key ") + d;
            if (std::string problem = Click(key); !problem.empty()) return problem;
        }
        engine::Button* ok = KeypadKey("Ok");
        if (!ok) return "the keypad has no OK key";
        return Click(ok);
    }

    // Buttons, toggles and every other control players press. A panel that
    // has just opened by itself lets presses through for its first moments:
    // like a player's eye, a press waits (a few frames) until it can reach it.
    std::string Press(const std::string& name) {
        std::string problem = PressOnce(name);
        // Tries again for up to 30 frames, 1.5 virtual seconds, and only while Find says the
        // control is covered; a name that is not there fails at once. The words searched for are
        // those Find returns, so they must be changed together, here and in Hold.
        for (int i = 0; i < 30 && problem.find("is covered by something else") != std::string::npos; ++i) {
            _backend.Step(kFrame);
            problem = PressOnce(name);
        }
        return problem;
    }

    // Looks the control up anew on every try, since the frame before may have replaced or moved
    // it.
    std::string PressOnce(const std::string& name) {
        engine::Selectable* b = nullptr;
        if (std::string problem = Find(name, b); !problem.empty()) return problem;
        return Click(b);
    }

    // Tests only the centre of the control, the same point where Click and Hold put the pointer.
    static bool Reachable(engine::Selectable* b) {
        engine::GameObject* top = engine::VirtualInput::TopmostAt(engine::VirtualInput::ScreenCenter(b->gameObject()));
        // Walks up from the object that was hit, because that is often a label or an icon inside
        // the control. With nothing at that point the loop does not run and the answer is no.
        for (engine::GameObject* g = top; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
            if (g == b->gameObject()) return true;
        return false;
    }

    // The visible control of that name the players can reach.
    std::string Find(const std::string& name, engine::Selectable*& found) const {
        std::vector<engine::Selectable*> matches;
        // The name need only match the end of the path, so one short name can fit several
        // controls; a longer path end tells them apart.
        for (engine::Selectable* b : VisibleComponents<engine::Selectable>())
            if (EndsWithPath(PathOf(b->gameObject()), name)) matches.push_back(b);
        if (matches.empty()) return "no visible button named \"" + name + "\"";
        engine::Canvas::ForceUpdateCanvases();
        // Of several, the one the players can reach.
        for (engine::Selectable* b : matches)
            if (Reachable(b)) {
                found = b;
                return {};
            }
        // Press and Hold recognise this wording and wait a few frames on it. The texts for other
        // problems must not contain it.
        return "\"" + name + "\" is covered by something else";
    }

    // A key held down, or a finger held on a control, for that long.
    std::string Hold(const std::string& name, double seconds) {
        // Key names win over controls: "Space" always means the key. A control of that name can
        // still be held by giving more of its path.
        if (std::optional<engine::KeyCode> key = KeyNamed(name)) {
            engine::InputFeed::KeyDown(*key);
            _backend.RunFor(static_cast<float>(seconds), kFrame);
            engine::InputFeed::KeyUp(*key);
            _backend.Step(kFrame);
            return {};
        }
        engine::Selectable* control = nullptr;
        std::string problem = Find(name, control);
        // The same short wait as in Press, for a panel that has only just opened.
        for (int i = 0; i < 30 && problem.find("is covered by something else") != std::string::npos; ++i) {
            _backend.Step(kFrame);
            problem = Find(name, control);
        }
        if (!problem.empty()) return problem + " (hold takes a key, LeftArrow, RightArrow, UpArrow, DownArrow, Space, "
                                               "Return, Escape, Tab, Backspace, A to Z, 0 to 9, or a control)";
        const engine::Vector2 at = engine::VirtualInput::ScreenCenter(control->gameObject());
        engine::InputFeed::PointerMove(engine::kMousePointer, at);
        engine::InputFeed::PointerDown(engine::kMousePointer, at, 0);
        _backend.RunFor(static_cast<float>(seconds), kFrame);
        engine::InputFeed::PointerUp(engine::kMousePointer, at, 0);
        // One frame more, so that the game sees the release before the next step runs.
        _backend.Step(kFrame);
        return {};
    }

    // The pointer pressed at the first point, moved through the others in
    // even steps, one a frame, and let go at the last.
    std::string Drag(const PlayStep& step) {
        // Without a name the points are parts of the whole screen.
        engine::Rect area{0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
        if (!step.argument.empty()) {
            engine::GameObject* target = nullptr;
            // Any visible object will do here, not only controls. The first match in tree order is
            // kept, so a parent wins over a child that fits too. Whether something covers it is
            // not tested.
            for (engine::GameObject* r : Roots()) {
                std::vector<engine::GameObject*> open;
                VisibleObjects(r, open);
                for (engine::GameObject* go : open)
                    if (!target && EndsWithPath(PathOf(go), step.argument)) target = go;
            }
            auto* rt = target ? dynamic_cast<engine::RectTransform*>(target->transform()) : nullptr;
            if (!rt) return "nothing visible named \"" + step.argument + "\" to drag on";
            engine::Canvas::ForceUpdateCanvases();
            area = rt->worldRect();
        }
        // Parts from the top left corner; the screen counts from the bottom left.
        auto at = [&](const PlayPoint& p) {
            // Turns the y axis over: on a screen of 1000 by 800 the point 0.1,0.25 becomes x 100
            // and y 0.75 * 800 = 600.
            return engine::Vector2{area.x + p.x * area.width, area.y + (1 - p.y) * area.height};
        };
        // At least one frame for each leg, however short the time. The default 0.5 seconds gives
        // 10 frames; four points in 0.1 seconds would give 2, which is raised to 3. Pressing and
        // letting go take one frame each on top.
        const int frames = std::max(static_cast<int>(step.points.size()) - 1,
                                    static_cast<int>(std::lround(step.seconds / kFrame)));
        engine::InputFeed::PointerMove(engine::kMousePointer, at(step.points.front()));
        engine::InputFeed::PointerDown(engine::kMousePointer, at(step.points.front()), 0);
        _backend.Step(kFrame);
        // Needs at least two points: with fewer there is no leg to move along and legs - 1 below
        // would wrap around.
        const size_t legs = step.points.size() - 1;
        for (int f = 1; f <= frames; ++f) {
            // How far the pointer has come, counted in legs, so each leg gets an equal share of
            // the time whatever its length. With three points and 10 frames, frame 5 gives 1.0,
            // the start of the second leg, and frame 8 gives 1.6, which is 0.6 of the way along
            // it.
            const double along = static_cast<double>(f) / frames * static_cast<double>(legs);
            // In the last frame along equals legs, one past the last leg. Capping it keeps leg + 1
            // within the points and makes t 1, exactly the last point.
            const size_t leg = std::min(legs - 1, static_cast<size_t>(along));
            const float t = static_cast<float>(along - static_cast<double>(leg));
            const engine::Vector2 a = at(step.points[leg]), b = at(step.points[leg + 1]);
            engine::InputFeed::PointerMove(engine::kMousePointer, a + (b - a) * t);
            _backend.Step(kFrame);
        }
        engine::InputFeed::PointerUp(engine::kMousePointer, at(step.points.back()), 0);
        _backend.Step(kFrame);
        return {};
    }

    std::string Screenshot(const std::string& file) {
        // RunPlay already turns down a script with pictures when no camera can be made, so this
        // guards the pointer for other callers.
        if (!_camera) return "this build of the tools draws no pictures";
        std::string error;
        if (!_camera->Shoot(file, error)) return error;
        _out << "  wrote " << file << "\n";
        return {};
    }

    std::string Answer(const std::string& choice) {
        // Anything but yes or left picks the second choice, which covers no and right.
        bool first = choice == "yes" || choice == "left";
        std::vector<engine::GameObject*> open;
        for (engine::GameObject* r : Roots()) VisibleObjects(r, open);
        for (engine::GameObject* go : open) {
            // The two kinds of dialog name their buttons differently, so the kind found decides
            // the path. Going through Press also gives a dialog that is still opening its few
            // frames.
            if (go->name == "ChoiceDialog") return Press(first ? "ChoiceDialog/Dialog/Choice1" : "ChoiceDialog/Dialog/Choice2");
            if (go->name == "BruvaneDialog") return Press(first ? "BruvaneDialog/Left" : "BruvaneDialog/Right");
        }
        return "no question on the screen";
    }

    int Counter(const std::string& name) const {
        if (name == "hints") return _adv->requestedHintCount();
        if (name == "penalties") return _adv->penaltyCount();
        if (name == "codePenalties") return _adv->codePenaltyCount();
        if (name == "machineErrors") return _adv->machineErrorCount();
        // Every name not listed above ends here, so a new counter needs its own line before this
        // one.
        return _adv->pauseCount();
    }

    // Each kind sets ok and describes in seen what is really there. The description must not be
    // empty, since an empty result means passed. It has to read well for negated expectations too,
    // which fail when ok was true.
    std::string Expect(const PlayStep& step) {
        const std::string& a = step.argument;
        bool ok = false;
        std::string seen;
        if (step.what == "countdown") {
            seen = _adv->ui.timerText ? _adv->ui.timerText->text : "";
            const size_t dots = a.find("..");
            if (dots == std::string::npos) {
                // Without a range the text must match character for character: "9:58" does not
                // equal "09:58".
                ok = seen == a;
            } else {
                const std::optional<int> now = CountdownSeconds(seen);
                // For "29:57..29:58" the dots are at 5, so the ends are cut from 0 to 5 and from 7
                // on, and the countdown must lie between 1797 and 1798 seconds, both included. A
                // countdown text that is no time fails the test.
                ok = now && *now >= *CountdownSeconds(a.substr(0, dots)) && *now <= *CountdownSeconds(a.substr(dots + 2));
            }
            seen = "the countdown shows " + seen;
        } else if (step.what == "text") {
            for (engine::Text* t : VisibleComponents<engine::Text>()) ok = ok || t->text.find(a) != std::string::npos;
            seen = ok ? "a visible text holds it" : "no visible text holds it";
        } else if (step.what == "panel") {
            std::vector<engine::GameObject*> open;
            for (engine::GameObject* r : Roots()) VisibleObjects(r, open);
            for (engine::GameObject* go : open) ok = ok || go->name == a;
            seen = ok ? "it is on the screen" : "nothing of that name is on the screen";
        } else if (step.what == "sound") {
            const auto& h = engine::AudioSystem::history();
            // Looks only at sounds from the mark on. The min keeps the start within the history
            // should it ever be shorter than the mark.
            for (size_t i = std::min(_soundMark, h.size()); i < h.size(); ++i) {
                ok = ok || SameSound(h[i].clip, a);
                seen += (seen.empty() ? "" : ", ") + h[i].clip;
            }
            seen = seen.empty() ? "no sound started" : "sounds started: " + seen;
        } else if (step.what == "music") {
            engine::AudioSource* music = _adv->audioSource();
            // A source that has a clip but is not playing counts as silence.
            std::string playing = music && music->clip && music->isPlaying() ? music->clip->name : "";
            ok = playing == a;
            seen = playing.empty() ? "no music plays" : "the music is " + playing;
        } else if (step.what == "counter") {
            std::istringstream in(a);
            std::string name;
            int value = 0;
            in >> name >> value;
            int actual = Counter(name);
            ok = actual == value;
            seen = name + " is " + std::to_string(actual);
        } else if (step.what == "end") {
            const CodeCfg* end = _adv->endCode();
            // Without a number any End code will do. The test for empty must come before stoi,
            // which throws on an empty text.
            ok = end && (a.empty() || end->number == std::stoi(a));
            seen = end ? "the End code " + std::to_string(end->number) + " was shown" : "no End code was shown";
        }
        // Turned over in one place for all kinds, so the branches above need not know about "not".
        if (step.negated) ok = !ok;
        return ok ? std::string() : seen;
    }

    const PlayOptions& _options;
    std::ostream& _out;
    // Declared before _input, which is built on it and so must be destroyed first.
    engine::HeadlessBackend _backend;
    PlayCamera* _camera = nullptr;
    std::unique_ptr<engine::VirtualInput> _input;
    // Borrowed from the scene, which owns it. It also marks the game as started: null until the
    // game screen has opened.
    Adventure* _adv = nullptr;
    std::string _locale = "English";
    // The length of the sound history when the last action began. With 4 sounds before a press and
    // 2 started by it, expect sound looks at entries 4 and 5, and still does after a wait. It
    // stays 0 until the first action, so an expect before that also sees the sounds of the start.
    size_t _soundMark = 0;
    bool _startFailed = false;
    // The run's own data folder, removed by TearDown; empty while there is none.
    fs::path _data;
};

// The adventure is named by its folder, which must be one folder under
// GameData/ holding its file: the name never leads anywhere else.
std::string AdventureProblem(const PlayOptions& options) {
    const std::string& name = options.adventure;
    // Checked before the name becomes part of a path below.
    if (std::string why = AdventureNameProblem(name); !why.empty()) return "--adventure: " + why;
    // One installed in the data folder given is played from there.
    fs::path root = options.contentDir;
    // FindInstalled can only know the packs of this folder after a scan with the data path
    // pointing at it.
    if (!options.dataDir.empty()) {
        engine::Application::persistentDataPath = fs::absolute(options.dataDir).lexically_normal().string();
        packs::PackStore::Scan();
        if (const auto* installed = AdventureFolders::FindInstalled(name)) root = installed->contentRoot;
    }
    // For an adventure "abc" this is GameData/abc/abc.json under the chosen root.
    fs::path file = root / "GameData" / name / (name + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return "no adventure file " + file.string();
    // The game refuses a file it cannot read whole: playing half of it would
    // only show every code wrong.
    std::string why;
    if (!ReadAdventureFile(fs::absolute(file).string(), why, fs::absolute(root).string()))
        return "the game refuses " + file.string() + ": " + why + " (run check)";
    return {};
}

// The script's text, read only from a regular file of a script's size: a
// pipe or a device would block the run or never end.
std::optional<std::string> ReadScript(const fs::path& file, std::string& why) {
    // Without O_NONBLOCK, opening a pipe that nobody writes to would hang right here, before its
    // kind can be tested.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot read the script";
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> text;
    // Asks about the open file and not the path, so what is tested is what is read, even if the
    // path changes in between. The size is tested before memory is taken for it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "the script is not a file (a pipe or a device?): play reads scripts from files";
    } else if (static_cast<std::uintmax_t>(st.st_size) > kLargestScriptBytes) {
        why = "the script is " + std::to_string(st.st_size) + " bytes long, more than a script's " +
              std::to_string(kLargestScriptBytes) + ": is it the right file?";
    } else {
        std::string data(static_cast<size_t>(st.st_size), '\0');
        size_t got = 0;
        // One read may bring fewer bytes than asked for, so it goes on until the size is reached
        // or nothing more comes.
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // If the file became shorter meanwhile, this cuts off the zero bytes that were never
        // filled.
        data.resize(got);
        text = std::move(data);
    }
    ::close(fd);
    return text;
}

}  // namespace

// Returns 0 when all steps passed, 1 when a step failed, and 2 when the script could not be played
// at all: unreadable, with lines to mend, an adventure that is refused, no renderer, or a game
// that did not start. Reasons for 2 go to err; the record of the play, failed steps included, goes
// to out.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const std::string scriptName = options.script.string();
    std::string why;
    const std::optional<std::string> text = ReadScript(options.script, why);
    if (!text) {
        err << scriptName << ":1: error: " << why << "\n";
        return 2;
    }
    PlayScript script = ParsePlayScript(*text, scriptName);
    // The camera is made only for scripts that take pictures, so the others run where no renderer
    // is available.
    bool shoots = false;
    for (const PlayStep& step : script.steps) shoots = shoots || step.verb == "screenshot";
    if (shoots && !options.camera)
        for (const PlayStep& step : script.steps)
            if (step.verb == "screenshot")
                script.errors.push_back(scriptName + ":" + std::to_string(step.line) +
                                        ": error: screenshot: this build of the tools draws no pictures");
    // Picture lines that cannot work have joined the parser's errors by now, so the author sees
    // all lines to mend at once and not one per run.
    if (!script.errors.empty()) {
        for (const std::string& e : script.errors) err << e << "\n";
        err << scriptName << ": " << script.errors.size() << (script.errors.size() == 1 ? " line" : " lines")
            << " to mend; nothing was played\n";
        return 2;
    }
    if (std::string problem = AdventureProblem(options); !problem.empty()) {
        err << "kavrin-tools play: " << problem << "\n";
        return 2;
    }
    // The renderer comes first: the game's text is measured as it is drawn.
    std::unique_ptr<PlayCamera> camera;
    if (shoots) {
        std::string error;
        camera = options.camera(options.width, options.height, error);
        if (!camera) {
            err << "kavrin-tools play: no screenshots: " << error << "\n";
            return 2;
        }
    }
    // Declared after the camera, so it is destroyed first and never holds a camera that is gone.
    Session session(options, out, camera.get());
    for (const PlayStep& step : script.steps) {
        out << scriptName << ":" << step.line << ": " << step.source << "\n";
        std::string failure = session.Execute(step);
        // The first failure ends the run, since later steps build on the screen the earlier ones
        // left.
        if (failure.empty()) continue;
        if (session.startFailed()) {
            err << scriptName << ":" << step.line << ": error: cannot start the game: " << failure << "\n";
            return 2;
        }
        out << scriptName << ":" << step.line << ": error: " << (step.verb == "expect" ? "expectation failed: " : "step failed: ")
            << step.source << " (" << failure << ")\n";
        // Shows the author which names and texts the script could have used at this point.
        session.DescribeScreen(out);
        return 1;
    }
    out << scriptName << ": passed, " << script.steps.size() << " steps\n";
    return 0;
}

}  // namespace kavrin::tools
