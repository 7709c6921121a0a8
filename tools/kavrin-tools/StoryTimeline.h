#pragma once
// When the timed story's events can be waiting, against when the group can
// first type a code. Scheduling an event replaces the one waiting, so an
// Event code typed while a timed event waits cuts the story short; but a
// code whose card comes only after the event has fired, or only once the
// timed chain has long run out, cuts nothing.
//
// The walk knows the order of steps (what needs what); time comes from
// three figures: an event fires its delay after what set it going (a card
// closed at once), a quick group needs a minute and a half for each puzzle
// on its shortest way to the code, one after another, and an event due
// within seconds of a machine's success fires as the machine is closed.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Deck.h"
#include "Diagnostics.h"
#include "MachineCatalog.h"
#include "SourceFile.h"
#include "StepGraph.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

class StoryTimeline {
public:
    // The pace of a quick group: a puzzle worked out and its number typed.
    static constexpr int kQuickPuzzleSeconds = 90;
    // A machine's solution stays on screen until the players close the
    // machine: an event due this soon after the success fires as they do,
    // before anyone can open the keypad.
    static constexpr int kMachineSolutionSeconds = 5;

    StoryTimeline(const AdventureCfg& cfg, const Deck& deck, const MachineCatalog& catalog);

    // Whether event `eventNumber` can still be waiting when the code of entry
    // `code` of cfg.codes is first typed; `order` says when each comes.
    bool MayWait(size_t code, int eventNumber, std::string& order) const;

    // The seconds of play by which the event has fired at the latest, when
    // only the game's start sets it going; nothing when the group's own
    // steps can set it going too (then it can wait at any time).
    std::optional<int> LatestFiring(int eventNumber) const;
    // The seconds of play before which the group cannot type the code.
    int EarliestTyping(size_t code, int* puzzles = nullptr) const;

private:
    // Set going only by a machine's success, and due within seconds of it.
    bool FiresAtMachineClose(int eventNumber) const;
    int EventNode(int eventNumber) const;
    bool ReachedWithout(int blocked, int target) const;

    const AdventureCfg& _cfg;
    const Deck& _deck;
    StepGraph _graph;
    StepGraph::Nodes _reached;
    std::map<int, int> _fromStart;  // event number: seconds of play when it fires
    // Event number: set going by a machine or a code; false when only by a
    // machine's success, due within kMachineSolutionSeconds of it.
    std::map<int, bool> _byPlayers;
};

// The warnings of the Event codes that can cut the timed story short: with
// the deck's timeline when the adventure folder has a deck that reads, and
// every such code otherwise.
void CheckEventCodes(const AdventureCfg& cfg, const std::filesystem::path& adventureFolder, const SourceFile& file,
                     const MachineCatalog& catalog, Report& report);

}  // namespace kavrin::tools
