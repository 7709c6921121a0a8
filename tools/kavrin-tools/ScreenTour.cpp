/*
 * Drives the game without a display into named screen states, such as an open menu tab or a solved
 * machine. A state pairs a name with a Reach, a function that works a ScreenDriver and returns an
 * empty string on success or a sentence saying what went wrong. Small factories make such
 * functions, Steps chains them, and two list builders name the results; nothing runs until
 * ScreenDriver::Enter has reset the game and prepared an empty data folder. The game keeps much of
 * its state in globals, so entering or leaving a state on one driver also resets the game under
 * another.
 */
#include "ScreenTour.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <optional>

#include "ObjectPath.h"
#include <nlohmann/json.hpp>
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Look.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "content/AdventureFile.h"
#include "game/Adventure.h"
#include "game/EventScreen.h"
#include "frontend/PagedScrollView.h"
#include "game/NumberInput.h"
#include "game/PackInstaller.h"
#include "localization/LocaleGlobals.h"
#include "localization/LocalizationManager.h"
#include "machines/MachineScreen.h"
#include "packs/PackStore.h"
#include "packs/PackWriter.h"
#include "platform/NativeMessages.h"
#include "platform/Platform.h"
#include "platform/ShareBridge.h"
#include "scenes/Registry.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 0.05f;  // seconds of virtual time per frame

// Goes through the active scene first and then the one kept across loads, and this order decides
// which of several controls with the same name is tried first. A control hidden behind another is
// still in the result, so callers test it with Reaches as well.
std::vector<engine::Selectable*> ShownSelectables() {
    std::vector<engine::Selectable*> out;
    for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        if (s)
            for (const auto& r : s->rootObjects())
                for (auto* c : r->GetComponentsInChildren<engine::Selectable>(false))
                    if (c->enabled()) out.push_back(c);
    return out;
}

