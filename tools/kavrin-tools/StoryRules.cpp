/*
 * Warns about time settings and texts in an adventure file that bind without trouble but go wrong
 * in play. The time checks read the bound config, while the text check walks the parsed JSON
 * beside its schema, and both report at JSON pointers. Event codes take two calls: EventCodeRisks
 * compares chains of events to find what a code could displace, and ReportEventCodeRisk words one
 * such risk. Between the two a caller may shorten the list of pending events.
 */
#include "StoryRules.h"

#include <set>

#include "JsonPositions.h"
#include "content/GameTimes.h"

namespace kavrin::tools {

namespace {

std::string Num(long long n) { return std::to_string(n); }

// The events shown one after the other from `first` on, each closing into
// its "nextEvent" (0 and -1 end the chain).
std::vector<const EventCfg*> Chain(AdventureCfg& cfg, int first) {
    // The set of numbers already seen stops a chain that loops: 2 -> 3 -> 2 gives 2, 3 and ends. A
    // "nextEvent" naming no event ends the chain too. Delays play no part here, so events without
    // a time are in the list and the caller filters them.
    std::vector<const EventCfg*> out;
    std::set<int> seen;
    for (int n = first; n > 0 && seen.insert(n).second;) {
        const EventCfg* e = cfg.GetEvent(n);
        if (!e) break;
        out.push_back(e);
        n = e->nextEvent;
    }
    return out;
}

// Where the timed story can be set going, apart from the code itself.
std::vector<int> Starts(AdventureCfg& cfg, const CodeCfg& code) {
    // The result may hold 0, -1 or the same number twice. That does no harm, since Chain gives
    // nothing for a number below 1 and the caller gathers events in a set.
    std::vector<int> starts;
    // The game starts the story at event 1 when that is the first event and has a time.
    if (const EventCfg* first = cfg.GetFirstEvent(); first && first->number == 1 && first->time > 0)
        starts.push_back(1);
    if (cfg.machines)
        for (const MachineCfg& m : *cfg.machines)
            if (m.eventNumber != 0) starts.push_back(m.eventNumber);
    // Another Event code counts from its event's "nextEvent", because its own event is shown at
    // once and never waits. A code showing the same event as this one is left out, as it starts
    // the very same chain.
    if (cfg.codes)
        for (const CodeCfg& other : *cfg.codes)
            if (&other != &code && other.type == CodeType::Event && other.eventNumber != code.eventNumber)
                if (const EventCfg* e = cfg.GetEvent(other.eventNumber)) starts.push_back(e->nextEvent);
    return starts;
}

class Story {
public:
    Story(const AdventureCfg& cfg, const SourceFile& file, Report& report)
        : _cfg(const_cast<AdventureCfg&>(cfg)), _file(file), _report(report) {}

    void Run() {
        Times();
        Reminders();
    }

private:
    void Times() {
        // When "maxTime" is not in the file there is no member to point at, so the error goes to
        // the root.
        if (std::string why = MaxTimeProblem(_cfg.maxTime); !why.empty())
            _file.Error(_report, _file.Has("/maxTime") ? "/maxTime" : "", why);
        if (std::string why = TotalTimeProblem(_cfg.totalTime); !why.empty())
            _file.Error(_report, "/totalTime", why);
    }

    void Reminders() {
        if (_cfg.hiddenObjectMode != HiddenObjectMode::Manual || !_cfg.hiddenObjects) return;
        for (size_t i = 0; i < _cfg.hiddenObjects->size(); ++i) {
            const HiddenObjectCfg& o = (*_cfg.hiddenObjects)[i];
            // A time of 0 asks for nothing, so only a nonzero one gets the warning.
            if (o.time == 0) continue;
            const std::string at = JsonPositions::Child(JsonPositions::Child("/hiddenObjects", static_cast<int>(i)), "time");
            _file.Warning(_report, at,
                          "hidden object " + Num(o.number) + " has a \"time\" of " + Num(o.time) +
                              " s, but in a Manual adventure reminders never show by themselves: the time is never used");
        }
    }

