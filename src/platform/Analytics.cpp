/*
 * Turns game events into lines of JSON and appends them to a local file. The Report functions
 * fetch the current service from Platform and build a parameter list only when it is enabled;
 * FileAnalytics passes each event to Append, which formats it with ToJsonLine. The file is opened
 * and closed for each event, so no handle is kept between them.
 */
#include "platform/Analytics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Prefs.h"
#include "engine/core/UserFiles.h"
#include "platform/Platform.h"

namespace kavrin::platform {
namespace {

// Quotes and escapes a string for JSON. Bytes from 0x20 up, other than the quote and the
// backslash, pass through unchanged, so UTF-8 text stays UTF-8. The loop variable must be
// unsigned: as negative chars, the bytes above 0x7f would fall into the control-character branch.
void AppendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void AppendValue(std::string& out, const AnalyticsValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) {
        AppendJsonString(out, *s);
    } else if (auto* b = std::get_if<bool>(&v)) {
        out += *b ? "true" : "false";
    } else if (auto* i = std::get_if<int>(&v)) {
        out += std::to_string(*i);
    } else if (auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d)) {
            out += "null";
            return;
        }
        char buf[40];
        // The shortest text that reads back the same.
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, *d);
            if (std::strtod(buf, nullptr) == *d) break;
        }
        out += buf;
    } else {
        // Float is the only alternative left, so the get cannot throw. It is not widened to
        // double, since 0.1f would then come out as 0.10000000149011612.
        float f = std::get<float>(v);
        if (!std::isfinite(f)) {
            out += "null";  // JSON has no infinities
            return;
        }
        out += engine::FormatFloat(f);
    }
}

}  // namespace

FileAnalytics::FileAnalytics(std::string path) : _path(std::move(path)) {}

// The data folder is looked up at each call, so a path set after construction is still honoured.
// An empty result makes Append write nothing.
std::string FileAnalytics::path() const {
    if (!_path.empty()) return _path;
    if (engine::Application::persistentDataPath.empty()) return {};  // nowhere to keep it
    return (std::filesystem::path(engine::Application::persistentDataPath) / "analytics.jsonl").string();
}

bool FileAnalytics::IsEnabled() const {
    // When the variable is set it decides alone: "0", or anything else but "1", turns analytics
    // off even if the preference is 1.
    if (const char* env = std::getenv("KAVRIN_ANALYTICS")) return std::string(env) == "1";
    return engine::Prefs::GetInt(kEnabledPref, 0) == 1;
}

void FileAnalytics::GameStart(const AnalyticsParams& params) { Append("game_start", params); }
void FileAnalytics::GameOver(const AnalyticsParams& params) { Append("game_over", params); }
void FileAnalytics::Timeline(const AnalyticsParams& params) { Append("timeline", params); }

std::string FileAnalytics::ToJsonLine(const std::string& event, const AnalyticsParams& params) {
    std::string out = "{\"event\":";
    AppendJsonString(out, event);
    out += ",\"data\":{";
    bool first = true;
    // Parameters keep the order of the list, and a repeated key would be written twice. An empty
    // list gives "data":{}.
    for (auto& [key, value] : params) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendValue(out, value);
    }
    out += "}}";
    return out;
}

void FileAnalytics::Append(const std::string& event, const AnalyticsParams& params) {
    // Checked here as well as in the Report functions, because the event methods can be called
    // directly.
    if (!IsEnabled()) return;
    std::string file = path();
    if (file.empty()) return;
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    // The error code is not looked at: if the folder could not be made, opening the file fails and
    // logs the warning.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) {
        engine::Log::Warning("analytics: cannot write " + file);
        return;
    }
    out << ToJsonLine(event, params) << '\n';
    // Closing flushes the line into the file, so it must come before Persist for the copy to
    // contain it.
    out.close();
    // In the browser the file lives in memory until copied into the page's storage.
    engine::UserFiles::Persist();
}

void ReportGameStart(const std::string& adventure, const std::string& language, bool autoHiddenObjects) {
    Analytics& a = Platform::analytics();
    if (!a.IsEnabled()) return;
    a.GameStart({{"Adventure", adventure}, {"Language", language}, {"Auto hidden objects", autoHiddenObjects}});
}

void ReportGameOver(const GameOverReport& r) {
    Analytics& a = Platform::analytics();
    if (!a.IsEnabled()) return;
    // The keys go into the file exactly as spelled here, so renaming one changes the output for
    // whoever reads it.
    a.GameOver({{"Adventure", r.adventure},
                {"Language", r.language},
                {"Time", r.time},
                {"Pauses", r.pauses},
                {"Score", r.score},
                {"Code Penalties", r.codePenalties},
                {"Penalties", r.penalties},
                {"Machine Errors", r.machineErrors},
                {"Hints", r.hints}});
}

void ReportTimeline(const AnalyticsParams& params) {
    Analytics& a = Platform::analytics();
    if (a.IsEnabled()) a.Timeline(params);
}

void LogAnalyticsState() {
    if (Platform::analytics().IsEnabled())
        engine::Log::Info("==== KAVRIN Analytics ENABLED ====");
    else
        engine::Log::Info("==== KAVRIN Analytics DISABLED ====");
}

}  // namespace kavrin::platform
