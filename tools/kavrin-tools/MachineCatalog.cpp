/*
 * Keeps a hand-written table of the built-in machine templates, turns a data-form machine's file
 * into the same kind of record, and works out what one machine record of an adventure gives the
 * players. A lookup goes from the record to a template name, then to the built-in table, and only
 * then to the data-form machines added to the catalogue. Reveals comes last in that path: it
 * combines the template's yields with the record's own numbers and texts, so data-form machines
 * must have been added before it is called. Results point into the table, the catalogue and the
 * adventure's configuration instead of copying them.
 */
#include "MachineCatalog.h"

#include <algorithm>
#include <cctype>

namespace kavrin::tools {

namespace {

// The captions of the card-hint buttons, shared by every template that has them.
const std::vector<std::string> kHintButtonKeys = {"ui_machine_hint", "ui_next", "ui_solution"};

// The captions are a prefix of the shared list, so a count of 2 gives "ui_machine_hint" and
// "ui_next". Clamping keeps the end iterator inside the three entries when a form carries a
// negative or larger count.
std::vector<std::string> HintButtonKeys(int count) {
    return {kHintButtonKeys.begin(), kHintButtonKeys.begin() + std::clamp(count, 0, 3)};
}

// Appends the hint captions after the labels given by hand, so table rows state only the button
// count. Nothing removes duplicates: a row that lists "ui_next" itself and has two or more hint
// buttons holds it twice. The false and the empty braces fill dataForm and file by position, so
// this line depends on the field order of MachineTemplateInfo.
MachineTemplateInfo Entry(std::string name, std::string className, MachineNeeds needs, MachineYields yields) {
    for (const std::string& k : HintButtonKeys(needs.hintButtons)) needs.labelKeys.push_back(k);
    return {std::move(name), std::move(className), false, {}, std::move(needs), std::move(yields)};
}

// Fields a row leaves out keep their defaults, such as no hint buttons and empty lists. Designated
// initialisers must follow the declaration order of MachineNeeds and MachineYields.
std::vector<MachineTemplateInfo> BuildBuiltIn() {
    std::vector<MachineTemplateInfo> t;
    // Ostravel.
    t.push_back(Entry("Machine_Ostravel_3", "MachineOstravel_3",
                      {.hintButtons = 1, .labelKeys = {"ui_machine_3_title", "ui_machine_3_text"}},
                      {.solutionIndices = {0}}));
    t.push_back(Entry("Machine_Ostravel_39", "MachineOstravel_39",
                      {.labelKeys = {"ui_machine_39_title", "ui_machine_39_text"},
                       .sounds = {"step_1", "step_2", "step_3"}},
                      {.solutionIndices = {0}}));
    // "ui_next" is listed by hand because this row has no hint buttons, so Entry adds no captions.
    t.push_back(Entry("Machine_Ostravel_60", "MachineOstravel_60",
                      {.keys = {"caption_knocks_1", "caption_knocks_2", "caption_knocks_3"},
                       .labelKeys = {"ui_machine_60_title", "ui_machine_60_code", "ui_machine_60_step_1",
                                     "ui_machine_60_step_2", "ui_machine_60_step_3", "ui_next"},
                       .sounds = {"key", "ostravel_knocks_1", "ostravel_knocks_2", "ostravel_knocks_3"},
                       .music = {"Jupiter"}},
                      {.solutionIndices = {0}}));
    // The adit's branches: the sluice's lever machine with the chalked tunnels.
    t.push_back(Entry("Machine_Ostravel_65", "MachineOstravel_3",
                      {.hintButtons = 1, .labelKeys = {"ui_machine_65_title", "ui_machine_65_text"}},
                      {.solutionIndices = {0}}));
    t.push_back(Entry("Machine_Ostravel_81", "MachineOstravel_81",
                      {.hintButtons = 2, .labelKeys = {"ui_machine_81_title"}, .sounds = {"key"}},
                      {.solutionIndices = {0}}));
    // With codesShown and no solution index, Reveals looks up code 1 in the adventure and leaves
    // the solution texts, object number and event number unset.
    t.push_back(Entry("Machine_Ostravel_99", "MachineOstravel_99",
                      {.hintButtons = 3, .codes = {1},
                       .labelKeys = {"ui_machine_99_title", "ui_machine_99_step_1", "ui_machine_99_step_2",
                                     "ui_machine_99_step_3"},
                       .sounds = {"key"}, .music = {"Mars_2"}},
                      {.codesShown = {1}}));
    // Talmor.
    t.push_back(Entry("Machine_Talmor_88", "MachineTalmor_88",
                      {.hintButtons = 3,
                       .keys = {"caption_dead_end"},
                       .labelKeys = {"ui_machine_88_title", "ui_machine_88_intro", "ui_machine_88_restart",
                                     "ui_machine_88_dead_end", "ui_next"},
                       .sounds = {"key", "toggle", "talmor_dead_end"}},
                      {.solutionIndices = {0}}));
    t.push_back(Entry("Machine_Talmor_92", "MachineTalmor_92",
                      {.hintButtons = 2, .keys = {"caption_bells_wrong"}, .labelKeys = {"ui_machine_92_title", "ui_machine_92_wrong"},
                       .sounds = {"bell", "talmor_bells_wrong"}},
                      {.solutionIndices = {0}}));
    // The abbot's journal tells how far the players have come: it waits for
    // the bells (machine 92) and three codes of the story.
    t.push_back(Entry("Machine_Talmor_99", "MachineTalmor_99",
                      {.hintButtons = 1, .codes = {202, 604, 802}, .machines = {92},
                       .keys = {"machine_99_step_1", "machine_99_step_2", "machine_99_step_3", "machine_99_step_4",
                                "machine_99_step_5"},
                       .labelKeys = {"ui_machine_99_title"}, .music = {"Mercure"}},
                      {.flags = {"step_1", "step_2", "step_3", "step_4"}}));
    // Vosk. The generator's entry also names the word Vosk's keypad gives a
    // hand-typed 0001 (the code only the generator shows).
    t.push_back(Entry("Machine_Vosk_41", "MachineVosk_41",
                      {.hintButtons = 2, .codes = {1}, .keys = {"code_1_typed"},
                       .labelKeys = {"ui_machine_41_title", "ui_machine_41_text", "ui_machine_41_wrong"},
                       .sounds = {"toggle"}},
                      {.codesShown = {1}}));
    t.push_back(Entry("Machine_Vosk_48", "MachineVosk_48",
                      {.labelKeys = {"ui_machine_48_title", "ui_machine_48_text", "ui_machine_48_text_arrows",
                                     "ui_machine_48_text_keys", "ui_machine_48_signal", "ui_machine_48_wrong"},
                       .sounds = {"ping", "beep"}},
                      {.solutionIndices = {0}}));
    // The success sound also stands in the sounds list, so a reader of that list alone still meets
    // it.
    t.push_back(Entry("Machine_Vosk_53", "MachineVosk_53",
                      {.hintButtons = 3, .keys = {"ui_machine_53_solved"},
                       .labelKeys = {"ui_machine_53_title", "ui_machine_53_text"},
                       .sounds = {"scrape_1", "scrape_2", "scrape_3", "QX_VOSK_Radio_1"}, .music = {"Jupiter"}},
                      {.solutionIndices = {0}, .successSound = "QX_VOSK_Radio_1"}));
    t.push_back(Entry("Machine_Vosk_72", "MachineVosk_72",
                      {.hintButtons = 2, .keys = {"ui_machine_72_wrong", "ui_machine_72_twice"},
                       .labelKeys = {"ui_machine_72_title", "ui_machine_72_banner"}, .sounds = {"key"}},
                      {.solutionIndices = {0}}));
    t.push_back(Entry("Machine_Vosk_95", "MachineVosk_95",
                      {.hintButtons = 3,
                       .keys = {"machine_95_speech", "machine_95_wrong_1", "machine_95_wrong_2"},
                       .labelKeys = {"ui_machine_95_title", "ui_machine_95_text", "ui_machine_95_nospeech",
                                     "ui_machine_95_answer_1", "ui_machine_95_answer_2", "ui_machine_95_answer_3",
                                     "ui_machine_95_touch"}},
                      {.solutionIndices = {0}}));
    return t;
}

// There is no default label, so a compiler can warn when a new kind is not handled. Standard
// breaks out to the final return.
const char* ClassOf(MachineFormKind kind) {
    switch (kind) {
    case MachineFormKind::ToggleSolutions: return "MachineToggleSolutions";
    case MachineFormKind::Keypad: return "MachineTuto21";
    case MachineFormKind::Standard: break;
    }
    return "MachineStandard";
}

}  // namespace

// A name in the record wins. Otherwise ID "Vosk" and number 41 give "Machine_Vosk_41", with no
// zero padding.
std::string MachineTemplateName(const MachineCfg& machine, const std::string& adventureID) {
    if (!machine.name.empty()) return machine.name;
    return "Machine_" + adventureID + "_" + std::to_string(machine.number);
}

// The table is built on the first call and not changed afterwards, so pointers into it stay valid
// while the program runs.
const std::vector<MachineTemplateInfo>& MachineCatalog::BuiltIn() {
    static const std::vector<MachineTemplateInfo> table = BuildBuiltIn();
    return table;
}

const MachineTemplateInfo* MachineCatalog::FindBuiltIn(const std::string& name) {
    for (const MachineTemplateInfo& t : BuiltIn())
        if (t.name == name) return &t;
    return nullptr;
}

// Starts from default needs and yields and fills in only what the form states. It does not
// register the result; that takes a call to Add.
MachineTemplateInfo MachineCatalog::Describe(const std::string& name, const MachineFormCfg& form,
                                             const std::string& file) {
    MachineTemplateInfo info;
    info.name = name;
    info.className = ClassOf(form.kind);
    info.dataForm = true;
    info.file = file;
    MachineNeeds& n = info.needs;
    // The count is stored as the form gives it, while the captions added below are clamped to
    // three.
    n.hintButtons = form.hintButtons;
    // A data-form machine has no built-in texts: its title and instructions
    // must be in the tables.
    if (!form.title.empty()) n.keys.push_back(form.title);
    if (!form.text.empty()) n.keys.push_back(form.text);
    if (form.kind == MachineFormKind::Standard && form.showHelp) n.keys.push_back("machine01_help");
    for (const std::string& k : HintButtonKeys(form.hintButtons)) n.labelKeys.push_back(k);
    if (!form.picture.empty()) n.pictures.push_back(form.picture);
    MachineYields& y = info.yields;
    switch (form.kind) {
    case MachineFormKind::Standard: y.solutionIndices = {0}; break;
    case MachineFormKind::ToggleSolutions:
        // Toggles may be absent, which leaves no solution index. An index of -1 marks a toggle
        // without a solution, and repeats are dropped: 2, -1, 0, 2 becomes 0, 2 after the sort.
        if (form.toggles)
            for (const MachineFormToggle& t : *form.toggles)
                if (t.solutionIndex != -1 &&
                    std::find(y.solutionIndices.begin(), y.solutionIndices.end(), t.solutionIndex) ==
                        y.solutionIndices.end())
                    y.solutionIndices.push_back(t.solutionIndex);
        std::sort(y.solutionIndices.begin(), y.solutionIndices.end());
        break;
    // The solution indices stay empty here, so Reveals passes on only the known-code flag and the
    // hint number.
    case MachineFormKind::Keypad: y.anyKnownCode = true; break;
    }
    return info;
}

// An entry of the same name is replaced in place, so names stay unique in the list. A new entry
// may move the vector's storage, so pointers from Find or FindOtherCase to data-form entries must
// not be kept across this call.
void MachineCatalog::Add(MachineTemplateInfo info) {
    for (MachineTemplateInfo& t : _dataForm)
        if (t.name == info.name) {
            t = std::move(info);
            return;
        }
    _dataForm.push_back(std::move(info));
}

// Built-in templates are tried first, so a data-form entry with the same name would never be
// returned. The comparison is exact, including letter case.
const MachineTemplateInfo* MachineCatalog::Find(const std::string& name) const {
    if (const MachineTemplateInfo* t = FindBuiltIn(name)) return t;
    for (const MachineTemplateInfo& t : _dataForm)
        if (t.name == name) return &t;
    return nullptr;
}

namespace {

// The sizes are compared first because std::equal takes its length from the first string and would
// otherwise read past a shorter second one. The unsigned char parameters matter because
// std::tolower is undefined for negative values other than EOF.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

// Null has two meanings: the exact name exists, or nothing resembles it. Callers that must tell
// them apart need Find as well.
const MachineTemplateInfo* MachineCatalog::FindOtherCase(const std::string& name) const {
    if (Find(name)) return nullptr;
    for (const MachineTemplateInfo& t : BuiltIn())
        if (SameIgnoringCase(t.name, name)) return &t;
    for (const MachineTemplateInfo& t : _dataForm)
        if (SameIgnoringCase(t.name, name)) return &t;
    return nullptr;
}

// Empty pieces are kept because solution indices count positions: "a,,b" gives "a", "", "b", and
// "a," gives "a", "". Spaces are not trimmed. An empty string gives no piece at all, not one empty
// piece.
std::vector<std::string> SplitSolutions(const std::string& solutions) {
    std::vector<std::string> out;
    if (solutions.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = solutions.find(',', start);
        out.push_back(solutions.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// The info and codesShown pointers are borrowed, so the catalogue and the adventure's codes must
// outlive the result and stay unchanged while it is used.
MachineReveal Reveals(const MachineCfg& machine, const AdventureCfg& cfg, const MachineCatalog& catalog) {
    MachineReveal r;
    r.templateName = MachineTemplateName(machine, cfg.ID);
    r.info = catalog.Find(r.templateName);
    // For an unknown template the result carries only the name that was tried; the other fields
    // keep their defaults.
    if (!r.info) return r;
    const MachineYields& y = r.info->yields;
    if (!y.solutionIndices.empty()) {
        r.objectNumber = machine.objectNumber;
        r.eventNumber = machine.eventNumber;
        // A record without solution texts shows its result card instead, so resultCard and
        // solutionTexts are never both filled.
        if (machine.solutions.empty()) {
            r.resultCard = true;
            r.cardsToTake = machine.cardsToTake;
            r.cardsToDiscard = machine.cardsToDiscard;
        } else {
            const std::vector<std::string> texts = SplitSolutions(machine.solutions);
            // Indices beyond the record's texts are skipped: "A,B" with indices 0 and 2 yields
            // only "A".
            for (int i : y.solutionIndices)
                if (i >= 0 && static_cast<size_t>(i) < texts.size()) r.solutionTexts.push_back(texts[static_cast<size_t>(i)]);
        }
    }
    for (int number : y.codesShown) {
        if (!cfg.codes) break;
        // The first code with the number is taken, and a number the adventure lacks adds nothing.
        for (const CodeCfg& c : *cfg.codes)
            if (c.number == number) {
                r.codesShown.push_back(&c);
                break;
            }
    }
    r.anyKnownCode = y.anyKnownCode;
    // The hint entry is found under the machine's own number; without hint buttons the field stays
    // 0.
    if (r.info->needs.hintButtons > 0) r.hintNumber = machine.number;
    return r;
}

}  // namespace kavrin::tools
