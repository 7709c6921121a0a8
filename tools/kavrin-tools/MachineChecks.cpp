/*
 * Checks an adventure's machines in two stages and puts what it finds into a Report.
 * CheckMachineForms comes first: it reads the adventure's data-form files, runs FormRules on each
 * one that binds, and adds them to the catalogue. The other three functions read that catalogue,
 * so they have to run after it, or the data-form machines would be unknown to them.
 * CheckMachineNeeds pairs each machine record with its template and hands both to NeedRules,
 * CheckMachineFormsUsed looks the other way for templates without a record, and MachineKeys
 * gathers the texts the templates ask for. A finding carries a position in the JSON file, where an
 * empty position stands for the file as a whole.
 */
#include "MachineChecks.h"

#include <algorithm>
#include <charconv>

#include "JsonPositions.h"
#include "engine/core/FileLoader.h"
#include "ResourceNames.h"
#include "StoryRules.h"

namespace kavrin::tools {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string Num(long long n) { return std::to_string(n); }

// Builds the position of one array element, so Entry("machines", 0) points at the first record.
// The index counts from 0, while the messages about switches and counters count from 1.
std::string Entry(const char* member, size_t i) {
    return JsonPositions::Child(JsonPositions::Child("", member), static_cast<int>(i));
}

// Accepts the text only when the whole of it is one number: "12a" stops early and fails on the end
// test, a number too large for long long fails on ec, and a leading space or "+" is refused too. A
// leading "-" and leading zeros pass, so "05" gives 5. Use `out` only after a true result, since
// "12a" may already have stored 12 in it.
bool Integer(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Standard leaves the switch and shares the final return, which also gives the compiler a value
// for the path after the switch.
const char* KindName(MachineFormKind k) {
    switch (k) {
    case MachineFormKind::ToggleSolutions: return "ToggleSolutions";
    case MachineFormKind::Keypad: return "Keypad";
    case MachineFormKind::Standard: break;
    }
    return "Standard";
}

// One data-form machine file.
class FormRules {
public:
    // Keeps references to the file, the form and the report, so all three must outlive the object;
    // the two paths are copied.
    FormRules(const SourceFile& file, const MachineFormCfg& form, const fs::path& machinesDir,
              const fs::path& contentRoot, Report& report)
        : _file(file), _form(form), _dir(machinesDir), _root(contentRoot), _report(report) {}

    // No finding stops the run, so one pass reports all that is wrong with a file. Whether a field
    // was written is asked of the source file, because the bound form holds a value either way.
    void Run() {
        if (!_file.Has("/kind")) Warning("", "no \"kind\": the app builds a Standard machine (switches and counters)");
        // A title that is written but empty is reported at the field; a missing one has no
        // position, so the whole file is named.
        if (_form.title.empty()) Warning(_file.Has("/title") ? "/title" : "", "no \"title\": the title bar stays empty");
        if (_form.hintButtons < 0 || _form.hintButtons > kMachineFormMaxHintButtons)
            Error("/hintButtons", "\"hintButtons\" is " + Num(_form.hintButtons) + ": a machine has 0 to 3 card-hint buttons");
        // Fields that belong to another kind are harmless but without effect, hence warnings. They
        // are recognised by their presence in the file, whatever value they hold.
        if (_form.kind != MachineFormKind::Standard && _file.Has("/showHelp"))
            Warning("/showHelp", std::string("\"showHelp\" is for Standard machines: a ") + KindName(_form.kind) + " ignores it");
        if (_form.kind != MachineFormKind::ToggleSolutions && _file.Has("/throwError"))
            Warning("/throwError", std::string("\"throwError\" is for ToggleSolutions machines: a ") + KindName(_form.kind) + " ignores it");
        Picture();
        switch (_form.kind) {
        case MachineFormKind::Standard: Standard(); break;
        case MachineFormKind::ToggleSolutions: ToggleSolutions(); break;
        // The contents of "toggles" and "labels" are not looked into for a Keypad, since both are
        // ignored as a whole.
        case MachineFormKind::Keypad:
            if (_file.Has("/toggles")) Warning("/toggles", "a Keypad has no switches: \"toggles\" is ignored");
            if (_file.Has("/labels")) Warning("/labels", "a Keypad has no counters: \"labels\" is ignored");
            break;
        }
    }

private:
    void Error(const std::string& at, const std::string& m) { _file.Error(_report, at, m); }
    void Warning(const std::string& at, const std::string& m) { _file.Warning(_report, at, m); }

    // Gives the number of switches the callers should look at: 0 without a list, otherwise the
    // size cut to the limit. The error points at index kMachineFormMaxToggles, which is the first
    // surplus entry because indices start at 0. With a limit of 8 and 10 entries it would point at
    // index 8 and return 8, leaving the last two unchecked.
    size_t Toggles() {
        const size_t n = _form.toggles ? _form.toggles->size() : 0;
        if (n > static_cast<size_t>(kMachineFormMaxToggles))
            Error(JsonPositions::Child("/toggles", kMachineFormMaxToggles),
                  Num(static_cast<long long>(n)) + " switches: a machine shows at most " + Num(kMachineFormMaxToggles) +
                      ", the rest would never be built");
        return std::min(n, static_cast<size_t>(kMachineFormMaxToggles));
    }

    void Standard() {
        const size_t toggles = Toggles();
        const size_t n = _form.labels ? _form.labels->size() : 0;
        if (n > static_cast<size_t>(kMachineFormMaxLabels))
            Error(JsonPositions::Child("/labels", kMachineFormMaxLabels),
                  Num(static_cast<long long>(n)) + " counters: a machine shows at most " + Num(kMachineFormMaxLabels) +
                      ", the rest would never be built");
        // With nothing to set there is nothing to get wrong, so this is only a warning.
        if (toggles == 0 && n == 0)
            Warning("", "a Standard machine without \"toggles\" or \"labels\": OK succeeds at once");
        // The values are compared here, not the presence of the fields, so an entry that spells
        // out -1 or false raises no warning.
        if (_form.toggles)
            for (size_t i = 0; i < toggles; ++i)
                if ((*_form.toggles)[i].solutionIndex != -1 || (*_form.toggles)[i].startValue)
                    Warning(Entry("toggles", i), "switch " + Num(static_cast<long long>(i + 1)) +
                                                     ": \"solutionIndex\" and \"startValue\" are for ToggleSolutions machines");
        Colours(toggles);
        // Counters past the limit are left out, as they already have their error above. The null
        // test in the condition keeps a form without "labels" from being dereferenced.
        for (size_t i = 0; _form.labels && i < std::min(n, static_cast<size_t>(kMachineFormMaxLabels)); ++i)
            Counter((*_form.labels)[i], i);
    }

    // A counter starts at its reset value and moves by its increment: the
    // required value must be one of the values it passes.
    void Counter(const MachineFormCounter& c, size_t i) {
        const std::string who = "counter " + Num(static_cast<long long>(i + 1));
        const std::string at = JsonPositions::Child("/labels", static_cast<int>(i));
        long long reset = 0, required = 0;
        // The arithmetic further down needs both numbers, so each failed parse ends the check of
        // this counter. When the field is absent the finding falls back to the counter's own
        // entry.
        if (!Integer(c.resetValue, reset)) {
            Error(_file.Has(at + "/resetValue") ? at + "/resetValue" : at,
                  who + ": \"resetValue\" " + Quoted(c.resetValue) + " is not a whole number: the first step starts it again from 0");
            return;
        }
        if (!Integer(c.requiredValue, required)) {
            Error(_file.Has(at + "/requiredValue") ? at + "/requiredValue" : at,
                  who + ": \"requiredValue\" " + Quoted(c.requiredValue) + " is not a whole number as the counter shows it: the machine can never be solved");
            return;
        }
        // The comparison is between texts, so a value that parses can still be out of reach: "05"
        // parses to 5, the counter shows "5", and the two never match. The same goes for "-0".
        if (std::to_string(required) != c.requiredValue) {
            Error(at + "/requiredValue", who + ": the counter shows " + std::to_string(required) + ", never " +
                                             Quoted(c.requiredValue) + ": the machine can never be solved");
            return;
        }
        // The gap must be a whole number of steps in the direction of the increment. From 4 to 10
        // the gap is 6: steps of 3 arrive after two, steps of 4 leave a remainder of 2, and steps
        // of -3 divide evenly but move away. A gap of 0 is reachable with any increment. The test
        // for a zero increment has to stay ahead of the remainder, or it would divide by zero.
        const long long gap = required - reset;
        const bool reachable = gap == 0 || (c.increment != 0 && gap % c.increment == 0 && (gap > 0) == (c.increment > 0));
        if (!reachable)
            Error(_file.Has(at + "/increment") ? at + "/increment" : at,
                  who + ": from " + c.resetValue + " in steps of " + Num(c.increment) + " it never shows " +
                      c.requiredValue + ": the machine can never be solved");
    }

    void ToggleSolutions() {
        const size_t toggles = Toggles();
        // Becomes true once a switch within the limit stands for a solution. One that sits only
        // among the surplus switches does not count, because it would never be built.
        bool any = false;
        for (size_t i = 0; _form.toggles && i < toggles; ++i) {
            const MachineFormToggle& t = (*_form.toggles)[i];
            // -1 is the allowed way to say that a switch stands for no solution; lower values are
            // errors and do not count towards solving the machine either.
            if (t.solutionIndex < -1)
                Error(Entry("toggles", i) + "/solutionIndex",
                      "switch " + Num(static_cast<long long>(i + 1)) + ": \"solutionIndex\" " + Num(t.solutionIndex) +
                          " is below -1 (-1: the switch stands for no solution)");
            if (t.solutionIndex >= 0) any = true;
        }
        Colours(toggles);
        if (!any)
            Error(_file.Has("/toggles") ? "/toggles" : "",
                  "no switch has a \"solutionIndex\" of 0 or more: the machine can never be solved");
        if (_file.Has("/labels")) Warning("/labels", "a ToggleSolutions machine has no counters: \"labels\" is ignored");
    }

    // A switch's colour is matched by the players against its card: a name
    // the app cannot draw leaves the switch plain while the card (drawn from
    // the same file) would fail or show a colour the machine lacks.
    void Colours(size_t toggles) {
        for (size_t i = 0; _form.toggles && i < toggles; ++i) {
            const MachineFormToggle& t = (*_form.toggles)[i];
            const std::string who = "switch " + Num(static_cast<long long>(i + 1));
            // An empty colour is allowed and gives a plain switch. The list of known names is put
            // together only for the message. A switch with an unknown colour and a mark gets the
            // colour error alone, since the branch for marks needs an empty colour.
            if (!t.colour.empty() && !FindMachineFormColour(t.colour)) {
                std::string names;
                for (const MachineFormColour& c : MachineFormColours()) names += (names.empty() ? "" : ", ") + std::string(c.name);
                Error(Entry("toggles", i) + "/colour", who + ": there is no colour " + Quoted(t.colour) +
                                                           ": the switch shows none (the colours are " + names + ")");
            } else if (t.colour.empty() && !t.mark.empty()) {
                Warning(Entry("toggles", i) + "/mark", who + ": a \"mark\" without a \"colour\" never shows (the mark is drawn on the colour)");
            }
        }
    }

    // The picture is optional, so an empty name passes without a finding.
    void Picture() {
        const std::string& p = _form.picture;
        if (p.empty()) return;
        // Both kinds of slash are refused on every platform, so a file written on one system is
        // judged the same on another. "." and ".." hold no slash but name folders, hence their own
        // tests.
        if (p.find('/') != std::string::npos || p.find('\\') != std::string::npos || p == "." || p == "..") {
            Error("/picture", "\"picture\" " + Quoted(p) + " must name a file in the adventure's Machines folder");
            return;
        }
        // The loader is rooted at the content folder and gets an absolute path. Resolve is asked
        // before Exists so that a path the loader refuses has its own message and is not reported
        // as a missing file.
        engine::FileLoader loader(_root.string());
        std::error_code ec;
        const std::string url = fs::absolute(_dir / p, ec).string();
        if (!loader.Resolve(url))
            Error("/picture", "the app refuses to read the picture " + Quoted(p) + ": it leads outside the content folder");
        else if (!loader.Exists(url))
            Error("/picture", "the picture " + Quoted(p) + " is not in the adventure's Machines folder");
    }

    const SourceFile& _file;
    const MachineFormCfg& _form;
    fs::path _dir;
    fs::path _root;
    Report& _report;
};

// One machine record against its template.
class NeedRules {
public:
    NeedRules(const AdventureCfg& cfg, const SourceFile& file, Report& report)
        : _cfg(const_cast<AdventureCfg&>(cfg)), _file(file), _report(report) {}

    // `i` is the record's index in the adventure's list and serves only for the position; the
    // messages and the lookups of hints use the machine's own number.
    void Run(const MachineCfg& m, size_t i, const MachineTemplateInfo& t) {
        const std::string at = Entry("machines", i);
        const std::string who = "machine " + Num(m.number);
        const std::string tpl = "its template " + Quoted("Machines/" + t.name);
        const MachineNeeds& n = t.needs;
        if (n.hintButtons >= 1) {
            const HintCfg* first = _cfg.GetHint(m.number, false);
            if (!first) {
                Error(at, who + ": " + tpl + " has card-hint buttons, but there is no hint " + Num(m.number) +
                              ": the hint panel opens empty");
            } else {
                // With three buttons the answer is always asked for. With two it is asked for only
                // when the first hint has no further hint, because otherwise the second button has
                // that to show. When the first hint itself is missing, only that is reported.
                const bool answerNeeded = n.hintButtons == 3 || (n.hintButtons == 2 && !first->hasMoreHint);
                if (answerNeeded && !_cfg.GetAnswerForHint(m.number))
                    Error(at, who + ": " + tpl + " has " + Num(n.hintButtons) +
                                  " card-hint buttons and asks for the answer of hint " + Num(m.number) +
                                  ", but there is none: the hint panel opens empty");
            }
        }
        for (int code : t.yields.codesShown)
            if (!_cfg.GetCode(code, false))
                Error(at, who + ": " + tpl + " ends by showing code " + Num(code) + ", but there is no code " +
                              Num(code) + ": the machine closes showing nothing");
        // A code that is also shown at the end was dealt with by the loop above and is skipped
        // here. If code 40 stands in both lists and is missing, it gives one error, about the
        // ending.
        for (int code : n.codes) {
            if (std::find(t.yields.codesShown.begin(), t.yields.codesShown.end(), code) != t.yields.codesShown.end()) continue;
            if (!_cfg.GetCode(code, false))
                Error(at, who + ": " + tpl + " follows the players' progress by code " + Num(code) +
                              ", but there is no code " + Num(code) + ": that step never comes");
        }
        for (int other : n.machines)
            if (!_cfg.GetMachine(other))
                Error(at, who + ": " + tpl + " waits for machine " + Num(other) + " to be solved, but there is no machine " +
                              Num(other) + ": that step never comes");
        // Indices count from 0, so the highest must stay below the number of solutions: indices 0
        // and 2 with two solutions fail, as 2 is not below 2. The test for an empty index list is
        // required, since max_element would return the end iterator, which must not be
        // dereferenced. A record without any solutions is left to the next check.
        if (!m.solutions.empty() && !t.yields.solutionIndices.empty()) {
            const size_t have = SplitSolutions(m.solutions).size();
            const int highest = *std::max_element(t.yields.solutionIndices.begin(), t.yields.solutionIndices.end());
            if (static_cast<size_t>(highest) >= have)
                Error(_file.Has(at + "/solutions") ? at + "/solutions" : at,
                      who + ": " + tpl + " can show solution " + Num(highest) + " (counting from 0), but \"solutions\" has " +
                          Num(static_cast<long long>(have)) + ": that ending shows an empty panel");
        }
        // Solutions, cards to take, cards to discard and the message can each fill the result
        // card; one of them is enough to avoid the warning.
        if (m.solutions.empty() && !t.yields.solutionIndices.empty() && m.cardsToTake.empty() &&
            m.cardsToDiscard.empty() && m.message.empty())
            Warning(at, who + ": no \"solutions\", cards or \"message\": solving it shows an empty result card");
        for (const std::string& s : n.sounds) Sound(at, who, t, "sound", s);
        for (const std::string& s : n.music) Sound(at, who, t, "music", s);
    }

private:
    void Error(const std::string& at, const std::string& m) { _file.Error(_report, at, m); }
    void Warning(const std::string& at, const std::string& m) { _file.Warning(_report, at, m); }

    // Sounds and music go through the same lookup, and `what` changes only the wording. The name
    // carries no extension, which is why the message ends the path in ".*".
    void Sound(const std::string& at, const std::string& who, const MachineTemplateInfo& t, const char* what,
               const std::string& name) {
        if (!ResourceNames::SoundExists(name))
            Warning(at, who + ": the " + what + " " + Quoted(name) + " of its template " + Quoted("Machines/" + t.name) +
                            " has no file " + ResourceNames::SoundPath(name) + ".* under the resources");
    }

    AdventureCfg& _cfg;
    const SourceFile& _file;
    Report& _report;
};

}  // namespace

void CheckMachineForms(const fs::path& adventureDir, const fs::path& contentRoot, const std::string& displayDir,
                       MachineCatalog& catalog, Report& report) {
    const fs::path dir = adventureDir / kMachineFormFolder;
    std::error_code ec;
    // An adventure without this folder simply has no data-form machines, which is no finding.
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // The order of a directory listing is unspecified, so sorting keeps the reports and the order
    // of additions to the catalogue the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string name = path.stem().string();
        // The file is opened by its real path but named in the report by this one, built on
        // displayDir.
        const std::string display = (fs::path(displayDir) / kMachineFormFolder / path.filename()).lexically_normal().string();
        auto file = SourceFile::Load(path, display, report, contentRoot);
        if (!file || !file->root()) continue;
        // A file with a built-in name is neither bound nor added, so records using that name are
        // measured against the built-in template.
        if (MachineCatalog::FindBuiltIn(name) || ResourceNames::HasMachineTemplate(name)) {
            file->Error(report, "", "the machine " + Quoted(name) +
                                        " is built into the app: a data-form machine needs a name of its own (the game keeps the built-in one and leaves this file out)");
            continue;
        }
        // A fresh form for each file, so that fields left out of one file cannot take over values
        // from the file before.
        MachineFormCfg form;
        if (!file->Bind(MachineFormSchema(), &form, report)) continue;
        // The findings of the rules do not keep the machine out of the catalogue. Once a form
        // binds it is added, so records that use it can still be checked against its needs.
        FormRules(*file, form, dir, contentRoot, report).Run();
        CheckTexts(*file, MachineFormSchema(), report);
        catalog.Add(MachineCatalog::Describe(name, form, display));
    }
}

