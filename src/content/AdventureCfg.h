#pragma once
// One adventure as its content file describes it: timing and scoring rules,
// the codes the players can type, hints, answers, hidden-object reminders,
// machines and timed events. No player-visible text lives here: every entry
// names its text by a message key looked up in the string tables, so one file
// serves every language. The few "_" fields are in-memory game state, never
// read from (or written to) the file.
// GetMessage() looks the record's key up in the current locale's table.
#include <optional>
#include <string>

#include "ContentTypes.h"
#include "Record.h"

namespace kavrin {

enum class CodeType : int {
    Error = 0, Code = 1, Sound = 2, Flag = 3, NFlag = 4, Reset = 5, Extra = 6, Dial = 7,
    Penal = 8, Early = 9, End = 10, Event = 11, Resource = 12,
    Plan = 12,  // a second name for the same cards
};
enum class TimerMode : int { Normal = 0, Hidden = 1, ForceEnd = 2 };  // countdown display state
enum class MusicType : int { Loop = 0, Temporary = 1, Final = 2 };
enum class HiddenObjectMode : int { Manual = 0, Auto = 1, UserDefined = 2 };
enum class AnswerType : int { Card = 0, Code = 1, Text = 2 };

const EnumInfo& DescribeEnum(CodeType);
const EnumInfo& DescribeEnum(TimerMode);
const EnumInfo& DescribeEnum(MusicType);
const EnumInfo& DescribeEnum(HiddenObjectMode);
const EnumInfo& DescribeEnum(AnswerType);

// One code that can be typed. Several entries may share a number: the first
// is the normal one, the last the second version (after a Dial was answered).
struct CodeCfg {
    int number = 0;  // above 9999: a variant shown as its first four digits
    std::string locale;
    CodeType type = CodeType::Code;
    int extraNumber = 0;
    int objectNumber = 0;
    int eventNumber = 0;
    std::string soundName;
    // The string-table key of the words shown while its sound plays (the
    // sound of a Sound code or its soundName); empty: none.
    std::string caption;
    std::string musicName;
    std::string cardsToTake;
    std::string cardsToDiscard;
    std::string message;

    // "code_{0}_dial", "code_{0}_early" or "code_{0}" with the number, unless
    // an override key is set (even an empty one).
    std::string GetMessageID() const;
    std::optional<std::string> GetMessage() const;

    bool Used() const { return _used; }
    void SetUsed(bool v) { _used = v; }
    bool Validated() const { return _validated; }
    void SetValidated(bool v) { _validated = v; }
    const std::optional<std::string>& MessageIDOverride() const { return _messageIDOverride; }
    void SetMessageIDOverride(std::optional<std::string> key) { _messageIDOverride = std::move(key); }

    static const RecordInfo& Fields();

private:
    std::optional<std::string> _messageIDOverride;
    bool _used = false;
    bool _validated = false;
};

// One hint level for a card; a card with two levels has two entries, the
// first with hasMoreHint set.
struct HintCfg {
    int number = 0;
    bool hasMoreHint = false;
    bool hasSolution = false;
    int objectNumber = 0;
    std::string message;

    std::string GetMessageID() const;  // "hint_{0}_first" or "hint_{0}"
    std::optional<std::string> GetMessage() const;
    bool Used() const { return _used; }
    void SetUsed(bool v) { _used = v; }

    static const RecordInfo& Fields();

private:
    bool _used = false;
};

struct AnswerCfg {
    int hintNumber = 0;
    std::string message;
    std::string cards;
    std::string code;

    static std::string MessageID(int hintNumber);  // "answer_hint_{0}"
    static std::string CodeID(int hintNumber);     // "answer_hint_{0}_code"
    std::optional<std::string> GetMessage() const;
    std::optional<std::string> GetCode() const;

    static const RecordInfo& Fields();
};

struct HiddenObjectCfg {
    int number = 0;
    std::string hintName;  // shown in the list of asked hints; starts with "o"
    int time = 0;          // seconds after arming; 0: never by itself
    bool nextObject = false;
    std::string message;

