#include "PlaySession.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>

#include "Diagnostics.h"
#include "PlayScript.h"
#include "content/AdventureFile.h"
#include "ObjectPath.h"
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
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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

constexpr float kFrame = 0.05f;  // seconds of virtual time per frame

std::vector<engine::GameObject*> Roots() {
    std::vector<engine::GameObject*> roots;
    for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        if (s)
            for (const auto& r : s->rootObjects()) roots.push_back(r.get());
    return roots;
}

template <class T> std::vector<T*> VisibleComponents() {
    std::vector<T*> out;
    for (engine::GameObject* r : Roots())
        for (T* c : r->GetComponentsInChildren<T>(false))
            if (c->enabled()) out.push_back(c);
    return out;
}

void VisibleObjects(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    if (!go->activeSelf()) return;
    out.push_back(go);
    for (int i = 0; i < go->transform()->childCount(); ++i) VisibleObjects(go->transform()->GetChild(i)->gameObject(), out);
}

// A clip of a sound that has several recordings is named "click_1", "click_2".
bool SameSound(const std::string& clip, const std::string& name) {
    if (clip == name) return true;
    if (clip.size() <= name.size() + 1 || clip.compare(0, name.size(), name) != 0 || clip[name.size()] != '_') return false;
    return clip.find_first_not_of("0123456789", name.size() + 1) == std::string::npos;
}

class Session {
public:
    Session(const PlayOptions& options, std::ostream& out) : _options(options), _out(out) {}
    ~Session() { TearDown(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The failure text of the step, or empty when it passed.
    std::string Execute(const PlayStep& step) {
        if (step.verb == "locale") {
            if (_adv) return "locale must come before the game starts (the adventure's texts are loaded for one language)";
            _locale = step.argument;
            return {};
        }
        if (!_adv) {
            if (std::string problem = Start(); !problem.empty()) {
                _startFailed = true;
                return problem;
            }
        }
        if (step.verb != "expect" && step.verb != "wait") _soundMark = engine::AudioSystem::history().size();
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
        if (step.verb == "answer") return Answer(step.argument);
        return Expect(step);
    }

    bool startFailed() const { return _startFailed; }

    // What the players see: the open panels and every visible text.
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
    }

private:
    std::string Start() {
        const std::string& name = _options.adventure;
        fs::path content = fs::absolute(_options.contentDir).lexically_normal();
        _data = fs::temp_directory_path() / ("kavrin-play-" + std::to_string(::getpid()));
        fs::create_directories(_data);
        engine::Application::contentPath = content.string();
        engine::Application::persistentDataPath = _data.string();
        engine::Resources::SetRoot(fs::absolute(_options.resourcesDir).lexically_normal().string());
        engine::Prefs::OpenInMemory();
        engine::Prefs::DeleteAll();
        engine::Prefs::SetString("locale", _locale);
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::Random::InitState(7);  // the same recordings on every run
        FreshProcess();
        if (!_options.analytics.empty()) {
            // As a player who consented: the lines go to the author's file.
            engine::Prefs::SetInt(platform::FileAnalytics::kEnabledPref, 1);
            platform::Platform::SetAnalytics(
                std::make_unique<platform::FileAnalytics>(fs::absolute(_options.analytics).string()));
        }
        _input = std::make_unique<engine::VirtualInput>(_backend);

        Adventure::AdventureName = name;
        Adventure::Language = _locale;
        engine::SceneManager::LoadScene("Adventure");
        _backend.RunFrames(2, kFrame);
        _adv = Adventure::instance();
        if (!_adv) return "the game screen did not open";
        if (!_backend.RunUntil([this] { return _adv->startSequence().IsDone(); }, 10.0f, kFrame))
            return "the game screen never got ready (its start sequence did not end)";
        _out << "  started " << name << " in " << Nolvarine::LocaleGlobals::locale() << "\n";
        return {};
    }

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
        scenes::RegisterAll();
    }

    void TearDown() {
        if (!_input && _data.empty()) return;
        _input.reset();
        FreshProcess();
        std::error_code ec;
        if (!_data.empty()) fs::remove_all(_data, ec);
        _data.clear();
    }

    static bool Visible(const engine::Component* c) {
        return c && c->gameObject()->activeInHierarchy();
    }

    std::string Click(engine::Selectable* b) {
        engine::Canvas::ForceUpdateCanvases();
        engine::LogCapture quiet;  // the input's own line; the report says it better
        if (!_input->Click(b)) return "the press did not reach \"" + PathOf(b->gameObject()) + "\": something covers it";
        _backend.Step(kFrame);
        return {};
    }

