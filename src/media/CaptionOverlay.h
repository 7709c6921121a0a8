#pragma once
// The words of the sounds that tell the story, for whoever cannot hear them:
// one band above every panel shows the caption of each captioned sound from
// the moment it starts until it has played (a short one stays long enough
// to be read), the newest last, a few at most. The audio layer tells it of
// every such sound; the players switch it off in the settings.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace kavrin {

class CaptionOverlay : public engine::Behaviour {
public:
    static constexpr const char* kPreference = "captions";  // 1 (the default): shown
    static constexpr float kMinSeconds = 2.5f;  // a caption is up at least this long
    static constexpr size_t kMaxShown = 3;

    engine::Ref<engine::GameObject> band;  // shown while there is something to read
    engine::Ref<engine::Text> text;

    // The overlay of this process, or null before the scenes made one.
    static CaptionOverlay* instance();
    static bool Enabled();

    // A sound with a caption has started.
    void Show(engine::AudioSource& source, const std::string& words, float seconds);
    bool shown() const;
    std::string shownText() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Entry {
        engine::Ref<engine::AudioSource> source;
        std::string words;
        double from = 0, until = 0;
    };
    void Refresh();
    std::vector<Entry> _entries;
};

}  // namespace kavrin