    static std::string MessageID(int number);  // "hiddenObject_{0}"
    std::optional<std::string> GetMessage() const;
    bool Used() const { return _used; }
    void SetUsed(bool v) { _used = v; }

    static const RecordInfo& Fields();

private:
    bool _used = false;
};

struct MachineCfg {
    int number = 0;
    std::string name;  // template under "Machines/"; empty: "Machine_{ID}_{number}"
    int objectNumber = 0;
    int eventNumber = 0;
    std::string solutions;  // comma-separated
    std::string cardsToTake;
    std::string cardsToDiscard;
    std::string message;

    std::string GetMessageID() const;  // "" when message is empty, else "machine_{0}"
    std::optional<std::string> GetMessage() const;
    bool Opened() const { return _opened; }
    void SetOpened(bool v) { _opened = v; }
    bool Succeeded() const { return _succeeded; }
    void SetSucceeded(bool v) { _succeeded = v; }

    static const RecordInfo& Fields();

private:
    bool _opened = false;
    bool _succeeded = false;
};

struct EventCfg {
    enum class EventType : int { Normal = 0, Sound = 1, Resource = 2, End = 3 };

    int number = 0;
    EventType type = EventType::Normal;
    int extraNumber = 0;  // End events: minutes of the final countdown
    int time = 0;         // seconds after scheduling; 0: never by itself
    int nextEvent = 0;
    std::string soundName;
    std::string caption;  // as a code's: the words of its sound
    std::string musicName;
    MusicType musicType = MusicType::Loop;
    std::string resourceName;  // under "Events/"; empty: "Event_{ID}_{number}"
    std::string message;
    std::string cardsToTake;
    std::string cardsToDiscard;

    // Nothing when message is empty, else "event_{0}".
    std::optional<std::string> GetMessageID() const;
    // The empty text, without any lookup, when there is no key.
    std::optional<std::string> GetMessage() const;
    bool Used() const { return _used; }
    void SetUsed(bool v) { _used = v; }

    static const RecordInfo& Fields();

private:
    bool _used = false;
};

const EnumInfo& DescribeEnum(EventCfg::EventType);

// An act of the story, for the group's timeline: it begins when its code is
// first typed or its machine first solved (neither: at the start).
struct ActCfg {
    std::string title;  // a key of the adventure's string tables
    int code = 0;
    int machine = 0;

    static const RecordInfo& Fields();
};

struct AdventureCfg {
    bool hideIfNotLocalized = false;
    std::string ID;
    int number = -1;
    std::string displayName;
    int difficulty = 1;
    bool useMachine = true;
    bool useCode = true;
    HiddenObjectMode hiddenObjectMode = HiddenObjectMode::Manual;
    std::string skinName = "Ry";
    std::string fontName;
    std::string timerFontName;
    std::string musicFilename;
    float maxTime = 60;     // seconds
    float totalTime = 0;    // seconds, the score's budget
    int penaltyTime = 1;    // minutes
    int wrongCodePenaltyTime = 1;  // minutes
    bool scoreOvertime = true;
    Array<int> scoreHints;
    Array<CodeCfg> codes;
    Array<HiddenObjectCfg> hiddenObjects;
    Array<HintCfg> hints;
    Array<AnswerCfg> answers;
    Array<MachineCfg> machines;
    Array<EventCfg> events;
    Array<std::string> languages;
    Array<ActCfg> acts;  // in story order; none: the timeline names no acts

    // Lookups give the record in place (the game sets its state bits) or
    // null; they never create records.
    CodeCfg* GetCode(int number, bool secondCode = false);  // first entry, or last when secondCode
    HintCfg* GetHint(int number, bool secondHint = false);
    HiddenObjectCfg* GetHiddenObject(int number);
    HiddenObjectCfg* GetHiddenObject(const std::string& hintName);  // exact, case-sensitive
    AnswerCfg* GetAnswerForHint(int hintNumber);
    MachineCfg* GetMachine(int number);
    EventCfg* GetEvent(int number);
    EventCfg* GetFirstEvent();  // lowest number; the earliest of equals

    static const RecordInfo& Fields();
};

}  // namespace kavrin
