/*
 * Gives each time mode its factor, stored name and text keys, and keeps a table's choice per
 * adventure in the preferences. The mode is saved as the text from Name and read back by Parse, so
 * changing a name there loses the choices already saved under it. The cues sit under a second key
 * that Store overwrites, so StoreCues has to come after Store to last.
 */
#include "game/TimeMode.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Prefs.h"
#include "game/GameText.h"

namespace kavrin::time_mode {

namespace {

std::string ModeKey(const std::string& id) { return "time_mode_" + id; }
std::string CuesKey(const std::string& id) { return "time_cues_" + id; }

const char* Lower(TimeMode m) {
    switch (m) {
        case TimeMode::Relaxed: return "relaxed";
        case TimeMode::Family: return "family";
        case TimeMode::Untimed: return "untimed";
        case TimeMode::Standard: break;
    }
    return "standard";
}

}  // namespace

double Scale(TimeMode mode) {
    switch (mode) {
        case TimeMode::Relaxed: return 1.5;
        case TimeMode::Family: return 2.0;
        case TimeMode::Standard:
        case TimeMode::Untimed: break;
    }
    return 1.0;
}

const char* Name(TimeMode mode) {
    switch (mode) {
        case TimeMode::Relaxed: return "Relaxed";
        case TimeMode::Family: return "Family";
        case TimeMode::Untimed: return "Untimed";
        case TimeMode::Standard: break;
    }
    return "Standard";
}

std::optional<TimeMode> Parse(const std::string& name) {
    // The match is exact, capitals included: "Relaxed" is found, "relaxed" is not.
    for (TimeMode m : kAll)
        if (name == Name(m)) return m;
    return std::nullopt;
}

std::string NameKey(TimeMode mode) { return std::string("ui_mode_") + Lower(mode); }
std::string DescriptionKey(TimeMode mode) { return std::string("ui_mode_") + Lower(mode) + "_about"; }

std::string ShownName(TimeMode mode) {
    std::string t = Tr(NameKey(mode));
    return t.empty() ? Name(mode) : t;
}

std::string ModeLine(TimeMode mode) {
    std::string line = Tr("ui_mode_line");
    if (line.empty()) line = "Time: {0}";
    return Format(line, {ShownName(mode)});
}

bool CuesByDefault(TimeMode mode) { return mode == TimeMode::Relaxed || mode == TimeMode::Family; }
bool CuesOffered(TimeMode mode) { return mode != TimeMode::Untimed; }

TimeMode Stored(const std::string& adventureId) {
    // A missing or unknown name falls back to Standard.
    return Parse(engine::Prefs::GetString(ModeKey(adventureId))).value_or(TimeMode::Standard);
}

void Store(const std::string& adventureId, TimeMode mode) {
    engine::Prefs::SetString(ModeKey(adventureId), Name(mode));
    engine::Prefs::SetInt(CuesKey(adventureId), CuesByDefault(mode) ? 1 : 0);
}

bool StoredCues(const std::string& adventureId) {
    // -1 stands for never stored, as only 0 and 1 are written; the mode's default then decides.
    const int stored = engine::Prefs::GetInt(CuesKey(adventureId), -1);
    if (stored < 0) return CuesByDefault(Stored(adventureId));
    // A stored 1 still reads as off when the mode is Untimed.
    return stored == 1 && CuesOffered(Stored(adventureId));
}

void StoreCues(const std::string& adventureId, bool on) { engine::Prefs::SetInt(CuesKey(adventureId), on ? 1 : 0); }

std::string MinutesNumber(double minutes) {
    // Rounds to tenths first, so that 3.97 becomes 4.0 and prints as "4", while 4.46 becomes 4.5
    // and keeps its decimal.
    const double tenths = std::round(minutes * 10) / 10;
    char buf[32];
    if (std::fabs(tenths - std::round(tenths)) < 1e-9) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::llround(tenths)));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.1f", tenths);
    std::string s = buf;
    // The tables say how their language writes a decimal point.
    const std::string point = Tr("decimal_point");
    if (!point.empty())
        if (size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, point);
    return s;
}

}  // namespace kavrin::time_mode
