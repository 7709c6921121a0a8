#include "MessageKeys.h"

#include "JsonPositions.h"

namespace kavrin::tools {

namespace {

template <class R, class Fn>
void ForEach(const Array<R>& entries, const char* member, Fn fn) {
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i)
        fn((*entries)[i], JsonPositions::Child(JsonPositions::Child("", member), static_cast<int>(i)));
}

std::string Owner(const char* what, int number) { return std::string(what) + " " + std::to_string(number); }

}  // namespace

const std::vector<std::string>& GlobalInterfaceKeys() {
    static const std::vector<std::string> keys = {
        "code_wrong", "coming_soon", "countdown_reached_zero", "dont_touch", "hidden_object", "hint_not_found",
        "hint_number", "machine_not_found", "minute_lost", "minutes_lost", "need_4_digits", "no",
        "nothing_to_report", "number_empty", "quit_game", "replay_sound", "score", "score_minute", "share_downloaded",
        "share_failed", "share_saved", "share_sent", "show_more_hint", "show_solution", "special_machine", "take_card", "take_cards", "yes",
        // the table view's row in the game's settings and its button on the hint screen
        "hint_off_table", "hint_show_on_table", "ui_table_busy", "ui_table_code", "ui_table_failed",
        "ui_table_isolated", "ui_table_joined_many", "ui_table_joined_one", "ui_table_no_network",
        "ui_table_waiting",
        // what `kavrin --watch` says when an adventure's files change
        "watch_kept", "watch_reloaded", "watch_restarted", "watch_unreadable",
        // the group's story: the team name, the victory strip, "Our games", the playtest consent
        "ui_team_name", "ui_our_game", "ui_our_games", "ui_history_chart", "ui_history_export_csv",
        "ui_history_export_json", "ui_history_export_playtest", "ui_history_empty", "ui_history_left_after",
        "ui_history_overtime", "ui_history_finished_in", "ui_history_hints_codes", "ui_history_best",
        "ui_history_set_aside", "ui_history_unreadable", "ui_history_newest", "ui_history_saved",
        "ui_history_downloaded", "ui_history_not_saved", "ui_analytics", "ui_analytics_consent",
    };
    return keys;
}

std::vector<MessageKey> KeysLookedUp(const AdventureCfg& cfg) {
    std::vector<MessageKey> keys;
    keys.push_back({"title", "the menu's title", ""});
    bool dial = false;
    ForEach(cfg.codes, "codes", [&](const CodeCfg& c, const std::string& at) {
        keys.push_back({c.GetMessageID(), Owner("code", c.number), at});
        if (c.type != CodeType::Dial || dial) return;
        dial = true;
        for (int n = 1; n <= kDialQuestions; ++n)
            for (const char* part : {"question", "left", "right"})
                keys.push_back({"bruvane_dialog_" + std::to_string(n) + "_" + part,
                                "the dialog of Dial code " + std::to_string(c.number), at});
    });
    ForEach(cfg.hints, "hints", [&](const HintCfg& h, const std::string& at) {
        keys.push_back({h.GetMessageID(), Owner("hint", h.number), at});
    });
    ForEach(cfg.answers, "answers", [&](const AnswerCfg& a, const std::string& at) {
        keys.push_back({AnswerCfg::MessageID(a.hintNumber), Owner("the answer of hint", a.hintNumber), at});
        if (!a.code.empty()) keys.push_back({AnswerCfg::CodeID(a.hintNumber), Owner("the answer code of hint", a.hintNumber), at});
    });
    ForEach(cfg.hiddenObjects, "hiddenObjects", [&](const HiddenObjectCfg& o, const std::string& at) {
        keys.push_back({HiddenObjectCfg::MessageID(o.number), Owner("hidden object", o.number), at});
    });
    ForEach(cfg.machines, "machines", [&](const MachineCfg& m, const std::string& at) {
        std::string id = m.GetMessageID();
        if (!id.empty()) keys.push_back({id, Owner("machine", m.number), at});
    });
    ForEach(cfg.events, "events", [&](const EventCfg& e, const std::string& at) {
        auto id = e.GetMessageID();
        if (id && !id->empty()) keys.push_back({*id, Owner("event", e.number), at});
    });
    // The victory screen's timeline names each act.
    int act = 0;
    ForEach(cfg.acts, "acts", [&](const ActCfg& a, const std::string& at) {
        keys.push_back({a.title, Owner("the title of act", ++act), at + "/title"});
    });
    return keys;
}

std::vector<MessageKey> SoundNameKeys(const AdventureCfg& cfg) {
    std::vector<MessageKey> keys;
    ForEach(cfg.codes, "codes", [&](const CodeCfg& c, const std::string& at) {
        if (c.type == CodeType::Sound) keys.push_back({c.GetMessageID(), Owner("Sound code", c.number), at});
    });
    ForEach(cfg.events, "events", [&](const EventCfg& e, const std::string& at) {
        auto id = e.GetMessageID();
        if (e.type == EventCfg::EventType::Sound && id && !id->empty())
            keys.push_back({*id, Owner("Sound event", e.number), at});
    });
    return keys;
}

}  // namespace kavrin::tools
