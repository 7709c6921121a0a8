#pragma once
// `kavrin --watch`: the author's edit cycle. While a game screen is open, the
// adventure's own files (its configuration, its string tables, its data-form
// machines) are looked at twice a second; when one changes and reads, the
// game screen is built again from them. The game in progress goes on where
// it was when it fits the changed adventure (through the same save the app
// resumes from after a kill), and starts again when it does not; a file that
// does not read changes nothing. Each time the players are told which, on
// the screen.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kavrin {

class Adventure;

class ContentWatcher : public engine::Behaviour {
public:
    engine::Ref<Adventure> adventure;
    float interval = 0.5f;  // real seconds between two looks

    // What became of the last change, to tell on the screen once the new
    // game screen is up.
    enum class Outcome { None, Reloaded, Kept, Restarted, Unreadable };

    void Start() override;

    // What the next game screen is to tell (set before it is built; a test
    // reads it).
    static Outcome pendingOutcome;
    static std::string pendingDetail;

    // Each regular file under the adventure's folder that the app reads
    // (JSON files; the printed deck is left out) with its time and size.
    using Snapshot = std::map<std::string, std::pair<int64_t, uintmax_t>>;
    static Snapshot Look(const std::string& adventureFolder);

private:
    engine::Sequence coWatch();
    void Changed();
    void Tell();

    Snapshot _seen;
};

}  // namespace kavrin
