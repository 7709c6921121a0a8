#pragma once
// The message keys the game looks up for one adventure: "title", and the
// key of every code, hint, answer, hidden object, machine with a message and
// event with a message, taken from the records' own key operations so that
// the tools ask for exactly what the game will ask for.
#include <string>
#include <vector>

#include "content/AdventureCfg.h"

namespace kavrin::tools {

struct MessageKey {
    std::string key;
    std::string owner;    // "code 12", "hint 15", ... for the report
    std::string pointer;  // the entry in the adventure file
};

std::vector<MessageKey> KeysLookedUp(const AdventureCfg& cfg);

// The interface texts the app looks up in the global table (alerts, the
// screens' words, tooltips, questions): a missing one leaves an alert, a
// button or a question blank, or in its built-in English.
const std::vector<std::string>& GlobalInterfaceKeys();

// The questions of the Dial dialog: every Dial code opens the same
// three-question dialog, which reads "bruvane_dialog_{n}_question", "_left"
// and "_right" for n = 1 to 3.
inline constexpr int kDialQuestions = 3;

// Keys whose text is not shown but names a sound to play: Sound codes and
// Sound events with a message.
std::vector<MessageKey> SoundNameKeys(const AdventureCfg& cfg);

}  // namespace kavrin::tools