    std::string ClickButton(engine::Button* b, const std::string& what) {
        if (!Visible(b)) return "the " + what + " button is not on the screen";
        if (!b->IsInteractable()) return "the " + what + " button cannot be pressed now";
        return Click(b);
    }

    engine::Button* KeypadKey(const std::string& name) const {
        for (auto* b : _adv->ui.numberInput->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }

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
        for (int i = 0; i < 30 && problem.find("is covered by something else") != std::string::npos; ++i) {
            _backend.Step(kFrame);
            problem = PressOnce(name);
        }
        return problem;
    }

    std::string PressOnce(const std::string& name) {
        std::vector<engine::Selectable*> matches;
        for (engine::Selectable* b : VisibleComponents<engine::Selectable>())
            if (EndsWithPath(PathOf(b->gameObject()), name)) matches.push_back(b);
        if (matches.empty()) return "no visible button named \"" + name + "\"";
        engine::Canvas::ForceUpdateCanvases();
        // Of several, the one the players can reach.
        for (engine::Selectable* b : matches) {
            engine::GameObject* top = engine::VirtualInput::TopmostAt(engine::VirtualInput::ScreenCenter(b->gameObject()));
            for (engine::GameObject* g = top; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
                if (g == b->gameObject()) return Click(b);
        }
        return "\"" + name + "\" is covered by something else";
    }

    std::string Answer(const std::string& choice) {
        bool first = choice == "yes" || choice == "left";
        std::vector<engine::GameObject*> open;
        for (engine::GameObject* r : Roots()) VisibleObjects(r, open);
        for (engine::GameObject* go : open) {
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
        return _adv->pauseCount();
    }

    std::string Expect(const PlayStep& step) {
        const std::string& a = step.argument;
        bool ok = false;
        std::string seen;
        if (step.what == "countdown") {
            seen = _adv->ui.timerText ? _adv->ui.timerText->text : "";
            ok = seen == a;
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
            for (size_t i = std::min(_soundMark, h.size()); i < h.size(); ++i) {
                ok = ok || SameSound(h[i].clip, a);
                seen += (seen.empty() ? "" : ", ") + h[i].clip;
            }
            seen = seen.empty() ? "no sound started" : "sounds started: " + seen;
        } else if (step.what == "music") {
            engine::AudioSource* music = _adv->audioSource();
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
            ok = end && (a.empty() || end->number == std::stoi(a));
            seen = end ? "the End code " + std::to_string(end->number) + " was shown" : "no End code was shown";
        }
        if (step.negated) ok = !ok;
        return ok ? std::string() : seen;
    }

    const PlayOptions& _options;
    std::ostream& _out;
    engine::HeadlessBackend _backend{1080, 1920};
    std::unique_ptr<engine::VirtualInput> _input;
    Adventure* _adv = nullptr;
    std::string _locale = "English";
    size_t _soundMark = 0;
    bool _startFailed = false;
    fs::path _data;
};

// The adventure is named by its folder, which must be one folder under
// GameData/ holding its file: the name never leads anywhere else.
std::string AdventureProblem(const PlayOptions& options) {
    const std::string& name = options.adventure;
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return "--adventure takes a folder name under GameData/, not \"" + name + "\"";
    fs::path file = options.contentDir / "GameData" / name / (name + ".json");
    if (!fs::is_regular_file(file)) return "no adventure file " + file.string();
    // The game refuses a file it cannot read whole: playing half of it would
    // only show every code wrong.
    std::string why;
    if (!ReadAdventureFile(fs::absolute(file).string(), why, fs::absolute(options.contentDir).string()))
        return "the game refuses " + file.string() + ": " + why + " (run check)";
    return {};
}

}  // namespace

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        err << options.script.string() << ":1: error: cannot read the script\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string scriptName = options.script.string();
    PlayScript script = ParsePlayScript(text.str(), scriptName);
    if (script.error) {
        err << *script.error << "\n";
        return 2;
    }
    if (std::string problem = AdventureProblem(options); !problem.empty()) {
        err << "kavrin-tools play: " << problem << "\n";
        return 2;
    }
    Session session(options, out);
    for (const PlayStep& step : script.steps) {
        out << scriptName << ":" << step.line << ": " << step.source << "\n";
        std::string failure = session.Execute(step);
        if (failure.empty()) continue;
        if (session.startFailed()) {
            err << scriptName << ":" << step.line << ": error: cannot start the game: " << failure << "\n";
            return 2;
        }
        out << scriptName << ":" << step.line << ": error: " << (step.verb == "expect" ? "expectation failed: " : "step failed: ")
            << step.source << " (" << failure << ")\n";
        session.DescribeScreen(out);
        return 1;
    }
    out << scriptName << ": passed, " << script.steps.size() << " steps\n";
    return 0;
}

}  // namespace kavrin::tools