void CheckMachineNeeds(const AdventureCfg& cfg, const SourceFile& file, const MachineCatalog& catalog,
                       Report& report) {
    if (!cfg.machines) return;
    NeedRules rules(cfg, file, report);
    for (size_t i = 0; i < cfg.machines->size(); ++i) {
        const MachineCfg& m = (*cfg.machines)[i];
        // Find yields null for a name the catalogue does not know; such a record is passed over
        // here without a finding.
        if (const MachineTemplateInfo* t = catalog.Find(MachineTemplateName(m, cfg.ID))) rules.Run(m, i, *t);
    }
}

void CheckMachineFormsUsed(const AdventureCfg& cfg, const MachineCatalog& catalog, Report& report) {
    // The match by letter case below compares addresses, so `t` must stay a reference: a copy
    // would never equal the entry that FindOtherCase points at.
    for (const MachineTemplateInfo& t : catalog.DataForm()) {
        bool used = false;
        // Without a machine list `used` stays false, and each data-form machine gets its warning.
        if (cfg.machines)
            for (const MachineCfg& m : *cfg.machines) {
                const std::string name = MachineTemplateName(m, cfg.ID);
                // A record that names it in another letter case is told at that record.
                used = used || name == t.name || catalog.FindOtherCase(name) == &t;
            }
        if (!used)
            report.Warning(t.file, {}, "no machine of the adventure opens " + Quoted(t.name) +
                                           " (a machine record with \"name\": " + Quoted(t.name) + ")");
    }
}

// Two machines that share a template each contribute its keys, under their own owner and position,
// so repeats are expected in the result. Records with an unknown template add nothing.
std::vector<MessageKey> MachineKeys(const AdventureCfg& cfg, const MachineCatalog& catalog, bool required) {
    std::vector<MessageKey> keys;
    if (!cfg.machines) return keys;
    for (size_t i = 0; i < cfg.machines->size(); ++i) {
        const MachineCfg& m = (*cfg.machines)[i];
        const MachineTemplateInfo* t = catalog.Find(MachineTemplateName(m, cfg.ID));
        if (!t) continue;
        const std::string owner = "machine " + std::to_string(m.number) + "'s template " + t->name;
        for (const std::string& k : required ? t->needs.keys : t->needs.labelKeys)
            keys.push_back({k, owner, Entry("machines", i)});
    }
    return keys;
}

}  // namespace kavrin::tools
