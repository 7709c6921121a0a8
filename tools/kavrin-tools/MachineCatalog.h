#pragma once
// What each machine template needs from its adventure and what it gives the
// players: the records it reads (its card-hint entries, codes, other
// machines), the string-table keys it looks up, the sounds, music and
// pictures it loads, and what solving it yields (a solution text, a code's
// result card, any code the adventure knows, flags). `check` reads it to
// report what the game would trip on; the solvability walk reads it to know
// which cards a machine leads to.
//
// The machines written in code are described here by hand, one entry per
// registered template; the data-form machines of an adventure are described
// from their file.
#include <string>
#include <vector>

#include "content/AdventureCfg.h"
#include "content/MachineForm.h"

namespace kavrin::tools {

struct MachineNeeds {
    // Card-hint buttons (0 to 3). One or more: the hint entry of the machine's
    // number; two: its second level or its answer; three: its answer.
    int hintButtons = 0;
    std::vector<int> codes;              // codes read by number
    std::vector<int> machines;           // machines whose success it reads
    std::vector<std::string> keys;       // looked up with no text to fall back on
    std::vector<std::string> labelKeys;  // captions with a built-in text when missing
    std::vector<std::string> sounds;     // clips under Sounds/
    std::vector<std::string> music;      // music started by the machine
    std::vector<std::string> pictures;   // data form: files in the adventure's Machines/ folder
};

struct MachineYields {
    // The solution indices a success can show; empty: the machine never
    // reports a success (a keypad, a progress message, a code shown instead).
    std::vector<int> solutionIndices;
    std::vector<int> codesShown;  // codes whose result card the machine opens
    bool anyKnownCode = false;    // any code the players type opens its result
    std::vector<std::string> flags;
    std::string successSound;  // a story sound played on success; empty: the chime
};

struct MachineTemplateInfo {
    std::string name;       // under "Machines/"
    std::string className;  // the machine component
    bool dataForm = false;
    std::string file;  // data form: the file it was read from
    MachineNeeds needs;
    MachineYields yields;
};

// The template a machine record opens: its name when given, otherwise
// "Machine_{ID}_{number}".
std::string MachineTemplateName(const MachineCfg& machine, const std::string& adventureID);

class MachineCatalog {
public:
    // The machines written in code.
    static const std::vector<MachineTemplateInfo>& BuiltIn();
    static const MachineTemplateInfo* FindBuiltIn(const std::string& name);
    // A data-form machine described from its bound file.
    static MachineTemplateInfo Describe(const std::string& name, const MachineFormCfg& form, const std::string& file);

    // The catalogue of one adventure: the built-in machines plus its own
    // data-form machines (which cannot take a built-in name).
    void Add(MachineTemplateInfo info);
    const MachineTemplateInfo* Find(const std::string& name) const;
    // A template whose name differs from `name` only in letter case: the
    // game finds no template by such a name, and the machine opens empty.
    const MachineTemplateInfo* FindOtherCase(const std::string& name) const;
    const std::vector<MachineTemplateInfo>& DataForm() const { return _dataForm; }

private:
    std::vector<MachineTemplateInfo> _dataForm;
};

// What one machine record of an adventure leads to once solved.
struct MachineReveal {
    const MachineTemplateInfo* info = nullptr;  // null: no template of that name
    std::string templateName;
    // The solution texts a success can show (the record's `solutions` at the
    // template's indices); empty when a success shows the result card.
    std::vector<std::string> solutionTexts;
    bool resultCard = false;  // a success shows cardsToTake / cardsToDiscard / message
    std::string cardsToTake;
    std::string cardsToDiscard;
    std::vector<const CodeCfg*> codesShown;  // result cards the machine opens
    bool anyKnownCode = false;
    int hintNumber = 0;  // the hint entry its card-hint buttons reveal; 0: none
    int objectNumber = 0;  // armed on success
    int eventNumber = 0;   // scheduled on success
};

MachineReveal Reveals(const MachineCfg& machine, const AdventureCfg& cfg, const MachineCatalog& catalog);

// The solution texts of a record, split at every comma as the host does.
std::vector<std::string> SplitSolutions(const std::string& solutions);

}  // namespace kavrin::tools