// The topmost object at a control's centre is often one of its children, such as a label, so the
// walk climbs the parents from there and succeeds on meeting the control. A cover from another
// branch never meets it. With nothing at that point the loop does not run and the answer is false.
bool Reaches(engine::GameObject* control) {
    engine::GameObject* top = engine::VirtualInput::TopmostAt(engine::VirtualInput::ScreenCenter(control));
    for (engine::GameObject* g = top; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (g == control) return true;
    return false;
}

// Puts singletons and statics back to their starting values, since they outlive a scene and would
// carry one state's game into the next. A new static in the game that affects what is shown needs
// its reset here too. The scenes are registered again at the end, so that they can be loaded by
// name.
void FreshProcess() {
    engine::Engine::Get().Reset();
    engine::AudioMixer::ClearRegistry();
    engine::AudioSystem::ClearHistory();
    Nolvarine::LocalizationManager::Destroy();
    Nolvarine::LocaleGlobals::ResetCachedLocale();
    platform::Platform::Reset();
    platform::NativeMessages::Reset();
    Adventure::AdventureName.clear();
    Adventure::Config.reset();
    Adventure::Language.clear();
    engine::Application::isFocused = true;
    engine::look::Set(1, false);
    scenes::RegisterAll();
}

// ---- the states -------------------------------------------------------------

using Reach = std::function<std::string(ScreenDriver&)>;

// Runs the steps in order and stops at the first problem.
Reach Steps(std::vector<Reach> steps) {
    // The lambda holds its own copy of the steps, so a chain can be stored and put inside several
    // longer ones, as `tuto` is below. Each use replays the whole chain from its first step.
    return [steps](ScreenDriver& d) {
        for (const Reach& s : steps)
            if (std::string problem = s(d); !problem.empty()) return problem;
        return std::string();
    };
}
// These factories run nothing when called. They capture their arguments by value because the
// functions they return live on in the state lists long after the call.
Reach Menu() { return [](ScreenDriver& d) { return d.OpenMenu(); }; }
Reach Game(std::string id, bool play) { return [id, play](ScreenDriver& d) { return d.OpenGame(id, play); }; }
Reach Press(std::string name) { return [name](ScreenDriver& d) { return d.Press(name); }; }
Reach Code(std::string digits) { return [digits](ScreenDriver& d) { return d.Keypad("code", digits); }; }
Reach Hint(std::string digits) { return [digits](ScreenDriver& d) { return d.Keypad("hint", digits); }; }
Reach Machine(std::string digits) { return [digits](ScreenDriver& d) { return d.Keypad("machine", digits); }; }
Reach Answer(bool first) { return [first](ScreenDriver& d) { return d.Answer(first); }; }
Reach Wait(float s) {
    return [s](ScreenDriver& d) {
        d.Wait(s);
        return std::string();
    };
}
// Waits until a control of that name can be pressed (what a timed story shows next).
Reach WaitFor(std::string name, float seconds) {
    // A round counts as 0.5 s because Wait(0.3f) runs another 0.2 s of its own. With 20 seconds
    // that makes 40 tries, each testing the control before it waits.
    return [name, seconds](ScreenDriver& d) {
        for (float t = 0; t < seconds; t += 0.5f) {
            if (d.CanPress(name)) return std::string();
            d.Wait(0.3f);
        }
        return "\"" + name + "\" did not come within " + std::to_string(static_cast<int>(seconds)) + " s";
    };
}

// Scrolls the list of that name to its end, as a player's drag would.
Reach ScrollToEnd(std::string name) {
    // Searches the active scene only and takes the first list whose path ends with the given name,
    // so a caller can write "Boxes/Viewport" without the objects above it.
    return [name](ScreenDriver& d) {
        for (engine::Scene* sc : {engine::SceneManager::GetActiveScene()})
            if (sc)
                for (const auto& r : sc->rootObjects())
                    for (auto* list : r->GetComponentsInChildren<engine::ScrollRect>(false))
                        if (EndsWithPath(PathOf(list->gameObject()), name)) {
                            // Position 0 is the end of the list, and the wait lets it settle there
                            // before the next step.
                            list->SetVerticalNormalizedPosition(0);
                            d.Wait(0.5f);
                            return std::string();
                        }
        return "no list named \"" + name + "\"";
    };
}

// Turns "how to play" to a page, as a press on its dot does.
Reach HowtoPage(int index) {
    return [index](ScreenDriver& d) {
        engine::Scene* sc = engine::SceneManager::GetActiveScene();
        PagedScrollView* view = nullptr;
        if (sc)
            for (const auto& r : sc->rootObjects())
                if (!view) view = r->GetComponentInChildren<PagedScrollView>(false);
        if (!view) return std::string("no pages shown");
        view->GoToPage(index);
        d.Wait(1.5f);
        return std::string();
    };
}

// Closes the hidden-object reminder when one is open.
Reach Dismiss() {
    return [](ScreenDriver& d) {
        std::string problem = d.Press("AlertDialog/Dialog/Ok");
        // The reminder may not have come up, so Press finding no such control counts as success.
        // One that is there but covered still comes back as a problem. The test relies on the
        // wording of the message in Press, so the two must change together.
        if (problem.rfind("no visible", 0) == 0) return std::string();
        d.Wait(0.5f);
        return problem;
    };
}
Reach Solve() { return [](ScreenDriver& d) { return d.SolveOpenMachine(); }; }

// A pack of an adventure that is not built in: the tutorial's files under
// another ID, in the state's data folder; `cut` leaves half of it.
std::string SamplePack(bool cut) {
    // Returns the path of the finished pack, or an empty string when it could not be written.
    const std::string id = "Lighthouse";
    const fs::path from = fs::path(engine::Application::contentPath) / "GameData" / "Tuto";
    const fs::path scratch = fs::path(engine::Application::persistentDataPath) / "pack-source";
    std::vector<packs::PackSource> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), from).generic_string();
        // The main file has to carry the ID of its adventure, so Tuto.json becomes
        // Lighthouse.json; the other files keep their paths relative to the tutorial's folder.
        if (rel == "Tuto.json") rel = id + ".json";
        std::string source = it->path().string();
        // Its own title in each table, as another adventure has.
        if (it->path().filename() == "locale.json") {
            std::ifstream in(it->path(), std::ios::binary);
            // With exceptions turned off, a table that does not parse gives a value that is no
            // object, so it goes into the pack unchanged.
            nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
            if (table.is_object() && table.contains("localizations")) {
                static const std::map<std::string, std::string> kTitles = {
                    {"French", "Le Phare"}, {"German", "Der Leuchtturm"}, {"Dutch", "De vuurtoren"}, {"Russian", "Маяк"},
                    {"Portuguese", "O farol"}, {"Brazilian", "O farol"}};
                // A language missing from kTitles, English for one, falls back to "The
                // Lighthouse".
                auto t = kTitles.find(table.value("language", ""));
                table["localizations"]["title"] = t != kTitles.end() ? t->second : "The Lighthouse";
                source = (scratch / rel).string();
                // The changed table goes to the scratch folder, so the game's own content is not
                // written to. The stream below is a temporary that closes at the end of its
                // statement, which means the file is complete before WritePack reads it.
                fs::create_directories(fs::path(source).parent_path(), ec);
                std::ofstream(source, std::ios::binary) << table.dump(2);
            }
        }
        // The first path is the place inside the pack, the second the file on disk that fills it;
        // for a retitled table that is the scratch copy.
        files.push_back({"content/GameData/" + id + "/" + rel, source});
    }
    packs::PackManifest m;
    m.id = id;
    m.version = "1.0";
    m.author = "Ana Lind";
    m.titles = {{"English", "The Lighthouse"}};
    m.languages = {"English"};
    const std::string file = (fs::path(engine::Application::persistentDataPath) / "offered.kavrin").string();
    std::string error;
    if (!packs::WritePack(m, files, file, error)) return {};
    // Cutting happens after a good pack was written, so the file starts like a real one and breaks
    // off: 1000 bytes become 500.
    if (cut) fs::resize_file(file, fs::file_size(file) / 2, ec);
    return file;
}

