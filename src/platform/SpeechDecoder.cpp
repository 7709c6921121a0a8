/*
 * Turns 16 kHz samples into one of a fixed set of phrases through PocketSphinx. Listen comes
 * first: it loads the model if needed and compiles the phrases into a grammar. Begin then opens an
 * utterance, Feed passes it sound while InSpeech tells whether a voice is heard, and Finish closes
 * it and returns the text. The _inUtterance flag ties these together: without an open utterance
 * Feed does nothing, InSpeech is false and Finish is empty. Library calls go through a table of
 * function pointers that is filled once per process.
 */
#include "platform/SpeechDecoder.h"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"

#if KAVRIN_WITH_POCKETSPHINX
#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>
#if KAVRIN_SPEECH_DLOPEN
#include <dlfcn.h>
#endif
#endif

namespace kavrin::platform {

namespace fs = std::filesystem;

#if KAVRIN_WITH_POCKETSPHINX
namespace {
ps_decoder_t* Ps(void* p) { return static_cast<ps_decoder_t*>(p); }

// The decoder's entry points. On the desktop the library (with its numeric
// libraries) is opened only when a machine first listens: it costs start-up
// time and tens of megabytes that most games never need.
struct Api {
    // Each pointer takes its type from the library's own declaration; decltype evaluates nothing,
    // so these lines alone need no symbol at link time. The positional initialiser in Speech()
    // depends on the order of the fields.
    decltype(&::ps_args) ps_args = nullptr;
    decltype(&::ps_init) ps_init = nullptr;
    decltype(&::ps_free) ps_free = nullptr;
    decltype(&::ps_lookup_word) ps_lookup_word = nullptr;
    decltype(&::ps_set_jsgf_string) ps_set_jsgf_string = nullptr;
    decltype(&::ps_set_search) ps_set_search = nullptr;
    decltype(&::ps_start_utt) ps_start_utt = nullptr;
    decltype(&::ps_process_raw) ps_process_raw = nullptr;
    decltype(&::ps_get_in_speech) ps_get_in_speech = nullptr;
    decltype(&::ps_end_utt) ps_end_utt = nullptr;
    decltype(&::ps_get_hyp) ps_get_hyp = nullptr;
    decltype(&::cmd_ln_init) cmd_ln_init = nullptr;
    decltype(&::cmd_ln_free_r) cmd_ln_free_r = nullptr;
    decltype(&::err_set_logfp) err_set_logfp = nullptr;
    decltype(&::ckd_free) ckd_free = nullptr;
    bool ok = false;
    std::string error;
};

// The table is built on the first call and kept for the life of the process, so a failed open is
// not tried again. A pointer may be used only when ok is set; Load checks this, so a non-null _ps
// means the table is complete.
const Api& Speech() {
    static const Api api = [] {
        Api a;
#if KAVRIN_SPEECH_DLOPEN
        // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a later call.
        // The second library is tried only if the first opened, so dlerror below describes the one
        // that failed.
        void* ps = dlopen("libpocketsphinx.so.3", RTLD_NOW | RTLD_LOCAL);
        void* sb = ps ? dlopen("libsphinxbase.so.3", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!ps || !sb) {
            const char* why = dlerror();
            a.error = std::string("the speech recogniser library cannot be opened: ") + (why ? why : "?");
            return a;
        }
        bool all = true;
        auto get = [&](void* lib, auto& fn, const char* name) {
            // A missing symbol leaves fn null and turns all false for good, though the remaining
            // names are still looked up.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        get(ps, a.ps_args, "ps_args");
        get(ps, a.ps_init, "ps_init");
        get(ps, a.ps_free, "ps_free");
        get(ps, a.ps_lookup_word, "ps_lookup_word");
        get(ps, a.ps_set_jsgf_string, "ps_set_jsgf_string");
        get(ps, a.ps_set_search, "ps_set_search");
        get(ps, a.ps_start_utt, "ps_start_utt");
        get(ps, a.ps_process_raw, "ps_process_raw");
        get(ps, a.ps_get_in_speech, "ps_get_in_speech");
        get(ps, a.ps_end_utt, "ps_end_utt");
        get(ps, a.ps_get_hyp, "ps_get_hyp");
        get(sb, a.cmd_ln_init, "cmd_ln_init");
        get(sb, a.cmd_ln_free_r, "cmd_ln_free_r");
        get(sb, a.err_set_logfp, "err_set_logfp");
        get(sb, a.ckd_free, "ckd_free");
        a.ok = all;
        if (!all) a.error = "the speech recogniser library lacks an entry point";
#else
        a = {&::ps_args, &::ps_init, &::ps_free, &::ps_lookup_word, &::ps_set_jsgf_string, &::ps_set_search,
             &::ps_start_utt, &::ps_process_raw, &::ps_get_in_speech, &::ps_end_utt, &::ps_get_hyp, &::cmd_ln_init,
             &::cmd_ln_free_r, &::err_set_logfp, &::ckd_free, true, {}};
#endif
        return a;
    }();
    return api;
}
}  // namespace
#endif

SpeechDecoder::SpeechDecoder(std::string modelFolder) : _model(std::move(modelFolder)) {}

SpeechDecoder::~SpeechDecoder() {
#if KAVRIN_WITH_POCKETSPHINX
    if (_ps) {
        // An open utterance is closed before its decoder is freed, and the settings go last
        // because the decoder was built from them.
        if (_inUtterance) Speech().ps_end_utt(Ps(_ps));
        Speech().ps_free(Ps(_ps));
    }
    if (_config) Speech().cmd_ln_free_r(static_cast<cmd_ln_t*>(_config));
#endif
}

std::string SpeechDecoder::DefaultModelFolder() { return "/usr/share/pocketsphinx/model/en-us"; }

bool SpeechDecoder::Available() const {
#if KAVRIN_WITH_POCKETSPHINX
    std::error_code ec;
    // The error_code overloads make a missing or unreadable path count as false instead of
    // throwing.
    return fs::is_directory(fs::path(_model) / "en-us", ec) && fs::is_regular_file(fs::path(_model) / "cmudict-en-us.dict", ec);
#else
    return false;
#endif
}

// A run of other characters only marks a pending space, written when the next kept character
// arrives and out is not empty. So " Don't  STOP! " gives "don't stop", with no space at either
// end, and "?!" gives an empty string.
std::string SpeechDecoder::Normalize(const std::string& phrase) {
    std::string out;
    bool space = false;
    // The bytes are read as unsigned char because a negative value passed to isalnum or tolower is
    // undefined.
    for (unsigned char c : phrase) {
        if (std::isalnum(c) || c == '\'') {
            if (space && !out.empty()) out += ' ';
            space = false;
            out += static_cast<char>(std::tolower(c));
        } else {
            space = true;
        }
    }
    return out;
}

std::string SpeechDecoder::Grammar(const std::vector<std::string>& phrases) {
    std::ostringstream g;
    g << "#JSGF V1.0;\ngrammar answers;\npublic <answer> = ";
    bool first = true;
    for (const auto& p : phrases) {
        std::string n = Normalize(p);
        if (n.empty()) continue;
        // The bar depends on what was written so far, not on the index, so a skipped empty phrase
        // leaves no stray one: "Yes", "" and "No way" give ( yes ) | ( no way ).
        if (!first) g << " | ";
        g << "( " << n << " )";
        first = false;
    }
    g << ";\n";
    return g.str();
}

bool SpeechDecoder::Load(std::string& error) {
#if KAVRIN_WITH_POCKETSPHINX
    if (_ps) return true;
    if (!Available()) {
        error = "no speech model in " + _model;
        return false;
    }
    if (!Speech().ok) {
        error = Speech().error;
        return false;
    }
    Speech().err_set_logfp(nullptr);  // the decoder is chatty; failures are reported here
    const std::string hmm = (fs::path(_model) / "en-us").string();
    const std::string dict = (fs::path(_model) / "cmudict-en-us.dict").string();
    // The rate must match the samples given to Feed, and the trailing nullptr ends the variable
    // argument list.
    cmd_ln_t* config = Speech().cmd_ln_init(nullptr, Speech().ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(),
                                   "-samprate", "16000", nullptr);
    if (!config) {
        error = "the speech model settings are refused";
        return false;
    }
    ps_decoder_t* ps = Speech().ps_init(config);
    if (!ps) {
        Speech().cmd_ln_free_r(config);
        error = "the speech model cannot be loaded from " + _model;
        return false;
    }
    // Both members are set only after everything has succeeded, so a failed Load leaves the object
    // unloaded and the next call starts afresh.
    _config = config;
    _ps = ps;
    return true;
#else
    error = "this build has no speech recogniser";
    return false;
#endif
}

bool SpeechDecoder::Knows(const std::string& word) {
#if KAVRIN_WITH_POCKETSPHINX
    // Needs a loaded decoder, which Listen ensures. The returned string belongs to the caller and
    // comes from sphinxbase's allocator, hence ckd_free below.
    char* phones = Speech().ps_lookup_word(Ps(_ps), word.c_str());
    if (!phones) return false;
    Speech().ckd_free(phones);
    return true;
#else
    (void)word;
    return false;
#endif
}

bool SpeechDecoder::Listen(const std::vector<std::string>& phrases, std::string& error) {
    if (!Load(error)) return false;
#if KAVRIN_WITH_POCKETSPHINX
    std::vector<std::string> usable;
    for (const auto& p : phrases) {
        std::string n = Normalize(p);
        if (n.empty()) continue;
        std::istringstream words(n);
        std::string w;
        bool known = true;
        while (words >> w) known = known && Knows(w);
        if (!known) {
            engine::Log::Warning("speech: \"" + n + "\" has a word the recogniser does not know; not listened for");
            continue;
        }
        usable.push_back(n);
    }
    if (usable.empty()) {
        error = "no phrase to listen for";
        return false;
    }
    std::string grammar = Grammar(usable);
    // The same phrases in the same order give identical text, so the compiled grammar is kept;
    // another order compiles anew.
    if (grammar == _grammar) return true;
    // PocketSphinx refuses to change the search while an utterance is open.
    if (_inUtterance) {
        Speech().ps_end_utt(Ps(_ps));
        _inUtterance = false;
    }
    if (Speech().ps_set_jsgf_string(Ps(_ps), "answers", grammar.c_str()) != 0 || Speech().ps_set_search(Ps(_ps), "answers") != 0) {
        error = "the phrases cannot be listened for";
        return false;
    }
    _grammar = std::move(grammar);
    _phrases = std::move(usable);
    return true;
#else
    (void)phrases;
    return false;
#endif
}

void SpeechDecoder::Begin() {
#if KAVRIN_WITH_POCKETSPHINX
    if (!_ps || _grammar.empty()) return;
    // A leftover utterance is closed first and its result dropped, because a second start on top
    // of it would fail.
    if (_inUtterance) Speech().ps_end_utt(Ps(_ps));
    _inUtterance = Speech().ps_start_utt(Ps(_ps)) == 0;
#endif
}

void SpeechDecoder::Feed(const int16_t* samples, size_t count) {
#if KAVRIN_WITH_POCKETSPHINX
    if (_inUtterance && count > 0) Speech().ps_process_raw(Ps(_ps), samples, count, FALSE, FALSE);
#else
    (void)samples;
    (void)count;
#endif
}

bool SpeechDecoder::InSpeech() const {
#if KAVRIN_WITH_POCKETSPHINX
    return _inUtterance && Speech().ps_get_in_speech(Ps(_ps)) != 0;
#else
    return false;
#endif
}

std::string SpeechDecoder::Finish() {
#if KAVRIN_WITH_POCKETSPHINX
    if (!_inUtterance) return {};
    Speech().ps_end_utt(Ps(_ps));
    _inUtterance = false;
    int32 score = 0;
    // The text is owned by the decoder, so it is copied before returning; null means that no
    // phrase matched.
    const char* hyp = Speech().ps_get_hyp(Ps(_ps), &score);
    return hyp ? std::string(hyp) : std::string();
#else
    return {};
#endif
}

}  // namespace kavrin::platform
