/*
 * Checks a loaded adventure for broken references, repeated entries, missing resources and
 * unusable pictures, and adds an error or a warning to the report for what it finds, without
 * stopping at the first. CheckAdventureRules sets up a short-lived Rules object over the caller's
 * data and runs it. Rules goes through the config list by list and looks the numbers up in the
 * other lists; helpers such as CardList, RepeatsOf and Sound hold the checks that several lists
 * share. A finding carries the path of the JSON value it is about, so the index in a list must
 * stay the index in the file. Absent lists are skipped.
 */
#include "AdventureRules.h"

#include "SourceFile.h"

#include "JsonPositions.h"
#include "ResourceNames.h"
#include "engine/core/FileLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageSize.h"

#include <algorithm>

namespace kavrin::tools {

namespace {

// Adventure number 7 turns a code typed as today's date into this one.
constexpr int kDateAdventure = 7;
// The number a typed date is turned into. The date check in Codes leaves this code itself out.
constexpr int kDateCode = 8471;

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// The month is tested before it is used as an index, so the table is never read out of range. No
// year is known, so 29 February counts as a date.
bool IsDate(int day, int month) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

// The path of entry i in a list at the top of the file, such as "/codes/3", counted from 0.
std::string Entry(const char* member, size_t i) {
    return JsonPositions::Child(JsonPositions::Child("", member), static_cast<int>(i));
}

std::string Member(const char* member, size_t i, const char* field) {
    return JsonPositions::Child(Entry(member, i), field);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

namespace fs = std::filesystem;

// The game screen's look that needs no skin folder, and the pictures a skin replaces.
constexpr const char* kBuiltInSkin = "Tuto";
// Looked for as .png files in the skin's own folder; each one can be missing without the others.
constexpr const char* kSkinPictures[] = {"GameBackground", "Keypad", "CardFrame"};

template <class T> int NumberOf(const T& t) { return t.number; }
// For RepeatsOf: says that a last entry with the same number is not read, so every repeat is
// reported. DialCode and TwoLevels below answer the same question for codes and hints, where a
// last entry can count.
template <class T> bool Never(const T&) { return false; }
bool DialCode(const CodeCfg& c) { return c.type == CodeType::Dial; }
bool TwoLevels(const HintCfg& h) { return h.hasMoreHint; }

// Holds references only, so the config, folder name, file, options and report must outlive it. It
// keeps no results between checks.
class Rules {
public:
    Rules(AdventureCfg& cfg, const std::string& folder, const SourceFile& file, const AdventureRuleOptions& options,
          Report& report)
        : _cfg(cfg), _folder(folder), _file(file), _options(options), _report(report) {}

    // The checks don't build on each other: their order decides only the order in which findings
    // are added.
    void Run() {
        Root();
        Codes();
        Hints();
        Answers();
        HiddenObjects();
        Machines();
        Events();
        Acts();
        Repeats();
        Pictures();
    }

private:
    void Error(const std::string& at, const std::string& message) { _file.Error(_report, at, message); }
    void Warning(const std::string& at, const std::string& message) { _file.Warning(_report, at, message); }

    void Root() {
        // An exact comparison, so a difference in case alone is an error too.
        if (_cfg.ID != _folder)
            Error("/ID", "the ID " + Quoted(_cfg.ID) + " differs from the folder name " + Quoted(_folder) +
                             ": the app reads the file by folder and names its resources by ID");
        // A "totalTime" the file leaves out has no place to point at; the finding then goes to
        // "scoreOvertime".
        if (_cfg.totalTime == 0 && _cfg.scoreOvertime)
            Warning(_file.Has("/totalTime") ? "/totalTime" : "/scoreOvertime",
                    "\"totalTime\" is 0 while \"scoreOvertime\" is true: every game would lose a star for overtime");
        Sound("/musicFilename", "music", _cfg.musicFilename);
        Font("/fontName", _cfg.fontName);
        Font("/timerFontName", _cfg.timerFontName);
    }

    void Codes() {
        if (!_cfg.codes) return;
        const auto& codes = *_cfg.codes;
        for (size_t i = 0; i < codes.size(); ++i) {
            const CodeCfg& c = codes[i];
            const std::string who = "code " + std::to_string(c.number);
            // Comparing addresses picks the first entry with the number, so a pair is judged once
            // and its second entry is not taken for a Dial code of its own.
            if (c.type == CodeType::Dial && _cfg.GetCode(c.number) == &c) {
                // The second version is the last entry with the number; a Dial
                // there would open its own dialog again after every right answer.
                const CodeCfg* last = _cfg.GetCode(c.number, true);
                // The last entry being this one means there is no second version. A Dial followed
                // by an entry of another type passes; two Dial entries don't.
                if (last == &c || (last && last->type == CodeType::Dial))
                    Error(Member("codes", i, "type"), who + " is a Dial code without a later entry of another type with the same number (the code shown once the dialog is answered)");
            }
            // 0 stands for no hidden object; only other numbers are looked up. Machines and hints
            // follow the same rule.
            if (c.objectNumber != 0 && !_cfg.GetHiddenObject(c.objectNumber))
                Error(Member("codes", i, "objectNumber"), who + ": \"objectNumber\" " + std::to_string(c.objectNumber) + " names no hidden object");
            // The finding points at "cardsToTake" unless that list is empty, so it names a list
            // that really has cards.
            if (c.type == CodeType::Event && (!c.cardsToTake.empty() || !c.cardsToDiscard.empty()))
                Warning(Member("codes", i, c.cardsToTake.empty() ? "cardsToDiscard" : "cardsToTake"),
                        who + " is an Event code: typed, it opens its event instead of its own card, so these cards are "
                              "never shown (give them to the event)");
            // An Event code needs its event even when the number is 0; for the other types 0 means
            // none.
            if ((c.type == CodeType::Event || c.eventNumber != 0) && !_cfg.GetEvent(c.eventNumber))
                Error(Member("codes", i, "eventNumber"), who + ": \"eventNumber\" " + std::to_string(c.eventNumber) + " names no event");
            CardList(Member("codes", i, "cardsToTake"), who, c.cardsToTake);
            CardList(Member("codes", i, "cardsToDiscard"), who, c.cardsToDiscard);
            Sound(Member("codes", i, "soundName"), who + " sound", c.soundName);
            Sound(Member("codes", i, "musicName"), who + " music", c.musicName);
            std::string reading;
            // Only adventure 7 is concerned. There, code 412 would be reported as "4 December or
            // 12 April", because both orders of day and month count.
            if (_cfg.number == kDateAdventure && c.number != kDateCode && ReadsAsDate(c.number, reading))
                Error(Member("codes", i, "number"), who + " reads as a date (" + reading + "): on that day adventure " +
                                                        std::to_string(kDateAdventure) + " turns it into code " +
                                                        std::to_string(kDateCode));
        }
    }

    void Hints() {
        if (!_cfg.hints) return;
        const auto& hints = *_cfg.hints;
        for (size_t i = 0; i < hints.size(); ++i) {
            const HintCfg& h = hints[i];
            const std::string who = "hint " + std::to_string(h.number);
            if (h.objectNumber != 0 && !_cfg.GetHiddenObject(h.objectNumber))
                Error(Member("hints", i, "objectNumber"), who + ": \"objectNumber\" " + std::to_string(h.objectNumber) + " names no hidden object");
            // The lookup with true gives the last entry with the number. If that is this entry,
            // nothing follows it that could be the second level.
            if (h.hasMoreHint && _cfg.GetHint(h.number, true) == &h)
                Warning(Member("hints", i, "hasMoreHint"), who + " has \"hasMoreHint\" but no second entry with its number: the second level shows nothing");
            // Only the first entry with the number is asked, so a hint of two levels gives one
            // finding and not two.
            if (h.hasSolution && _cfg.GetHint(h.number) == &h && !_cfg.GetAnswerForHint(h.number))
                Warning(Member("hints", i, "hasSolution"), who + " has \"hasSolution\" but there is no answer for it");
        }
    }

    void Answers() {
        if (!_cfg.answers) return;
        const auto& answers = *_cfg.answers;
        for (size_t i = 0; i < answers.size(); ++i) {
            const AnswerCfg& a = answers[i];
            // An answer is opened through its hint, so here 0 is no exception: the number must
            // exist.
            if (!_cfg.GetHint(a.hintNumber))
                Error(Member("answers", i, "hintNumber"), "the answer for hint " + std::to_string(a.hintNumber) + " has no hint with that number: players can never reach it");
            // Four instead of the default six, since the answer is shown on the hint screen.
            CardList(Member("answers", i, "cards"), "the answer of hint " + std::to_string(a.hintNumber), a.cards, 4);
        }
    }

    void HiddenObjects() {
        if (!_cfg.hiddenObjects) return;
        const auto& objects = *_cfg.hiddenObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            const HiddenObjectCfg& o = objects[i];
            const std::string who = "hidden object " + std::to_string(o.number);
            // The next object is not named in the file: it is the one whose number is higher by
            // one, so object 4 needs an object 5.
            if (o.nextObject && !_cfg.GetHiddenObject(o.number + 1))
                Error(Member("hiddenObjects", i, "nextObject"), who + " has \"nextObject\" but there is no hidden object " + std::to_string(o.number + 1));
            // The case matters: a name beginning with "O" is reported as well.
            if (o.hintName.empty() || o.hintName[0] != 'o')
                Warning(Member("hiddenObjects", i, "hintName"), who + ": \"hintName\" " + Quoted(o.hintName) + " must begin with \"o\" for the hint list to show it again");
        }
    }

    // An act begins at a code or a machine the adventure has (or at the start).
    void Acts() {
        if (!_cfg.acts) return;
        const auto& acts = *_cfg.acts;
        for (size_t i = 0; i < acts.size(); ++i) {
            const ActCfg& a = acts[i];
            // Acts have no number of their own, so the message counts from 1 while the path counts
            // from 0: "act 1" is entry 0.
            const std::string who = "act " + std::to_string(i + 1);
            if (a.title.empty()) Error(Member("acts", i, "title"), who + " has no \"title\" key: the timeline would name it with nothing");
            // With both numbers 0 the act begins at the start, and neither lookup is made.
            if (a.code != 0 && !_cfg.GetCode(a.code))
                Error(Member("acts", i, "code"), who + ": \"code\" " + std::to_string(a.code) + " names no code");
            if (a.machine != 0 && !_cfg.GetMachine(a.machine))
                Error(Member("acts", i, "machine"), who + ": \"machine\" " + std::to_string(a.machine) + " names no machine");
            if (a.code != 0 && a.machine != 0)
                Warning(Member("acts", i, "machine"), who + " gives both a code and a machine: it begins at whichever comes first");
        }
    }

    void Machines() {
        if (!_cfg.machines) return;
        const auto& machines = *_cfg.machines;
        for (size_t i = 0; i < machines.size(); ++i) {
            const MachineCfg& m = machines[i];
            const std::string who = "machine " + std::to_string(m.number);
            if (m.objectNumber != 0 && !_cfg.GetHiddenObject(m.objectNumber))
                Error(Member("machines", i, "objectNumber"), who + ": \"objectNumber\" " + std::to_string(m.objectNumber) + " names no hidden object");
            if (m.eventNumber != 0 && !_cfg.GetEvent(m.eventNumber))
                Error(Member("machines", i, "eventNumber"), who + ": \"eventNumber\" " + std::to_string(m.eventNumber) + " names no event");
            CardList(Member("machines", i, "cardsToTake"), who, m.cardsToTake);
            CardList(Member("machines", i, "cardsToDiscard"), who, m.cardsToDiscard);
            // Without a name the template is found by ID and number: machine 7 of "Lab" needs
            // "Machine_Lab_7". Changing the ID therefore changes the names looked for.
            std::string name = m.name.empty() ? "Machine_" + _cfg.ID + "_" + std::to_string(m.number) : m.name;
            // A name made up here has no "name" value in the file, so the finding points at the
            // whole entry.
            std::string at = m.name.empty() ? Entry("machines", i) : Member("machines", i, "name");
            // The catalog is optional. It is asked for a name that differs only in case, and a
            // template registered under the exact name goes before such a twin.
            const MachineTemplateInfo* twin = _options.catalog ? _options.catalog->FindOtherCase(name) : nullptr;
            if (twin && !ResourceNames::HasMachineTemplate(name)) {
                Error(at, who + ": there is no machine template " + Quoted("Machines/" + name) + ": did you mean " +
                              Quoted("Machines/" + twin->name) +
                              "? (names are case-sensitive: the machine would open with no controls)");
                // Without this the same machine would get the warning below as well.
                continue;
            }
            // One source is enough: a template registered in this build or a form in the catalog.
            if (!ResourceNames::HasMachineTemplate(name) && !(_options.catalog && _options.catalog->Find(name))) {
                std::string message = who + ": no registered machine template " + Quoted("Machines/" + name);
                Warning(at, _options.machineTemplatesKnown ? message : message + " (this build registers no machine templates yet)");
            }
        }
    }

    void Events() {
        if (!_cfg.events) return;
        const auto& events = *_cfg.events;
        for (size_t i = 0; i < events.size(); ++i) {
            const EventCfg& e = events[i];
            const std::string who = "event " + std::to_string(e.number);
            // 0 and -1 end a chain; the game looks any other number up.
            if (e.nextEvent > 0 && !_cfg.GetEvent(e.nextEvent))
                Error(Member("events", i, "nextEvent"), who + ": \"nextEvent\" " + std::to_string(e.nextEvent) + " names no event");
            CardList(Member("events", i, "cardsToTake"), who, e.cardsToTake);
            CardList(Member("events", i, "cardsToDiscard"), who, e.cardsToDiscard);
            Sound(Member("events", i, "soundName"), who + " sound", e.soundName);
            Sound(Member("events", i, "musicName"), who + " music", e.musicName);
            // Only this type opens a screen of its own; for the others the resource name is not
            // looked at.
            if (e.type == EventCfg::EventType::Resource) {
                // The same scheme as for machines: event 3 of "Lab" needs "Event_Lab_3".
                std::string name = e.resourceName.empty() ? "Event_" + _cfg.ID + "_" + std::to_string(e.number) : e.resourceName;
                if (!ResourceNames::HasEventTemplate(name))
                    Warning(e.resourceName.empty() ? Entry("events", i) : Member("events", i, "resourceName"),
                            who + ": no registered event screen " + Quoted("Events/" + name) +
                                (_options.eventTemplatesKnown ? "" : " (this build registers no event screens yet)"));
            }
        }
    }

    // Entries are not trimmed: "12, 13" makes a card labelled " 13". The
    // result card has six buttons for each list, the hint screen's answer four.
    void CardList(const std::string& at, const std::string& who, const std::string& cards, size_t buttons = 6) {
        // Written as k + 1 < size because size() - 1 would wrap round to a huge number on an empty
        // list, which gets this far.
        for (size_t k = 0; k + 1 < cards.size(); ++k)
            if (cards[k] == ',' && (cards[k + 1] == ' ' || cards[k + 1] == '\t')) {
                Warning(at, who + ": the card list " + Quoted(cards) + " has a space after a comma, which becomes part of the next card's label");
                // One finding a list is enough. The labels are already wrong, so counting and
                // comparing them is left until the spaces are gone.
                return;
            }
        // Splitting an empty text would give one empty entry, not none.
        if (cards.empty()) return;
        std::vector<std::string> entries;
        // Splits at the commas and keeps empty entries: "12,,13" gives three and "12," gives two.
        // They count against the buttons too.
        for (size_t start = 0;;) {
            const size_t comma = cards.find(',', start);
            entries.push_back(cards.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (entries.size() > buttons)
            Error(at, who + ": the card list " + Quoted(cards) + " has " + std::to_string(entries.size()) +
                          " cards, but the screen has " + std::to_string(buttons) + " card buttons: the rest are never shown");
        // Compares each entry with those before it, as text, so "7" and "07" are different cards.
        // Empty entries are not reported as repeats.
        for (size_t k = 0; k < entries.size(); ++k)
            for (size_t j = 0; j < k; ++j)
                if (entries[j] == entries[k] && !entries[k].empty()) {
                    Warning(at, who + ": the card list " + Quoted(cards) + " names " + entries[k] + " twice: the same card shows on two buttons");
                    // Ends the inner loop, so an entry is reported once however many equals stand
                    // before it: "5,5,5" gives two warnings, for the second and the third.
                    j = k;
                }
    }

    // The game reads the first entry of a number (a Dial code and a hint
    // read their last one too): whatever stands between is never shown.
    template <class T>
    void RepeatsOf(const Array<T>& list, const char* member, const char* what, int (*number)(const T&),
                   bool (*secondCounts)(const T&)) {
        // The function pointers give the number of an entry and say whether the last entry counts
        // beside the first. Lists are not sorted by number, so each entry is compared with the
        // whole list.
        if (!list) return;
        const auto& items = *list;
        for (size_t i = 0; i < items.size(); ++i) {
            size_t first = i, count = 0, last = i;
            for (size_t j = 0; j < items.size(); ++j)
                if (number(items[j]) == number(items[i])) {
                    first = std::min(first, j);
                    last = j;
                    ++count;
                }
            // The first entry decides whether the last one counts. With one number at 0, 2 and 4,
            // a Dial code at 0 leaves only 2 to report; an ordinary code leaves 2 and 4.
            if (i == first || (secondCounts(items[first]) && i == last)) continue;
            const std::string n = std::to_string(number(items[i]));
            Warning(JsonPositions::Child(Entry(member, i), "number"),
                    std::string(what) + " " + n + " is given again: the game only ever shows " +
                        (secondCounts(items[first]) ? "its first and its last entry" : "its first entry"));
        }
    }

    void Repeats() {
        RepeatsOf<CodeCfg>(_cfg.codes, "codes", "code", &NumberOf<CodeCfg>, &DialCode);
        RepeatsOf<HintCfg>(_cfg.hints, "hints", "hint", &NumberOf<HintCfg>, &TwoLevels);
        RepeatsOf<HiddenObjectCfg>(_cfg.hiddenObjects, "hiddenObjects", "hidden object", &NumberOf<HiddenObjectCfg>,
                                   &Never<HiddenObjectCfg>);
        RepeatsOf<MachineCfg>(_cfg.machines, "machines", "machine", &NumberOf<MachineCfg>, &Never<MachineCfg>);
        RepeatsOf<EventCfg>(_cfg.events, "events", "event", &NumberOf<EventCfg>, &Never<EventCfg>);
        // Answers are known by "hintNumber" and have no second version, so they don't go through
        // RepeatsOf.
        if (_cfg.answers) {
            const auto& answers = *_cfg.answers;
            for (size_t i = 0; i < answers.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (answers[j].hintNumber == answers[i].hintNumber) {
                        Warning(Member("answers", i, "hintNumber"), "the answer for hint " + std::to_string(answers[i].hintNumber) +
                                                                        " is given again: the game only ever shows the first");
                        // One warning for each repeat, even when several earlier answers have the
                        // same hint.
                        break;
                    }
        }
        if (_cfg.languages)
            for (size_t i = 0; i < _cfg.languages->size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if ((*_cfg.languages)[j] == (*_cfg.languages)[i]) {
                        Warning(JsonPositions::Child("/languages", static_cast<int>(i)),
                                Quoted((*_cfg.languages)[i]) + " is listed twice in \"languages\"");
                        break;
                    }
    }

    // The menu's cover and the game screen's skin are pictures named by the ID and "skinName".
    void Pictures() {
        // Without a content folder nothing here is checked, the name of the skin included.
        if (_options.contentRoot.empty()) return;
        const fs::path covers = _options.contentRoot / "Covers";
        // A missing file gives an empty reason, so this speaks only of a cover that is there but
        // refused. Its absence is left to the next check, and a cover never gets both warnings.
        if (std::string why = PictureRefusal(covers / (_cfg.ID + ".jpg")); !why.empty())
            Warning(_file.Has("/ID") ? "/ID" : "",
                    "the cover Covers/" + _cfg.ID + ".jpg " + why + ": the menu shows the cover it shows without one");
        // The content folder counts only with .jpg, the resources with any of the three endings.
        if (!IsRegularFile(covers / (_cfg.ID + ".jpg")) &&
            !engine::Resources::FindFile("Covers/" + _cfg.ID, {"png", "jpg", "jpeg"}))
            Warning(_file.Has("/ID") ? "/ID" : "",
                    "adventure " + Quoted(_cfg.ID) + " has no cover: neither Covers/" + _cfg.ID +
                        ".jpg in the content folder nor Covers/" + _cfg.ID +
                        ".png or .jpg among the resources; the menu shows a black square");
        // A skin the file names; the default one is the content folder's own.
        const std::string& skin = _cfg.skinName;
        if (!_file.Has("/skinName") || skin.empty() || skin == kBuiltInSkin) return;
        const std::string at = _file.Has("/skinName") ? "/skinName" : "";
        // The name becomes part of a path below, so it must be a single folder. Separators, a
        // colon and the dot names could lead out of "Skins", and the check has to come before the
        // path is built.
        if (skin == "." || skin == ".." || skin.find_first_of("/\\:") != std::string::npos) {
            Error(at, "the skin " + Quoted(skin) + " is no folder name: the game refuses it and keeps the built-in look");
            return;
        }
        // Missing pictures are gathered into one warning, while a refused one gets its own with
        // the reason.
        std::vector<std::string> missing;
        for (const char* picture : kSkinPictures) {
            const fs::path file = _options.contentRoot / "Skins" / skin / (std::string(picture) + ".png");
            if (!IsRegularFile(file)) missing.push_back(std::string(picture) + ".png");
            else if (std::string why = PictureRefusal(file); !why.empty())
                Warning(at, "the skin picture Skins/" + skin + "/" + picture + ".png " + why + ": the game keeps the built-in picture there");
        }
        if (missing.empty()) return;
        std::string list;
        // Puts commas between the names and "and" before the last: "GameBackground.png, Keypad.png
        // and CardFrame.png", or just "Keypad.png and CardFrame.png" for two.
        for (size_t k = 0; k < missing.size(); ++k)
            list += (k == 0 ? "" : k + 1 == missing.size() ? " and " : ", ") + missing[k];
        Warning(at, "the skin " + Quoted(skin) + " lacks " + list + " in Skins/" + skin +
                        "/ of the content folder: the game keeps the built-in picture there and logs the miss");
    }

    // What the app says when it refuses a picture of the content folder on
    // its headers (its own size reader and limit: a GIF frame or a JPEG size
    // segment beyond the limit, a GIF or BMP file), as the end of a sentence;
    // empty for a picture it decodes or one that is not there.
    std::string PictureRefusal(const fs::path& file) const {
        // Empty also for a file that is not there, so a caller that cares about absence must test
        // for it separately.
        if (!IsRegularFile(file)) return {};
        engine::LogCapture quiet;  // the loader logs its refusals; the finding says it
        const engine::FileResult read = engine::FileLoader(_options.contentRoot.string()).Load(fs::absolute(file).string());
        if (!read.ok) return "cannot be read by the app: " + read.reason;
        // The "x" only fills the place of the file name: the callers' warnings already name the
        // picture.
        const std::string problem = engine::ImageSizeProblem(std::vector<uint8_t>(read.data.begin(), read.data.end()), "x");
        const size_t at = problem.find("': ");
        // Cuts the message after the mark that closes the name, three characters long, and keeps
        // the whole message if the mark is not in it.
        return problem.empty() ? std::string() : "is refused by the app: " + problem.substr(at == std::string::npos ? 0 : at + 3);
    }

    void Sound(const std::string& at, const std::string& what, const std::string& name) {
        // An empty name means no sound is asked for. The path is given without an ending because
        // any ending counts.
        if (!name.empty() && !ResourceNames::SoundExists(name))
            Warning(at, what + " " + Quoted(name) + " has no file " + ResourceNames::SoundPath(name) + ".* under the resources");
    }

    void Font(const std::string& at, const std::string& name) {
        if (!name.empty() && !ResourceNames::FontExists(name))
            Warning(at, "font " + Quoted(name) + " has no file Fonts/" + name + ".* under the resources");
    }

    AdventureCfg& _cfg;
    const std::string& _folder;
    const SourceFile& _file;
    const AdventureRuleOptions& _options;
    Report& _report;
};

}  // namespace

// Reads the number as two pairs of digits, day first and then month first. 3112 gives "31
// December" only, 1331 gives nothing, and a number short of four digits acts as if it began with
// zeros: 412 is 04 and 12. Outside 0 to 9999 the reading is left as it was.
bool ReadsAsDate(int code, std::string& reading) {
    if (code < 0 || code > 9999) return false;
    int a = code / 100, b = code % 100;
    std::string out;
    auto add = [&](int day, int month) {
        if (!IsDate(day, month)) return;
        if (!out.empty()) out += " or ";
        out += std::to_string(day) + " " + kMonths[month - 1];
    };
    add(a, b);
    // Equal halves would give the same date twice: 1212 is just "12 December".
    if (a != b) add(b, a);
    // Set even when no date was found, so an old text from the caller does not stay in it.
    reading = out;
    return !out.empty();
}

void CheckAdventureRules(AdventureCfg& cfg, const std::string& folder, const SourceFile& file,
                         const AdventureRuleOptions& options, Report& report) {
    // The temporary lives until the end of this statement, which is long enough for the references
    // it holds.
    Rules(cfg, folder, file, options, report).Run();
}

}  // namespace kavrin::tools