    AdventureCfg& _cfg;
    const SourceFile& _file;
    Report& _report;
};

void Text(const SourceFile& file, const engine::JsonNode& node, const std::string& pointer, Report& report) {
    if (!node.IsScalar()) return;
    const std::string where = "\"" + SourceFile::FieldPath(pointer) + "\"";
    if (node.type() == engine::JsonNode::Type::Null) {
        file.Warning(report, pointer, where + " is null: the app reads it as the text \"null\" and shows that word");
        return;
    }
    const std::string& t = node.Text();
    if (const size_t cut = t.find('\0'); cut != std::string::npos)
        file.Warning(report, pointer, where + " holds \\u0000: the text ends there (the players see \"" +
                                          t.substr(0, cut) + "\")");
}

void Walk(const SourceFile& file, const RecordSchema& schema, const engine::JsonNode& node,
          const std::string& pointer, Report& report) {
    if (!node.IsObject()) return;
    for (int i = 0; i < node.Count(); ++i) {
        // Members the schema doesn't know are passed over here without a word.
        const FieldView* field = schema.Find(node.NameAt(i));
        if (!field) continue;
        const engine::JsonNode& member = *node.At(i);
        const std::string at = JsonPositions::Child(pointer, node.NameAt(i));
        switch (field->shape) {
        case FieldShape::Text: Text(file, member, at, report); break;
        case FieldShape::Dictionary:
            // The type test sits in the loop condition, so a member that is null or of the wrong
            // type gives no rounds. The record case below does the same, and also tests the
            // element schema before following it.
            for (int k = 0; member.IsObject() && k < member.Count(); ++k)
                Text(file, *member.At(k), JsonPositions::Child(at, member.NameAt(k)), report);
            break;
        case FieldShape::RecordArray:
        case FieldShape::RecordList:
            for (int k = 0; member.IsArray() && field->element && k < member.Count(); ++k)
                Walk(file, *field->element, *member.At(k), JsonPositions::Child(at, k), report);
            break;
        // These shapes hold no text to check. They are listed by name, without a default, so that
        // a compiler can point out a shape added later.
        case FieldShape::Value:
        case FieldShape::Array:
        case FieldShape::List: break;
        }
    }
}

}  // namespace


// Scheduling an event replaces the one waiting. An Event code's event
// schedules its "nextEvent" when it is closed, so the code typed while
// another part of the story waits for its time loses that part.
std::vector<EventCodeRisk> EventCodeRisks(const AdventureCfg& constCfg) {
    AdventureCfg& cfg = const_cast<AdventureCfg&>(constCfg);
    std::vector<EventCodeRisk> risks;
    if (!cfg.codes) return risks;
    for (size_t i = 0; i < cfg.codes->size(); ++i) {
        const CodeCfg& c = (*cfg.codes)[i];
        // A code whose event doesn't exist is skipped. ReportEventCodeRisk relies on this when it
        // looks the event up again.
        if (c.type != CodeType::Event || !cfg.GetEvent(c.eventNumber)) continue;
        // Events of the code's own chain are not at risk, as the code itself leads to them. Say
        // the code shows event 10, which closes into 11, and the start's chain is 1 -> 2 -> 11,
        // all timed: own is {10, 11}, so pending is {1, 2}.
        std::set<int> own;
        for (const EventCfg* e : Chain(cfg, c.eventNumber)) own.insert(e->number);
        std::set<int> pending;
        for (int start : Starts(cfg, c))
            for (const EventCfg* e : Chain(cfg, start))
                if (e->time > 0 && !own.count(e->number)) pending.insert(e->number);
        // The set gives the numbers in ascending order and each once, even when several starts
        // lead to the same event.
        if (!pending.empty()) risks.push_back({i, {pending.begin(), pending.end()}});
    }
    return risks;
}

void ReportEventCodeRisk(const AdventureCfg& constCfg, const EventCodeRisk& risk, const SourceFile& file, Report& report,
                         const std::string& order) {
    AdventureCfg& cfg = const_cast<AdventureCfg&>(constCfg);
    const CodeCfg& c = (*cfg.codes)[risk.code];
    std::string list;
    for (int n : risk.pending) list += (list.empty() ? "" : ", ") + Num(n);
    // Used without a null test: the risk must come from EventCodeRisks on this same config, which
    // keeps only codes whose event exists.
    const EventCfg* shown = cfg.GetEvent(c.eventNumber);
    // A "nextEvent" of 0 or -1, or one naming no event, reads as "nothing" in the message.
    const std::string next =
        shown->nextEvent > 0 && cfg.GetEvent(shown->nextEvent) ? "event " + Num(shown->nextEvent) : std::string("nothing");
    const std::string entry = JsonPositions::Child("/codes", static_cast<int>(risk.code));
    const std::string at = JsonPositions::Child(entry, "type");
    // Points at the code's "type" when the file has it, otherwise at the whole entry.
    file.Warning(report, file.Has(at) ? at : entry,
                 "Event code " + Num(c.number) + " shows event " + Num(c.eventNumber) + ", whose closing schedules " + next +
                     " in place of the timed event waiting then (" + (risk.pending.size() == 1 ? "event " : "events ") +
                     list + "): typed while one waits, the rest of the timed story never comes" +
                     (order.empty() ? "" : " (" + order + ")"));
}

void CheckStoryRules(const AdventureCfg& cfg, const SourceFile& file, Report& report) { Story(cfg, file, report).Run(); }

void CheckTexts(const SourceFile& file, const RecordSchema& schema, Report& report) {
    if (file.root()) Walk(file, schema, *file.root(), "", report);
}

}  // namespace kavrin::tools
