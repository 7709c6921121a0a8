#pragma once
// A play script: one command a line, run against the real game screen.
//
//   # comment                       blank lines and comments are skipped
//   locale English                  before the game starts: its language
//   play | pause                    the play and pause buttons
//   wait 12.5                       seconds on the virtual clock
//   code 0012                       the code button, the digits, OK
//   hint 15 | machine 3             the same with the hint / machine button
//   press NAME                      a visible button by object name or path end
//   answer yes|no|left|right        the shown question dialog
//   expect countdown 29:58          the countdown text
//   expect text Take these cards    a visible text contains this
//   expect panel HintScreen         an object of that name is visible
//   expect sound chime              started since the last action (a wait
//                                   does not end that window)
//   expect music bruvane_theme      the music playing now
//   expect counter hints 2          hints, penalties, codePenalties,
//                                   machineErrors, pauses
//   expect end [7777]               an End code has been shown
//   expect not text Something       any expectation, negated
#include <optional>
#include <string>
#include <vector>

namespace kavrin::tools {

struct PlayStep {
    int line = 0;
    std::string verb;     // "play", "code", "expect", ...
    std::string what;     // expect: "countdown", "text", ...
    std::string argument; // the rest of the line (trimmed)
    bool negated = false; // expect not ...
    std::string source;   // the line as written, for the report
};

struct PlayScript {
    std::vector<PlayStep> steps;
    // "path:line: error: message" for the first line that is no command.
    std::optional<std::string> error;
};

PlayScript ParsePlayScript(const std::string& text, const std::string& path);

}  // namespace kavrin::tools
