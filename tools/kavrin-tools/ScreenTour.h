#pragma once
// Every screen state worth looking at, reached the way players reach it: a
// fresh process, the real scene on the headless backend's virtual clock, and
// presses through the virtual input. The gallery photographs these states and
// the layout check inspects them, so both always look at the same screens.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HeadlessBackend;
class Selectable;
class VirtualInput;
}  // namespace engine

namespace kavrin {
class Adventure;
}

namespace kavrin::tools {

class ScreenDriver;

struct ScreenState {
    std::string name;  // file-name safe: "menu-boxes", "Tuto-card-penalty"
    // Brings the screen into the state; returns what went wrong, or empty.
    std::function<std::string(ScreenDriver&)> reach;
};

// The languages the app offers a button for.
const std::vector<std::string>& OfferedLocales();
// Every state of every screen, menu first, then each sample adventure.
std::vector<ScreenState> ListScreenStates();

// The sample adventures, whose states ListScreenStates() holds.
const std::vector<std::string>& SampleAdventureIDs();

// The states of any adventure of the content folder, read from its file:
// "{ID}-ready" and "{ID}-playing", each code's result ("{ID}-code-0042"),
// each hint's levels and answer ("{ID}-hint-15-1", "-2", "-answer"), each
// machine at its start and solved ("{ID}-machine-3-start", "-solved") and
// each event ("{ID}-event-5"). An adventure the game refuses gives one state
// that says why.
std::vector<ScreenState> ListAdventureStates(const std::filesystem::path& contentDir, const std::string& id);

struct ScreenSize {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const std::vector<ScreenSize>& GallerySizes();  // a portrait phone, a laptop, a small laptop, a monitor

class ScreenDriver {
public:
    // `backend` is the engine's running backend; content and resources are
    // the app's folders; preferences stay in memory and the data folder is
    // a temporary one of this driver.
    ScreenDriver(engine::HeadlessBackend& backend, std::filesystem::path content, std::filesystem::path resources);
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    // The look every state is drawn in from now on: the text scale in
    // percent (100, 130, 160) and high contrast, as the settings store them.
    void SetLook(int textPercent, bool highContrast);
    // A fresh process in `locale` at `size`, then the state's way there.
    std::string Enter(const ScreenState& state, const std::string& locale, ScreenSize size);
    // Drops the scenes (between states and at the end).
    void Leave();

    // What the states are made of; each returns a problem or empty.
    std::string OpenMenu();
    std::string OpenGame(const std::string& adventure, bool play);
    std::string Press(const std::string& pathSuffix);  // the reachable control of that name
    bool CanPress(const std::string& pathSuffix) const;
    std::string Click(engine::Selectable* control);
    std::string Keypad(const std::string& mode, const std::string& digits);  // "code", "hint", "machine"
    std::string Answer(bool first);    // the open question's first or second answer
    void Key(int keyCode);             // a key pressed and released (an engine::KeyCode)
    std::string SolveOpenMachine();    // what the host shows once the machine is solved
    std::string ShowEvent(int number);  // the event as the story shows it
    void Wait(float seconds);          // virtual time, in frames
    std::string DescribeScreen() const;  // every visible text, one a line
    Adventure* adventure() const { return _adv; }
    const std::string& locale() const { return _locale; }

private:
    engine::HeadlessBackend& _backend;
    std::unique_ptr<engine::VirtualInput> _input;
    std::filesystem::path _content, _resources, _data;
    std::string _locale = "English";
    int _textPercent = 100;
    bool _highContrast = false;
    Adventure* _adv = nullptr;
};

}  // namespace kavrin::tools