// The sample pack installed before the menu opens, or offered to it (as the
// command line or a drop gives it).
Reach Installed() {
    return [](ScreenDriver&) {
        PackInstaller::SetUp();
        packs::StagedPack staged = packs::PackStore::Stage(SamplePack(false));
        std::string error;
        // The short circuit keeps a pack that failed staging from being committed.
        if (!staged.ok() || !packs::PackStore::Commit(staged, error)) return std::string("the sample pack did not install");
        return std::string();
    };
}
Reach Offered(bool cut) {
    return [cut](ScreenDriver&) {
        PackInstaller::SetUp();
        const std::string file = SamplePack(cut);
        if (file.empty()) return std::string("the sample pack could not be written");
        PackInstaller::Offer(file);
        return std::string();
    };
}
// The game paused behind whatever is open (as a game resumed after the app was closed).
Reach Pause() {
    // Calls the game's own handler instead of clicking the pause button, because an open hint
    // screen or machine may lie over that button and a click would not reach it.
    return [](ScreenDriver& d) {
        if (!d.adventure()) return std::string("no game screen");
        d.adventure()->OnButtonPlay(false);
        d.Wait(0.5f);
        return std::string();
    };
}
// Takes a pointer to a member and not a button, since no game screen exists while the lists are
// being built. The button is looked up when the step runs, in the adventure open at that moment;
// `what` serves only the message.
Reach ClickUi(engine::Ref<engine::Button> Adventure::UIElements::*field, std::string what) {
    return [field, what](ScreenDriver& d) {
        Adventure* a = d.adventure();
        if (!a) return std::string("no game screen");
        engine::Button* b = (a->ui.*field).get();
        if (!b) return "the game screen has no " + what + " button";
        return d.Click(b);
    };
}

// The number is text because it is typed key by key and also goes into the state's name, as in
// "Tuto-machine-21-start".
struct MachineCard {
    const char* adventure;
    const char* number;  // as typed on the keypad
};

// Every machine card of the sample adventures.
const std::vector<MachineCard>& SampleMachines() {
    static const std::vector<MachineCard> list = {
        {"Tuto", "1"},      {"Tuto", "21"},     {"Ostravel", "3"},  {"Ostravel", "39"}, {"Ostravel", "46"},
        {"Ostravel", "53"}, {"Ostravel", "60"}, {"Ostravel", "65"}, {"Ostravel", "81"}, {"Ostravel", "84"},
        {"Ostravel", "87"}, {"Ostravel", "99"}, {"Vosk", "41"},     {"Vosk", "48"},     {"Vosk", "53"},
        {"Vosk", "72"},     {"Vosk", "95"},     {"Talmor", "88"},   {"Talmor", "92"},   {"Talmor", "99"},
        {"Bruvane", "12"},  {"Bruvane", "14"},
    };
    return list;
}

}  // namespace

const std::vector<std::string>& OfferedLocales() {
    static const std::vector<std::string> list = {"English", "French", "German", "Dutch", "Russian",
                                                  "Portuguese", "Brazilian", "Chinese", "ChineseT"};
    return list;
}

// One upright shape and three wide ones, so that both kinds of layout are seen.
const std::vector<ScreenSize>& GallerySizes() {
    static const std::vector<ScreenSize> sizes = {{540, 960}, {1280, 800}, {1366, 768}, {1920, 1080}};
    return sizes;
}

