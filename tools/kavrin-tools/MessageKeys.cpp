/*
 * Collects the message keys that have to exist in the string tables, without looking any of them
 * up. KeysLookedUp and SoundNameKeys walk the lists of one adventure and give every key an owner
 * for the wording of a report and a position in the adventure file. GlobalInterfaceKeys is
 * independent of any adventure and returns a fixed list. The keys come out in the order of the
 * walk and repeats are kept, so two records that share a key are both named.
 */
#include "MessageKeys.h"

#include "JsonPositions.h"

namespace kavrin::tools {

namespace {

// Calls `fn` with each entry and its position, and does nothing when the list is absent. `member`
// must be the list's name in the JSON file, because the position is built from it: the third code
// is index 2 under "codes".
template <class R, class Fn>
void ForEach(const Array<R>& entries, const char* member, Fn fn) {
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i)
        fn((*entries)[i], JsonPositions::Child(JsonPositions::Child("", member), static_cast<int>(i)));
}

std::string Owner(const char* what, int number) { return std::string(what) + " " + std::to_string(number); }

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may hold on to
// the reference. It is kept by hand: a key the app starts to use is covered only once it is added
// here.
const std::vector<std::string>& GlobalInterfaceKeys() {
    // Every key of the global table the app's own code names: its alerts,
    // the screens' words, the tooltips, the resume questions. A table that
    // lacks one shows the built-in English (or nothing) in its place.
    static const std::vector<std::string> keys = {
        "code_wrong", "coming_soon", "countdown_reached_zero", "dont_touch", "hidden_object", "hidden_object_code",
        "hidden_object_machine", "hidden_object_take", "hint_list_hidden", "hint_list_hidden_card", "hint_not_found",
        "hint_number", "hint_off_table", "hint_show_on_table", "machine_not_found", "minute_lost", "minutes_lost",
        "need_4_digits", "no", "no_data_folder", "nothing_to_report", "number_empty", "ok", "pack_game_set_aside",
        "pack_installed", "pack_more_findings", "pack_refused_built_in", "pack_refused_content",
        "pack_refused_damaged", "pack_refused_newer", "pack_refused_not_a_pack", "pack_refused_tampered",
        "pack_refused_too_large", "pack_refused_unsafe", "pack_refused_unwritable", "pack_remove_question",
        "pack_removed", "pack_replace_older", "pack_replace_same", "privacy_link", "quit_game", "quit_game_kept",
        "replay_sound", "resume_new_game_question", "resume_no", "resume_offer", "resume_offer_overtime",
        "resume_unusable", "resume_unusable_kept", "resume_yes", "score", "score_minute", "share_downloaded",
        "share_failed", "share_saved", "share_sent", "show_more_hint", "show_solution", "special_machine",
        "take_card", "take_cards", "terms_of_use_link", "tv_connecting", "tv_discard", "tv_full", "tv_game_over",
        "tv_hidden", "tv_join_button", "tv_join_prompt", "tv_join_title", "tv_overtime", "tv_paused", "tv_playing",
        "tv_playing_time", "tv_reconnecting", "tv_slow_down", "tv_stopped", "tv_take", "tv_time_over", "tv_title",
        "tv_victory", "tv_waiting", "tv_wrong_code", "ui_add_adventure", "ui_add_adventure_hint", "ui_adventures",
        "ui_analytics", "ui_analytics_consent", "ui_auto_hidden", "ui_boxes", "ui_choose_language", "ui_close",
        "ui_code", "ui_discard", "ui_error", "ui_events", "ui_events_seen", "ui_hidden", "ui_hidden_auto",
        "ui_hidden_auto_explained", "ui_hidden_manual_explained", "ui_hint", "ui_hint_list", "ui_hints",
        "ui_history_best", "ui_history_chart", "ui_history_downloaded", "ui_history_empty", "ui_history_export_csv",
        "ui_history_export_json", "ui_history_export_playtest", "ui_history_finished_in", "ui_history_hints_codes",
        "ui_history_left_after", "ui_history_newest", "ui_history_not_saved", "ui_history_overtime",
        "ui_history_saved", "ui_history_set_aside", "ui_history_unreadable", "ui_howto_1", "ui_howto_2", "ui_howto_3",
        "ui_howto_4", "ui_howto_5", "ui_howto_6", "ui_howto_title", "ui_installed_adventures", "ui_language",
        "ui_machine", "ui_machine_errors", "ui_machine_hint", "ui_machine_solution", "ui_music", "ui_next",
        "ui_next_hint", "ui_no_adventures", "ui_notifications", "ui_ok", "ui_open_folder", "ui_our_game",
        "ui_our_games", "ui_paused", "ui_paused_machine", "ui_paused_play", "ui_penalty", "ui_play_on",
        "ui_press_play_to_start", "ui_remove_adventure", "ui_settings", "ui_show_score", "ui_solution", "ui_soon",
        "ui_storage_kept", "ui_storage_not_kept", "ui_table_busy", "ui_table_code", "ui_table_failed",
        "ui_table_isolated", "ui_table_joined_many", "ui_table_joined_one", "ui_table_new_code",
        "ui_table_no_network", "ui_table_open", "ui_table_view", "ui_table_waiting", "ui_team_name", "ui_time",
        "ui_timer", "ui_tip_back", "ui_tip_backward", "ui_tip_clear", "ui_tip_forward", "ui_tip_left", "ui_tip_menu",
        "ui_tip_music_off", "ui_tip_music_on", "ui_tip_pause", "ui_tip_play", "ui_tip_quit", "ui_tip_right",
        "ui_tip_share", "ui_tip_timer_off", "ui_tip_timer_on", "ui_traps", "ui_tutorial", "ui_wrong_codes",
        "watch_kept", "watch_reloaded", "watch_restarted", "watch_unreadable", "yes",
        // the table's time, its cues, the volumes, the captions and the looks
        "cue_10_minutes", "cue_1_minute", "cue_5_minutes", "decimal_point", "resume_offer_untimed", "ui_captions",
        "ui_high_contrast", "ui_mode_cues", "ui_mode_family", "ui_mode_family_about", "ui_mode_line",
        "ui_mode_relaxed", "ui_mode_relaxed_about", "ui_mode_standard", "ui_mode_standard_about", "ui_mode_title",
        "ui_mode_untimed", "ui_mode_untimed_about", "ui_percent", "ui_text_size", "ui_volume_interface",
        "ui_volume_story",
    };
    return keys;
}

std::vector<MessageKey> KeysLookedUp(const AdventureCfg& cfg) {
    std::vector<MessageKey> keys;
    // The title belongs to no entry of a list, so its position is empty.
    keys.push_back({"title", "the menu's title", ""});
    // Set by the first Dial code. All Dial codes open the same dialog, so its keys are listed
    // once, under the number of that first code.
    bool dial = false;
    ForEach(cfg.codes, "codes", [&](const CodeCfg& c, const std::string& at) {
        keys.push_back({c.GetMessageID(), Owner("code", c.number), at});
        // The words shown while its sound plays: a table without them shows none.
        if (!c.caption.empty()) keys.push_back({c.caption, Owner("code", c.number) + "'s caption", at});
        // This return leaves only the lambda, for the current code. It has to stay behind the
        // message and caption keys, or codes of other types and later Dial codes would lose
        // theirs.
        if (c.type != CodeType::Dial || dial) return;
        dial = true;
        // Three questions with three parts each give nine keys, from "bruvane_dialog_1_question"
        // to "bruvane_dialog_3_right".
        for (int n = 1; n <= kDialQuestions; ++n)
            for (const char* part : {"question", "left", "right"})
                keys.push_back({"bruvane_dialog_" + std::to_string(n) + "_" + part,
                                "the dialog of Dial code " + std::to_string(c.number), at});
    });
    ForEach(cfg.hints, "hints", [&](const HintCfg& h, const std::string& at) {
        keys.push_back({h.GetMessageID(), Owner("hint", h.number), at});
    });
    // An answer is known by the number of its hint, and both of its keys are made from that
    // number. The second key is wanted only when the answer has a code to show.
    ForEach(cfg.answers, "answers", [&](const AnswerCfg& a, const std::string& at) {
        keys.push_back({AnswerCfg::MessageID(a.hintNumber), Owner("the answer of hint", a.hintNumber), at});
        if (!a.code.empty()) keys.push_back({AnswerCfg::CodeID(a.hintNumber), Owner("the answer code of hint", a.hintNumber), at});
    });
    ForEach(cfg.hiddenObjects, "hiddenObjects", [&](const HiddenObjectCfg& o, const std::string& at) {
        keys.push_back({HiddenObjectCfg::MessageID(o.number), Owner("hidden object", o.number), at});
    });
    // An empty id means that the machine has no message, and an empty key must not be reported as
    // missing from a table.
    ForEach(cfg.machines, "machines", [&](const MachineCfg& m, const std::string& at) {
        std::string id = m.GetMessageID();
        if (!id.empty()) keys.push_back({id, Owner("machine", m.number), at});
    });
    // The id may be absent as well as empty, so it is tested before it is dereferenced. The
    // caption is judged on its own: an event without a message can still ask for its caption.
    ForEach(cfg.events, "events", [&](const EventCfg& e, const std::string& at) {
        auto id = e.GetMessageID();
        if (id && !id->empty()) keys.push_back({*id, Owner("event", e.number), at});
        if (!e.caption.empty()) keys.push_back({e.caption, Owner("event", e.number) + "'s caption", at});
    });
    // The victory screen's timeline names each act.
    int act = 0;
    // The act's title is itself the key. The owner counts acts from 1 while positions count from
    // 0, so "act 1" sits at index 0. `act` is raised once per entry, inside the call, and the
    // position goes on to the "title" field because that is where the key is written.
    ForEach(cfg.acts, "acts", [&](const ActCfg& a, const std::string& at) {
        keys.push_back({a.title, Owner("the title of act", ++act), at + "/title"});
    });
    return keys;
}

// These keys are also in the result of KeysLookedUp, where they count as ordinary messages. This
// narrower list lets a caller treat their text as the name of a sound. The conditions on the id
// must match those used there, or the two lists would disagree about an event.
std::vector<MessageKey> SoundNameKeys(const AdventureCfg& cfg) {
    std::vector<MessageKey> keys;
    ForEach(cfg.codes, "codes", [&](const CodeCfg& c, const std::string& at) {
        if (c.type == CodeType::Sound) keys.push_back({c.GetMessageID(), Owner("Sound code", c.number), at});
    });
    ForEach(cfg.events, "events", [&](const EventCfg& e, const std::string& at) {
        auto id = e.GetMessageID();
        // The type alone is not enough: a Sound event without a message has no key to offer and is
        // left out.
        if (e.type == EventCfg::EventType::Sound && id && !id->empty())
            keys.push_back({*id, Owner("Sound event", e.number), at});
    });
    return keys;
}

}  // namespace kavrin::tools
