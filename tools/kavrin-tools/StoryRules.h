#pragma once
// What an adventure file gets wrong about time and text in ways the binder
// accepts: a countdown or time budget the game refuses, an Event code that
// would cut the timed story short, a reminder time a Manual adventure never
// uses, and texts that are null or hold a \u0000.
#include "Diagnostics.h"
#include "RecordSchema.h"
#include "SourceFile.h"
#include "content/AdventureCfg.h"

namespace kavrin::tools {

void CheckStoryRules(const AdventureCfg& cfg, const SourceFile& file, Report& report);

// Every text member of a bound file (walked along `schema`): null gives the
// word "null", a \u0000 cuts the text there.
void CheckTexts(const SourceFile& file, const RecordSchema& schema, Report& report);

}  // namespace kavrin::tools