// Only builds names and recipes; the game is not touched here. Every state starts from nothing
// when entered, so none relies on another having run before it. Shared beginnings such as `tuto`,
// `reminders` and `calm` are copied into each state that uses them, and changing a wait in one
// shifts the timing of all of those. All waits are in virtual seconds.
std::vector<ScreenState> ListScreenStates() {
    using UI = Adventure::UIElements;
    std::vector<ScreenState> s;
    // The menu and its panels.
    s.push_back({"menu-adventures", Menu()});
    s.push_back({"menu-boxes", Steps({Menu(), Press("Tab_Boxes"), Wait(1)})});
    s.push_back({"menu-boxes-end", Steps({Menu(), Press("Tab_Boxes"), Wait(1), ScrollToEnd("Boxes/Viewport")})});
    s.push_back({"menu-box-open", Steps({Menu(), Press("Tab_Boxes"), Wait(1), Press("Box_BOX_ONE/Card"), Wait(2)})});
    s.push_back({"menu-howto", Steps({Menu(), Press("Tab_How to play"), Wait(1)})});
    // The plain menu-howto state stands for page 1. Names count from 1 and HowtoPage from 0, so
    // menu-howto-2 asks for index 1.
    for (int page = 2; page <= 6; ++page)
        s.push_back({"menu-howto-" + std::to_string(page), Steps({Menu(), Press("Tab_How to play"), Wait(1), HowtoPage(page - 1)})});
    s.push_back({"menu-settings", Steps({Menu(), Press("ButtonSettings"), Wait(1)})});
    s.push_back({"menu-languages", Steps({Menu(), Press("ButtonSettings"), Wait(1), Press("ButtonLanguage"), Wait(1)})});
    // Adventures installed from packs: listed, the word once one is, a pack
    // refused, and the question before one is removed.
    s.push_back({"menu-installed", Steps({Installed(), Menu(), ScrollToEnd("MenuCanvas/Adventures")})});
    s.push_back({"menu-pack-installed", Steps({Offered(false), Menu(), Wait(1)})});
    s.push_back({"menu-pack-refused", Steps({Offered(true), Menu(), Wait(1)})});
    s.push_back({"menu-pack-remove", Steps({Installed(), Menu(), ScrollToEnd("MenuCanvas/Adventures"), Press("Remove"), Wait(1)})});
    // A game left running (its save stays in the data folder): the offer to resume it.
    s.push_back({"menu-resume", Steps({Game("Tuto", true), Wait(2), Menu(), Wait(1)})});
    // "New game" asks before the game in progress is thrown away.
    s.push_back({"menu-resume-new-game", Steps({Game("Tuto", true), Wait(2), Menu(), Wait(1), Press("ResumeOffer/Panel/Box/NewGame"), Wait(1)})});

    // Every sample adventure before and during play.
    for (const std::string& id : SampleAdventureIDs()) {
        // With false the game stays on its ready screen; with true the play button is pressed and
        // the clock runs.
        s.push_back({id + "-ready", Game(id, false)});
        s.push_back({id + "-playing", Steps({Game(id, true), Wait(3)})});
    }

    // The table's time: the sheet, and a game without a time limit under way.
    s.push_back({"time-modes", Steps({Game("Tuto", false), Press("TimeMode"), Wait(0.5f)})});
    // The game is opened without pressing play because the time mode is picked on the ready
    // screen; the play button is clicked only after the sheet has been confirmed.
    s.push_back({"time-untimed-playing", Steps({Game("Tuto", false), Press("TimeMode"), Wait(0.5f), Press("Mode_Untimed"),
                                               Press("TimeModeSheet/Sheet/Ok"), Wait(0.5f), ClickUi(&UI::buttonPlay, "play"),
                                               Wait(3)})});

    // The keypad, the result cards, hints and dialogs, on the tutorial.
    const Reach tuto = Game("Tuto", true);
    s.push_back({"keypad", Steps({tuto, ClickUi(&UI::buttonCode, "code"), Wait(0.5f)})});
    // Codes are typed as they stand, leading zeros included, so "0012" is four key presses and
    // then OK.
    s.push_back({"card-code", Steps({tuto, Code("0012"), Wait(1)})});
    s.push_back({"card-wrong", Steps({tuto, Code("1000"), Wait(1)})});
    s.push_back({"card-penalty", Steps({tuto, Code("8800"), Wait(1)})});
    s.push_back({"card-end", Steps({tuto, Code("4242"), Wait(1)})});
    // A voice's words in the caption band over the card its code opens.
    s.push_back({"caption", Steps({tuto, Code("2000"), Wait(1)})});
    s.push_back({"hint-first", Steps({tuto, Hint("15"), Wait(1)})});
    s.push_back({"hint-second", Steps({tuto, Hint("15"), Press("Level2"), Answer(true), Wait(1)})});
    // Goes by way of the second hint, whereas ListAdventureStates presses Level3 straight from the
    // first.
    s.push_back({"hint-answer", Steps({tuto, Hint("15"), Press("Level2"), Answer(true), Press("Level3"), Answer(true), Wait(1)})});
    // Two hints are asked and closed again so that the list has something to show.
    s.push_back({"hint-list", Steps({tuto, Hint("15"), Press("HintScreen/Close"), Hint("12"), Press("HintScreen/Close"),
                                     ClickUi(&UI::buttonHintList, "hint list"), Wait(1)})});
    // Paused: on the game screen, after a press that does nothing then, on the hint screen and in a machine.
    s.push_back({"paused", Steps({tuto, ClickUi(&UI::buttonPause, "pause"), Wait(1)})});
    s.push_back({"paused-pressed", Steps({tuto, ClickUi(&UI::buttonPause, "pause"), Wait(0.5f), Press("Hint"), Wait(0.5f)})});
    s.push_back({"paused-hint", Steps({tuto, Hint("15"), Wait(1), Pause()})});
    s.push_back({"paused-machine", Steps({tuto, Machine("21"), Wait(1.5f), Pause()})});
    s.push_back({"dialog-quit", Steps({tuto, ClickUi(&UI::buttonQuit, "quit"), Wait(1)})});
    s.push_back({"dialog-penalty", Steps({tuto, ClickUi(&UI::buttonPenalty, "penalty"), Wait(1)})});
    // The seconds after a penalty: the countdown in the alert colour, the minutes it lost beside it.
    s.push_back({"penalty-mark", Steps({tuto, ClickUi(&UI::buttonPenalty, "penalty"), Wait(0.3f), Dismiss()})});
    s.push_back({"dialog-hidden-object", Steps({tuto, Wait(121)})});
    s.push_back({"victory", Steps({tuto, Code("4242"), Wait(1), Press("ScoreButton"), Wait(4)})});
    s.push_back({"victory-shared", Steps({tuto, Code("4242"), Wait(1), Press("ScoreButton"), Wait(4), Press("Share"), Wait(3)})});
    // A game with a story to tell: acts, codes right and wrong, hints, a penalty.
    const Reach told = Steps({Game("Bruvane", true), Wait(30), Code("4693"), Wait(1), Press("CodeScreen/Frame/Close"), Wait(30),
                              Code("4694"), Wait(1), Press("CodeScreen/Frame/Close"), Hint("2"), Press("HintScreen/Close"),
                              Wait(20), ClickUi(&UI::buttonPenalty, "penalty"), Wait(1), Dismiss(), Wait(40), Dismiss(),
                              Code("5831"), Wait(1), Press("CodeScreen/Frame/Close"), Wait(20), Dismiss(), Code("9612"),
                              Wait(1), Press("ScoreButton"), Wait(4)});
    // The dismissals inside `told` stand at the points where a reminder may have come up by the
    // clock; Dismiss passes when none is open, so they do no harm to the chain otherwise.
    s.push_back({"victory-our-game", told});
    // "Our games": none yet, then a finished game of each kind and one given up for another.
    s.push_back({"menu-history-empty", Steps({Menu(), Press("Tab_Our games"), Wait(1)})});
    const Reach tutoWon = Steps({Game("Tuto", true), Wait(95), Code("1234"), Wait(1), Press("CodeScreen/Frame/Close"),
                                 Hint("15"), Press("HintScreen/Close"), Code("4242"), Wait(1), Press("ScoreButton"), Wait(2)});
    // No end code is entered here, so this game is still under way when the next one in the
    // history state replaces it.
    const Reach tutoLeft = Steps({Game("Tuto", true), Wait(40), Code("0012"), Wait(1), Press("Take0"), Wait(5)});
    // The four games run within a single Enter, so they share one data folder and one set of
    // preferences. Enter empties both only between states, which is what lets the games pile up in
    // the history.
    s.push_back({"menu-history", Steps({told, tutoWon, tutoLeft, tutoWon, Menu(), Press("Tab_Our games"), Wait(1)})});
    // Every way out of a game, and what it leaves on the screen.
    s.push_back({"exit-quit-no", Steps({tuto, ClickUi(&UI::buttonQuit, "quit"), Wait(1), Answer(false), Wait(1)})});
    s.push_back({"exit-quit-yes", Steps({tuto, ClickUi(&UI::buttonQuit, "quit"), Wait(1), Answer(true), Wait(8)})});
    s.push_back({"exit-victory", Steps({tuto, Code("4242"), Wait(1), Press("ScoreButton"), Wait(4), Press("VictoryScreen/NotShared/Quit"),
                                        Wait(1), Answer(true), Wait(4)})});

    // The cards and events only the bigger sample has.
    const Reach bruvane = Game("Bruvane", true);
    s.push_back({"card-dial-question", Steps({bruvane, Code("5173"), Wait(1)})});
    // Three questions come in turn: the first button answers one, the second button the other two.
    // Answer brings its own wait for each question to fade in.
    s.push_back({"card-take-discard", Steps({bruvane, Code("5173"), Answer(true), Answer(false), Answer(false), Wait(1)})});
    s.push_back({"card-reset", Steps({bruvane, Code("0130"), Wait(1)})});
    s.push_back({"card-extra-time", Steps({bruvane, Code("6600"), Wait(1)})});
    s.push_back({"card-machine", Steps({bruvane, Machine("14"), Wait(1), Solve(), Wait(1)})});
    // The timed events come one after another, after the two first reminders.
    const Reach reminders = Steps({bruvane, Wait(121), Dismiss(), Wait(100), Dismiss()});
    s.push_back({"event-card", Steps({reminders, Wait(20)})});
    // The Take0 path is written out from the event screen down, so that it cannot match the same
    // button on the ordinary code screen.
    const Reach patrol = Steps({reminders, Wait(20), Press("EventScreen/CodeScreen/Frame/TakeCards/Take0")});
    // The hints asked then hold the two reminders ("Hidden on card N") and
    // the way to the event cards seen.
    const Reach asked = Steps({patrol, Wait(1), ClickUi(&UI::buttonHintList, "hint list"), Wait(1)});
    s.push_back({"hint-list-reminders", asked});
    s.push_back({"event-list", Steps({asked, Press("HintList/Events"), Wait(1)})});
    // Moments after the lookouts, the radio crackles, then the lighthouse goes dark.
    s.push_back({"event-sound", Steps({patrol, Wait(11)})});
    // WaitFor goes on as soon as the event's Close button can be pressed, for up to 20 more
    // seconds, so small shifts in the story's timing do not break the states built on this chain.
    const Reach clock = Steps({patrol, Wait(20), WaitFor("Event_Bruvane_3/Close", 20)});
    s.push_back({"event-full-screen", clock});
    // The evening paper, from the captain's chest.
    s.push_back({"event-picture", Steps({bruvane, Code("5906"), Wait(1.5f)})});
    // The harbour machine opens once the chain of timed events has ended.
    const Reach calm = Steps({clock, Press("Event_Bruvane_3/Close"), Wait(1), Dismiss()});
    s.push_back({"event-end", Steps({calm, Machine("12"), Wait(1), Solve(), Wait(1), Press("SolutionOk"), Wait(4)})});

    // Every machine of the samples, at its start and once solved.
    for (const MachineCard& m : SampleMachines()) {
        std::string base = std::string(m.adventure) + "-machine-" + m.number;
        // Bruvane's machine 12 starts from `calm`, at the end of the timed events, and the other
        // machines from a newly started game. The fields are char pointers, so they are turned
        // into strings first; comparing them directly would compare addresses and not text.
        Reach game = std::string(m.adventure) == "Bruvane" && std::string(m.number) == "12" ? calm : Game(m.adventure, true);
        Reach open = Steps({game, Machine(m.number), Wait(1.5f)});
        s.push_back({base + "-start", open});
        // Built on `open`, so the machine is opened afresh and then solved, without needing the
        // start state to have run.
        s.push_back({base + "-solved", Steps({open, Solve(), Wait(1)})});
    }
    return s;
}

