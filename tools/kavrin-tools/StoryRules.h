#pragma once
// What an adventure file gets wrong about time and text in ways the binder
// accepts: a countdown or time budget the game refuses, an Event code that
// would cut the timed story short, a reminder time a Manual adventure never
// uses, and texts that are null or hold a \u0000.
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "RecordSchema.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

void CheckStoryRules(const AdventureCfg& cfg, const SourceFile& file, Report& report);

// An Event code whose event, once closed, schedules something in place of
// the timed events that can be waiting (by number) from another part of the
// story. Whether one can really be waiting when the code is typed is for
// the story's timeline to say (CheckEventCodes).
struct EventCodeRisk {
    size_t code = 0;           // entry of cfg.codes
    std::vector<int> pending;  // event numbers
};
std::vector<EventCodeRisk> EventCodeRisks(const AdventureCfg& cfg);
// The warning of one risk; `order` says when the code and the events come.
void ReportEventCodeRisk(const AdventureCfg& cfg, const EventCodeRisk& risk, const SourceFile& file, Report& report,
                         const std::string& order = {});

// Every text member of a bound file (walked along `schema`): null gives the
// word "null", a \u0000 cuts the text there.
void CheckTexts(const SourceFile& file, const RecordSchema& schema, Report& report);

}  // namespace kavrin::tools
