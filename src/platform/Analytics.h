#pragma once
// The analytics service: a game-start and a game-over event, each with an
// ordered list of parameters. Nothing is sent while the service reports itself
// disabled.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kavrin::platform {

using AnalyticsValue = std::variant<std::string, bool, int, float, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual bool IsEnabled() const = 0;
    virtual void GameStart(const AnalyticsParams& params) = 0;
    virtual void GameOver(const AnalyticsParams& params) = 0;
    // One line of a game's timeline (the playtest file); nothing by default.
    virtual void Timeline(const AnalyticsParams& params) {}
};

// Desktop: one JSON object per line appended to "analytics.jsonl" in the
// user's data folder. Off by default; on when the preference "analytics" is 1
// or the environment variable KAVRIN_ANALYTICS is "1".
class FileAnalytics : public Analytics {
public:
    // Empty: "analytics.jsonl" in Application::persistentDataPath at each write.
    explicit FileAnalytics(std::string path = {});
    bool IsEnabled() const override;
    void GameStart(const AnalyticsParams& params) override;
    void GameOver(const AnalyticsParams& params) override;
    void Timeline(const AnalyticsParams& params) override;
    std::string path() const;

    static std::string ToJsonLine(const std::string& event, const AnalyticsParams& params);
    static constexpr const char* kEnabledPref = "analytics";

private:
    void Append(const std::string& event, const AnalyticsParams& params);
    std::string _path;
};

// The game's two events with their exact parameters; both do nothing while
// the service is disabled.
struct GameOverReport {
    std::string adventure;
    std::string language;
    float time = 0;
    int pauses = 0;
    int score = 0;
    int codePenalties = 0;
    int penalties = 0;
    int machineErrors = 0;
    int hints = 0;
};
void ReportGameStart(const std::string& adventure, const std::string& language, bool autoHiddenObjects);
void ReportGameOver(const GameOverReport& report);
// A line of the game's timeline, as given; nothing while disabled.
void ReportTimeline(const AnalyticsParams& params);

// The start-up line: "==== KAVRIN Analytics ENABLED ====" or "... DISABLED ...".
void LogAnalyticsState();

}  // namespace kavrin::platform