// These IDs alone give an adventure its ready and playing states. Its machines come from
// SampleMachines, so an adventure added here has no machine states until its cards are listed
// there as well.
const std::vector<std::string>& SampleAdventureIDs() {
    static const std::vector<std::string> ids = {"Tuto", "Ostravel", "Vosk", "Talmor", "Bruvane"};
    return ids;
}

namespace {

// Pads with zeros on the left: 12 becomes "0012" and 4242 stays as it is. A longer number comes
// back whole and a minus sign would count as a character, so the caller checks the range first.
std::string FourDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

Reach ShowEvent(int number) { return [number](ScreenDriver& d) { return d.ShowEvent(number); }; }

// An entry that is the first of its number: the one the game shows.
template <class T> bool FirstOfNumber(const std::vector<T>& list, size_t i) {
    // Compares an entry only with those before it: for the numbers 5, 7, 5 the first two pass and
    // the last does not. As state names are built from these numbers, this also keeps them from
    // appearing twice within a kind.
    for (size_t j = 0; j < i; ++j)
        if (list[j].number == list[i].number) return false;
    return true;
}

}  // namespace

// Derives the states from the adventure's own file, so a new adventure needs no entry in any list
// above. The configuration is read only to count what there is; the recipes hold copies of strings
// and numbers and no reference into it, because they run after this function has returned.
std::vector<ScreenState> ListAdventureStates(const fs::path& contentDir, const std::string& id) {
    std::vector<ScreenState> s;
    std::string problem;
    const fs::path file = contentDir / "GameData" / id / (id + ".json");
    std::shared_ptr<AdventureCfg> cfg = ReadAdventureFile(file.string(), problem, contentDir.string());
    if (!cfg) {
        const std::string why = "the game refuses " + id + ": " + problem + " (run check)";
        // A refused adventure still gives one state, whose step returns the reason, so the caller
        // learns of it in the same way as of any other state that cannot be reached.
        s.push_back({id + "-ready", [why](ScreenDriver&) { return why; }});
        return s;
    }
    s.push_back({id + "-ready", Game(id, false)});
    s.push_back({id + "-playing", Steps({Game(id, true), Wait(3)})});
    const Reach game = Game(id, true);
    // Each code's result, as typed; variants (75671 for 7567) come from their four digits.
    if (cfg->codes)
        for (size_t i = 0; i < cfg->codes->size(); ++i) {
            const CodeCfg& c = (*cfg->codes)[i];
            // Numbers that do not fit in four digits are passed over before padding: 75671 is
            // skipped, while 12 goes on to be typed as "0012".
            if (c.number < 0 || c.number > 9999 || !FirstOfNumber(*cfg->codes, i)) continue;
            const std::string digits = FourDigits(c.number);
            s.push_back({id + "-code-" + digits, Steps({game, Code(digits), Wait(1.5f)})});
        }
    if (cfg->hints)
        for (size_t i = 0; i < cfg->hints->size(); ++i) {
            const HintCfg& h = (*cfg->hints)[i];
            if (!FirstOfNumber(*cfg->hints, i)) continue;
            // Hint and machine numbers are typed without padding, unlike codes, so 5 stays "5".
            const std::string n = std::to_string(h.number);
            const Reach open = Steps({game, Hint(n), Wait(1)});
            s.push_back({id + "-hint-" + n + "-1", open});
            // This state and the next both begin at the first hint, so a hint with an answer but
            // no second hint still gets its answer state.
            if (h.hasMoreHint) s.push_back({id + "-hint-" + n + "-2", Steps({open, Press("Level2"), Answer(true), Wait(1)})});
            if (h.hasSolution) s.push_back({id + "-hint-" + n + "-answer", Steps({open, Press("Level3"), Answer(true), Wait(1)})});
        }
    if (cfg->machines)
        for (size_t i = 0; i < cfg->machines->size(); ++i) {
            if (!FirstOfNumber(*cfg->machines, i)) continue;
            const std::string n = std::to_string((*cfg->machines)[i].number);
            const Reach open = Steps({game, Machine(n), Wait(1.5f)});
            s.push_back({id + "-machine-" + n + "-start", open});
            s.push_back({id + "-machine-" + n + "-solved", Steps({open, Solve(), Wait(1)})});
        }
    if (cfg->events)
        for (size_t i = 0; i < cfg->events->size(); ++i) {
            if (!FirstOfNumber(*cfg->events, i)) continue;
            const int n = (*cfg->events)[i].number;
            // The event is shown directly and not waited for, so the state does not depend on when
            // the story would bring it.
            s.push_back({id + "-event-" + std::to_string(n), Steps({game, ShowEvent(n), Wait(2)})});
        }
    return s;
}

