#pragma once
// What the game tells a second screen on the table (a TV or a laptop that
// shows the countdown and the last card to everyone), and how the game
// screen's settings switch that screen on and off. The game only knows this
// interface; the desktop program installs the real host, the browser build
// none (then every call below reaches nothing).
#include <cstdint>
#include <string>
#include <vector>

namespace kavrin {

// The countdown as the players see it.
struct TableClock {
    double remaining = 0;      // seconds left at the moment of the call (below zero in overtime)
    bool running = false;      // counting (played, not paused, not ended)
    double rate = 1;           // seconds counted per second (the time debugger's speed)
    bool hidden = false;       // the players hid the countdown
    double alertSeconds = 0;   // the penalty colour lasts this much longer
    // No time limit: the clock shows the time used, sent as `remaining` below
    // zero so that it grows as it runs (and is no overtime).
    bool countsUp = false;
};

// The result card on screen: what the players read on it.
struct TableCard {
    std::string number;                 // "0342"; empty for a machine's or an event's card
    std::string text;
    std::vector<std::string> take;      // cards to take, as labelled
    std::vector<std::string> discard;   // cards to discard, as labelled
    bool wrong = false;                 // a wrong code or a penalty
};

// A hint the players chose to put on the table.
struct TableHint {
    std::string title;                  // "Hint for card 12"
    std::string text;
    std::string code;                   // an answer's code, when it has one
    std::vector<std::string> take;      // an answer's cards
};

// Where the host stands, for the settings panel.
struct TableStatus {
    bool running = false;
    std::string address;       // "http://192.168.1.20:8390/"
    std::string code;          // the join code
    std::string qrText;        // what the QR code holds (the address with the code)
    int qrSize = 0;            // the QR code's modules a side
    std::vector<uint8_t> qrModules;  // qrSize * qrSize, row by row from the top; 1 is dark
    int viewers = 0;           // screens joined now
    bool everReached = false;  // some screen reached the host since it started
    double upSeconds = 0;      // since it started
    std::string problem;       // why it could not start, in the players' words
    int generation = 0;        // bumped whenever address or code change
};

class TableFeed {
public:
    virtual ~TableFeed();

    // ---- the game ----
    virtual void GameOpened(const std::string& title) = 0;
    virtual void GameClosed() = 0;
    virtual void Clock(const TableClock& clock) = 0;
    virtual void Card(const TableCard& card) = 0;
    virtual void Hint(const TableHint* hint) = 0;  // null: off the table
    virtual void TimeOver() = 0;
    virtual void Victory(int stars, const std::string& playingTime) = 0;

    // ---- the settings switch ----
    virtual bool Start() = 0;  // false with the reason in Status().problem
    virtual void Stop() = 0;
    virtual void NewCode() = 0;
    virtual TableStatus Status() const = 0;
    // Started from the command line: it outlives the game screen.
    virtual bool pinned() const = 0;

    // The installed host, or null (the browser build, tests without one).
    static TableFeed* Installed();
    static void Install(TableFeed* feed);
};

}  // namespace kavrin
