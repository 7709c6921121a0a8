#pragma once
// Offline recognition of a closed list of phrases with the English acoustic
// model installed on the desktop. A closed grammar is what makes short
// spoken answers reliable: speech that is none of the phrases gives no
// result instead of the nearest words of a whole language.
//
// Not thread-safe: one recognition thread uses it at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kavrin::platform {

class SpeechDecoder {
public:
    explicit SpeechDecoder(std::string modelFolder = DefaultModelFolder());
    ~SpeechDecoder();
    SpeechDecoder(const SpeechDecoder&) = delete;
    SpeechDecoder& operator=(const SpeechDecoder&) = delete;

    static std::string DefaultModelFolder();
    // False when the build has no recogniser or the model is not installed.
    bool Available() const;

    // Loads the model on first use (a fraction of a second) and listens for
    // `phrases` from now on. Phrases with a word the dictionary lacks are
    // left out (logged); false with `error` when none is left.
    bool Listen(const std::vector<std::string>& phrases, std::string& error);
    const std::vector<std::string>& phrases() const { return _phrases; }

    void Begin();
    void Feed(const int16_t* samples, size_t count);
    bool InSpeech() const;
    // Ends the utterance: the phrase heard, or empty.
    std::string Finish();

    // Lower case, letters, digits and apostrophes only, single spaces.
    static std::string Normalize(const std::string& phrase);
    // The grammar accepting exactly one of the (normalised) phrases.
    static std::string Grammar(const std::vector<std::string>& phrases);

private:
    bool Load(std::string& error);
    bool Knows(const std::string& word);

    std::string _model;
    void* _ps = nullptr;  // the decoder
    void* _config = nullptr;
    std::vector<std::string> _phrases;
    std::string _grammar;
    bool _inUtterance = false;
};

}  // namespace kavrin::platform