// ---- the driver -------------------------------------------------------------

ScreenDriver::ScreenDriver(engine::HeadlessBackend& backend, fs::path content, fs::path resources)
    : _backend(backend), _content(std::move(content)), _resources(std::move(resources)) {
    // The process ID keeps tours running side by side apart, and the serial keeps drivers of one
    // process apart: the first driver of process 812 gets "kavrin-tour-812-0". The counter is
    // atomic, so two drivers made at once cannot share a number.
    static std::atomic<int> serial{0};
    _data = fs::temp_directory_path() / ("kavrin-tour-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(_data);
}

// The game is torn down before its data folder is deleted. Removal reports through an error code,
// since an exception must not leave a destructor.
ScreenDriver::~ScreenDriver() {
    Leave();
    std::error_code ec;
    fs::remove_all(_data, ec);
}

// The input and the adventure pointer go before the reset. _adv does not own the game screen, and
// once the engine has dropped its scenes it would point at nothing valid; as null it makes Keypad,
// ShowEvent and SolveOpenMachine answer with a message.
void ScreenDriver::Leave() {
    _input.reset();
    _adv = nullptr;
    FreshProcess();
}

// Sets the folders, preferences, look, screen size and random seed before the recipe runs, because
// the screens it opens are built from them. The recipe's answer is passed on unchanged, empty
// meaning that the state was reached. The game then stays there, ready to be pictured or driven
// further, until the next Enter or Leave.
std::string ScreenDriver::Enter(const ScreenState& state, const std::string& locale, ScreenSize size) {
    Leave();
    // Nothing carried over from the state before (a saved game, a shared picture).
    std::error_code ec;
    fs::remove_all(_data, ec);
    fs::create_directories(_data, ec);
    // Kept for OpenGame, which gives it to Adventure::Language; the reset above has just cleared
    // that.
    _locale = locale;
    engine::Application::contentPath = _content.string();
    engine::Application::persistentDataPath = _data.string();
    engine::Resources::SetRoot(_resources.string());
    // Preferences are held in memory, so a tour does not change the settings stored on this
    // machine. They are emptied first and then given only the values this state needs.
    engine::Prefs::OpenInMemory();
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString("locale", locale);
    engine::Prefs::SetInt("tuto_highlighted", 1);  // no first-launch blink in the pictures
    engine::Prefs::SetInt("text_scale", _textPercent);
    engine::Prefs::SetInt("high_contrast", _highContrast ? 1 : 0);
    // The preference holds a percentage and look::Set takes a factor, so 125 is stored as 125 and
    // passed here as 1.25. The look has to be set again on each entry because FreshProcess puts it
    // back to 1.
    engine::look::Set(static_cast<float>(_textPercent) / 100.0f, _highContrast);
    engine::Screen::width = size.width;
    engine::Screen::height = size.height;
    engine::Random::InitState(7);  // the same pictures on every run
    // A shared picture goes to this driver's folder, never the user's own.
    auto share = std::make_unique<platform::DesktopShareBridge>();
    share->destinationOverride = (_data / "Pictures").string();
    platform::Platform::SetShare(std::move(share));
    _input = std::make_unique<engine::VirtualInput>(_backend);
    return state.reach(*this);
}

// Only remembers the values; they take effect at the next Enter, and a state already open keeps
// its look.
void ScreenDriver::SetLook(int textPercent, bool highContrast) {
    _textPercent = textPercent;
    _highContrast = highContrast;
}

// Adds 0.2 s of settling to the time asked for, so Wait(1) moves the game's clock by 1.2 s, and
// chains of short waits add up accordingly. Only above 10 s does the frame grow: Wait(121) takes
// about 484 frames of 0.25 s, then 4 of 0.05 s.
void ScreenDriver::Wait(float seconds) {
    // Long waits (timed events) in coarser frames: the game reads time, not frames.
    _backend.RunFor(seconds, seconds > 10 ? 0.25f : kFrame);
    _backend.RunFor(0.2f, kFrame);
}

std::string ScreenDriver::OpenMenu() {
    engine::SceneManager::LoadScene("Menu");
    // The load is given two frames to take effect before the active scene is checked.
    _backend.RunFrames(2, kFrame);
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    if (!s || s->name() != "Menu") return "the menu did not open";
    Wait(2);  // the fade-in
    return {};
}

std::string ScreenDriver::OpenGame(const std::string& adventure, bool play) {
    // The name and language must be in place before the scene is loaded, since the new game screen
    // starts up from them.
    Adventure::AdventureName = adventure;
    Adventure::Language = _locale;
    engine::SceneManager::LoadScene("Adventure");
    _backend.RunFrames(2, kFrame);
    _adv = Adventure::instance();
    if (!_adv) return "the game screen did not open";
    // The play button is pressed only once the start sequence is done; after 10 virtual seconds
    // without that, the state is given up.
    if (!_backend.RunUntil([this] { return _adv->startSequence().IsDone(); }, 10.0f, kFrame))
        return "the game screen never got ready";
    if (!play) return {};
    return Click(_adv->ui.buttonPlay.get());
}

// Every press goes through here, as a real input at the control's place on the screen and not as a
// call to its handler, so a control that a player could not press fails. A null control gets a
// message too, which lets callers pass on a lookup that found nothing. The frame at the end gives
// the game a chance to react.
std::string ScreenDriver::Click(engine::Selectable* control) {
    if (!control || !control->gameObject()->activeInHierarchy()) return "the control is not on the screen";
    engine::Canvas::ForceUpdateCanvases();
    engine::LogCapture quiet;  // the input's own line; the problem says it better
    if (!_input->Click(control)) return "the press did not reach \"" + PathOf(control->gameObject()) + "\"";
    _backend.Step(kFrame);
    return {};
}

// Makes the same test as Press but clicks nothing, so a WaitFor that succeeded can be followed by
// Press with the same name.
bool ScreenDriver::CanPress(const std::string& name) const {
    engine::Canvas::ForceUpdateCanvases();
    for (engine::Selectable* b : ShownSelectables())
        if (EndsWithPath(PathOf(b->gameObject()), name) && Reaches(b->gameObject())) return true;
    return false;
}

// Clicks the first control of that name which a press would reach, passing over covered ones
// because a later one may be free. Dismiss and Answer read the start of the message: "no visible"
// tells them that the control is not there at all, as opposed to covered.
std::string ScreenDriver::Press(const std::string& name) {
    engine::Canvas::ForceUpdateCanvases();
    std::string cover;
    for (engine::Selectable* b : ShownSelectables()) {
        if (!EndsWithPath(PathOf(b->gameObject()), name)) continue;
        if (Reaches(b->gameObject())) return Click(b);
        engine::GameObject* top = engine::VirtualInput::TopmostAt(engine::VirtualInput::ScreenCenter(b->gameObject()));
        // Used only for the message. If several controls are covered, the last one's cover is
        // named; "nothing" means that no object lies at its centre, as may happen when it is
        // scrolled out of view.
        cover = top ? PathOf(top) : "nothing";
    }
    return !cover.empty() ? "\"" + name + "\" is covered by " + cover : "no visible control named \"" + name + "\"";
}

std::string ScreenDriver::Keypad(const std::string& mode, const std::string& digits) {
    if (!_adv) return "no game screen";
    // A mode other than "code" or "hint" opens the machine keypad.
    engine::Button* button = mode == "code" ? _adv->ui.buttonCode.get()
                             : mode == "hint" ? _adv->ui.buttonHint.get()
                                              : _adv->ui.buttonMachine.get();
    if (std::string problem = Click(button); !problem.empty()) return "the " + mode + " button: " + problem;
    _backend.Step(kFrame);
    NumberInput* keypad = _adv->ui.numberInput.get();
    if (!keypad || !keypad->gameObject()->activeInHierarchy()) return "the keypad did not open";
    // Returns null for a key that does not exist, which Click turns into a message, so the loop
    // below needs no test of its own.
    auto key = [keypad](const std::string& name) -> engine::Button* {
        for (auto* b : keypad->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    };
    // Each character names its key, so '4' presses "Key4". The first key that fails ends the entry
    // before OK is pressed.
    for (char c : digits)
        if (std::string problem = Click(key(std::string("Key") + c)); !problem.empty()) return "key " + std::string(1, c) + ": " + problem;
    if (std::string problem = Click(key("Ok")); !problem.empty()) return "the OK key: " + problem;
    _backend.Step(kFrame);
    return {};
}

// Tries the two kinds of question box in turn and presses the first or second button of the one
// that is open.
std::string ScreenDriver::Answer(bool first) {
    _backend.RunFor(0.5f, kFrame);  // the question fades in
    for (const char* dialog : {"ChoiceDialog/Dialog/", "BruvaneDialog/"}) {
        // The first letter tells the boxes apart: the one starting with 'C' names its buttons
        // Choice1 and Choice2, the other Left and Right.
        std::string name = std::string(dialog) + (dialog[0] == 'C' ? (first ? "Choice1" : "Choice2") : (first ? "Left" : "Right"));
        std::string problem = Press(name);
        // Only a button that is not there sends the search on to the other box. A press that
        // worked gives an empty string, in which rfind finds nothing, so it ends the search just
        // as a covered button does.
        if (problem.rfind("no visible", 0) != 0) {
            _backend.RunFor(0.5f, kFrame);
            return problem;
        }
    }
    return "no question on the screen";
}

void ScreenDriver::Key(int keyCode) {
    const auto k = static_cast<engine::KeyCode>(keyCode);
    engine::InputFeed::KeyDown(k);
    // The key stays down for one frame; with both calls in the same frame the game could miss the
    // press.
    _backend.Step(kFrame);
    engine::InputFeed::KeyUp(k);
    _backend.Step(kFrame);
}

// Lists the texts of active objects with their paths, one to a line. Covered texts are included,
// since nothing here tests what lies on top. Each is cut after 60 bytes to keep the lines short.
std::string ScreenDriver::DescribeScreen() const {
    std::string out;
    for (engine::Scene* s : {engine::SceneManager::GetActiveScene(), engine::SceneManager::DontDestroyScene()})
        if (s)
            for (const auto& r : s->rootObjects())
                for (auto* t : r->GetComponentsInChildren<engine::Text>(false))
                    if (!t->text.empty()) out += "  \"" + t->text.substr(0, 60) + "\" (" + PathOf(t->gameObject()) + ")\n";
    return out;
}

// As the story shows it when its time comes (an Event code shows it the same way).
std::string ScreenDriver::ShowEvent(int number) {
    // Null covers three cases at once: no game open, no configuration loaded, or no event with
    // this number.
    EventCfg* ev = _adv && _adv->cfg ? _adv->cfg->GetEvent(number) : nullptr;
    if (!ev) return "the adventure has no event " + std::to_string(number);
    if (!_adv->eventScreen()) return "the game screen has no event screen";
    _adv->eventScreen()->ShowEvent(ev, true);
    _backend.Step(kFrame);
    return {};
}

std::string ScreenDriver::SolveOpenMachine() {
    // The cast gives null when the host is missing or is not a MachineScreen, so one test covers
    // both.
    auto* host = _adv ? dynamic_cast<MachineScreen*>(_adv->machineHost()) : nullptr;
    if (!host || !host->machineObject()) return "no machine is open";
    // Asks the machine screen to show the solution and does not work the puzzle through input, so
    // no moves have to be known for each machine.
    host->ShowSolution(0, std::nullopt);
    _backend.Step(kFrame);
    return {};
}

}  // namespace kavrin::tools
