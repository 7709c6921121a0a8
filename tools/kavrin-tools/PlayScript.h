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
//   hold NAME 1.5                   a key (LeftArrow, Space, ...) or a control
//                                   held down for that long
//   drag [NAME] 0.1,0.5 0.9,0.5 [1] the pointer pressed at the first point,
//                                   moved through the others, let go; points
//                                   are parts of the control's rectangle (or
//                                   of the screen) from its top left corner
//   answer yes|no|left|right        the shown question dialog
//   screenshot FILE.png             the screen as a picture
//   show                            the screen's texts and controls, printed
//   expect countdown 29:58          the countdown text (or 29:57..29:58)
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

struct PlayPoint {
    float x = 0, y = 0;  // parts of a rectangle from its top left corner
};

struct PlayStep {
    int line = 0;
    std::string verb;     // "play", "code", "expect", ...
    std::string what;     // expect: "countdown", "text", ...
    std::string argument; // the rest of the line (trimmed); hold and drag: the name
    bool negated = false; // expect not ...
    std::string source;   // the line as written, for the report
    double seconds = 0;   // wait, hold, drag
    std::vector<PlayPoint> points;  // drag
};

struct PlayScript {
    std::vector<PlayStep> steps;
    // "path:line: error: message", one for every line that is no command.
    std::vector<std::string> errors;
};

PlayScript ParsePlayScript(const std::string& text, const std::string& path);

// A countdown text "MM:SS" in seconds; nothing when it is none.
std::optional<int> CountdownSeconds(const std::string& text);

// The seconds a drag takes when its line gives none.
inline constexpr double kDefaultDragSeconds = 0.5;

}  // namespace kavrin::tools
