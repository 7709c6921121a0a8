/*
 * Describes the adventure records to the code that binds them to a content file, and answers the
 * game's questions about a loaded adventure. Each record type hands out one table of its fields,
 * and each enumeration one table of its names and numbers. Text is fetched in two steps: a record
 * builds a key from its number and, for some types, its state, then the key goes through Lookup to
 * the message source. The finders at the end scan the arrays on each call and return pointers into
 * them, so used, opened or validated marks set through a result stay in the adventure.
 */
#include "AdventureCfg.h"

#include "Binder.h"
#include "MessageSource.h"

namespace kavrin {

// ---- field tables ---------------------------------------------------------

const RecordInfo& CodeCfg::Fields() {
    using Self = CodeCfg;
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. The tables below work the same way. A member added to the struct needs its line here
    // too: the underscore members are game state and go in as ignored.
    static const RecordInfo info{"CodeCfg", {
        KAVRIN_FIELD(number),
        KAVRIN_FIELD(locale),
        KAVRIN_FIELD(type),
        KAVRIN_FIELD(extraNumber),
        KAVRIN_FIELD(objectNumber),
        KAVRIN_FIELD(eventNumber),
        KAVRIN_FIELD(soundName),
        KAVRIN_FIELD(caption),
        KAVRIN_FIELD(musicName),
        KAVRIN_FIELD(cardsToTake),
        KAVRIN_FIELD(cardsToDiscard),
        KAVRIN_FIELD(message),
        KAVRIN_IGNORED(_messageIDOverride),
        KAVRIN_IGNORED(_used),
        KAVRIN_IGNORED(_validated),
    }};
    return info;
}

const RecordInfo& ActCfg::Fields() {
    using Self = ActCfg;
    static const RecordInfo info{"ActCfg", {
        KAVRIN_FIELD(title),
        KAVRIN_FIELD(code),
        KAVRIN_FIELD(machine),
    }};
    return info;
}

const RecordInfo& HintCfg::Fields() {
    using Self = HintCfg;
    static const RecordInfo info{"HintCfg", {
        KAVRIN_FIELD(number),
        KAVRIN_FIELD(hasMoreHint),
        KAVRIN_FIELD(hasSolution),
        KAVRIN_FIELD(objectNumber),
        KAVRIN_FIELD(message),
        KAVRIN_IGNORED(_used),
    }};
    return info;
}

const RecordInfo& AnswerCfg::Fields() {
    using Self = AnswerCfg;
    static const RecordInfo info{"AnswerCfg", {
        KAVRIN_FIELD(hintNumber),
        KAVRIN_FIELD(message),
        KAVRIN_FIELD(cards),
        KAVRIN_FIELD(code),
    }};
    return info;
}

const RecordInfo& HiddenObjectCfg::Fields() {
    using Self = HiddenObjectCfg;
    static const RecordInfo info{"HiddenObjectCfg", {
        KAVRIN_FIELD(number),
        KAVRIN_FIELD(hintName),
        KAVRIN_FIELD(time),
        KAVRIN_FIELD(nextObject),
        KAVRIN_FIELD(message),
        KAVRIN_IGNORED(_used),
    }};
    return info;
}

const RecordInfo& MachineCfg::Fields() {
    using Self = MachineCfg;
    // Both marks belong to a game in progress, so they are listed as ignored, while solutions
    // stays the raw comma-separated text.
    static const RecordInfo info{"MachineCfg", {
        KAVRIN_FIELD(number),
        KAVRIN_FIELD(name),
        KAVRIN_FIELD(objectNumber),
        KAVRIN_FIELD(eventNumber),
        KAVRIN_FIELD(solutions),
        KAVRIN_FIELD(cardsToTake),
        KAVRIN_FIELD(cardsToDiscard),
        KAVRIN_FIELD(message),
        KAVRIN_IGNORED(_opened),
        KAVRIN_IGNORED(_succeeded),
    }};
    return info;
}

const RecordInfo& EventCfg::Fields() {
    using Self = EventCfg;
    static const RecordInfo info{"EventCfg", {
        KAVRIN_FIELD(number),
        KAVRIN_FIELD(type),
        KAVRIN_FIELD(extraNumber),
        KAVRIN_FIELD(time),
        KAVRIN_FIELD(nextEvent),
        KAVRIN_FIELD(soundName),
        KAVRIN_FIELD(caption),
        KAVRIN_FIELD(musicName),
        KAVRIN_FIELD(musicType),
        KAVRIN_FIELD(resourceName),
        KAVRIN_FIELD(message),
        KAVRIN_FIELD(cardsToTake),
        KAVRIN_FIELD(cardsToDiscard),
        KAVRIN_IGNORED(_used),
    }};
    return info;
}

const RecordInfo& AdventureCfg::Fields() {
    using Self = AdventureCfg;
    // No ignored entries here: the game state sits in the records inside the arrays, and those
    // have tables of their own.
    static const RecordInfo info{"AdventureCfg", {
        KAVRIN_FIELD(hideIfNotLocalized),
        KAVRIN_FIELD(ID),
        KAVRIN_FIELD(number),
        KAVRIN_FIELD(displayName),
        KAVRIN_FIELD(difficulty),
        KAVRIN_FIELD(useMachine),
        KAVRIN_FIELD(useCode),
        KAVRIN_FIELD(hiddenObjectMode),
        KAVRIN_FIELD(skinName),
        KAVRIN_FIELD(fontName),
        KAVRIN_FIELD(timerFontName),
        KAVRIN_FIELD(musicFilename),
        KAVRIN_FIELD(maxTime),
        KAVRIN_FIELD(totalTime),
        KAVRIN_FIELD(penaltyTime),
        KAVRIN_FIELD(wrongCodePenaltyTime),
        KAVRIN_FIELD(scoreOvertime),
        KAVRIN_FIELD(scoreHints),
        KAVRIN_FIELD(codes),
        KAVRIN_FIELD(hiddenObjects),
        KAVRIN_FIELD(hints),
        KAVRIN_FIELD(answers),
        KAVRIN_FIELD(machines),
        KAVRIN_FIELD(events),
        KAVRIN_FIELD(languages),
        KAVRIN_FIELD(acts),
    }};
    return info;
}

// ---- enumerations ---------------------------------------------------------

const EnumInfo& DescribeEnum(CodeType) {
    // Resource and Plan both stand for 12, so once read the two cannot be told apart. Names and
    // numbers repeat the enum in the header by hand and must change together with it.
    static const EnumInfo info{"CodeType", {
        {"Error", 0}, {"Code", 1}, {"Sound", 2}, {"Flag", 3}, {"NFlag", 4}, {"Reset", 5}, {"Extra", 6},
        {"Dial", 7}, {"Penal", 8}, {"Early", 9}, {"End", 10}, {"Event", 11}, {"Resource", 12}, {"Plan", 12},
    }};
    return info;
}

const EnumInfo& DescribeEnum(TimerMode) {
    static const EnumInfo info{"TimerMode", {{"Normal", 0}, {"Hidden", 1}, {"ForceEnd", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(MusicType) {
    static const EnumInfo info{"MusicType", {{"Loop", 0}, {"Temporary", 1}, {"Final", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(HiddenObjectMode) {
    static const EnumInfo info{"HiddenObjectMode", {{"Manual", 0}, {"Auto", 1}, {"UserDefined", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(AnswerType) {
    static const EnumInfo info{"AnswerType", {{"Card", 0}, {"Code", 1}, {"Text", 2}}};
    return info;
}

const EnumInfo& DescribeEnum(EventCfg::EventType) {
    static const EnumInfo info{"EventType", {{"Normal", 0}, {"Sound", 1}, {"Resource", 2}, {"End", 3}}};
    return info;
}

// ---- message keys ---------------------------------------------------------

namespace {

// Key formats carry their number as "{0}".
std::string Key(const char* prefix, int number, const char* suffix = "") {
    // The number is written in plain decimal without padding: Key("code_", 42, "_dial") gives
    // "code_42_dial", and 7 gives "code_7", not "code_0007".
    return std::string(prefix) + std::to_string(number) + suffix;
}

std::optional<std::string> Lookup(const std::string& key) { return LookUpMessage(key); }

}  // namespace

std::string CodeCfg::GetMessageID() const {
    // Tests whether an override is set, not whether it has text, and comes first so that it wins
    // over the type. The message field plays no part in the key, unlike for machines and events.
    if (_messageIDOverride) return *_messageIDOverride;
    if (type == CodeType::Dial) return Key("code_", number, "_dial");
    if (type == CodeType::Early) return Key("code_", number, "_early");
    return Key("code_", number);
}
std::optional<std::string> CodeCfg::GetMessage() const { return Lookup(GetMessageID()); }

// Two entries for card 12 get separate texts this way: the one with hasMoreHint uses
// "hint_12_first", the other "hint_12".
std::string HintCfg::GetMessageID() const { return hasMoreHint ? Key("hint_", number, "_first") : Key("hint_", number); }
std::optional<std::string> HintCfg::GetMessage() const { return Lookup(GetMessageID()); }

// The key builders are static and take the number, so a key can be made without a record at hand.
std::string AnswerCfg::MessageID(int hintNumber) { return Key("answer_hint_", hintNumber); }
std::string AnswerCfg::CodeID(int hintNumber) { return Key("answer_hint_", hintNumber, "_code"); }
std::optional<std::string> AnswerCfg::GetMessage() const { return Lookup(MessageID(hintNumber)); }
std::optional<std::string> AnswerCfg::GetCode() const { return Lookup(CodeID(hintNumber)); }

std::string HiddenObjectCfg::MessageID(int number) { return Key("hiddenObject_", number); }
std::optional<std::string> HiddenObjectCfg::GetMessage() const { return Lookup(MessageID(number)); }

std::string MachineCfg::GetMessageID() const { return message.empty() ? std::string() : Key("machine_", number); }
// Without a message the empty key is still looked up, so the message source decides the result;
// EventCfg answers that case by itself.
std::optional<std::string> MachineCfg::GetMessage() const { return Lookup(GetMessageID()); }

std::optional<std::string> EventCfg::GetMessageID() const {
    if (message.empty()) return std::nullopt;
    return Key("event_", number);
}
std::optional<std::string> EventCfg::GetMessage() const {
    auto key = GetMessageID();
    // An event without a message gives an empty text, not nullopt, so a caller can tell "nothing
    // to say" from a key the lookup did not find.
    if (!key || key->empty()) return std::string();
    return Lookup(*key);
}

// ---- lookups --------------------------------------------------------------

namespace {

template <class T, class Match>
T* First(Array<T>& entries, Match match) {
    // An array may be absent altogether, which counts as no match.
    if (!entries) return nullptr;
    // Taken by reference: a copy would make the returned address dangle and lose the marks set
    // through it.
    for (T& e : *entries)
        if (match(e)) return &e;
    return nullptr;
}

template <class T, class Match>
T* Last(Array<T>& entries, Match match) {
    if (!entries) return nullptr;
    // Walks from the back, so the first match met is the last in file order; &*it turns the
    // reverse iterator into a plain pointer.
    for (auto it = entries->rbegin(); it != entries->rend(); ++it)
        if (match(*it)) return &*it;
    return nullptr;
}

}  // namespace

CodeCfg* AdventureCfg::GetCode(int n, bool secondCode) {
    auto match = [n](const CodeCfg& c) { return c.number == n; };
    // With entries 42 (Dial) and 42 (Code), GetCode(42) gives the Dial and GetCode(42, true) the
    // Code. With a single entry both calls give the same record, marks included, and of three or
    // more the middle ones are never returned.
    return secondCode ? Last(codes, match) : First(codes, match);
}

HintCfg* AdventureCfg::GetHint(int n, bool secondHint) {
    auto match = [n](const HintCfg& h) { return h.number == n; };
    return secondHint ? Last(hints, match) : First(hints, match);
}

HiddenObjectCfg* AdventureCfg::GetHiddenObject(int n) {
    return First(hiddenObjects, [n](const HiddenObjectCfg& h) { return h.number == n; });
}

HiddenObjectCfg* AdventureCfg::GetHiddenObject(const std::string& name) {
    // Capturing the name by reference is fine because the search ends before this call returns.
    return First(hiddenObjects, [&name](const HiddenObjectCfg& h) { return h.hintName == name; });
}

AnswerCfg* AdventureCfg::GetAnswerForHint(int n) {
    return First(answers, [n](const AnswerCfg& a) { return a.hintNumber == n; });
}

MachineCfg* AdventureCfg::GetMachine(int n) {
    return First(machines, [n](const MachineCfg& m) { return m.number == n; });
}

EventCfg* AdventureCfg::GetEvent(int n) {
    return First(events, [n](const EventCfg& e) { return e.number == n; });
}

EventCfg* AdventureCfg::GetFirstEvent() {
    if (!events) return nullptr;
    EventCfg* best = nullptr;
    for (EventCfg& e : *events)
        if (!best || e.number < best->number) best = &e;
    return best;
}

}  // namespace kavrin
