/*
 * Keeps a short list of caption lines and rebuilds one text from it when it changes. Awake
 * registers the overlay as the audio system's caption listener, which feeds Show; Update drops the
 * lines whose time is over. Both lead to Refresh, which joins the lines and shows or hides the
 * band.
 */
#include "media/CaptionOverlay.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace kavrin {

namespace {
engine::Ref<CaptionOverlay> g_overlay;
double Now() { return engine::Time::realtimeSinceStartup; }
}  // namespace

CaptionOverlay* CaptionOverlay::instance() { return g_overlay.get(); }

bool CaptionOverlay::Enabled() { return engine::Prefs::GetInt(kPreference, 1) == 1; }

void CaptionOverlay::Awake() {
    g_overlay = this;
    engine::Ref<CaptionOverlay> self(this);
    engine::AudioSystem::SetCaptionListener([self](engine::AudioSource& source, const std::string& words, float seconds) {
        if (self) self->Show(source, words, seconds);
    });
    Refresh();
}

void CaptionOverlay::OnDestroy() {
    // Only the overlay that is still the current one unhooks the listener: if a newer one has run
    // Awake since, its listener must survive this one's end.
    if (g_overlay.get() == this) {
        g_overlay = nullptr;
        engine::AudioSystem::SetCaptionListener(nullptr);
    }
}

void CaptionOverlay::Show(engine::AudioSource& source, const std::string& words, float seconds) {
    if (words.empty() || !Enabled()) return;
    // The same sound started again replaces its own line.
    std::erase_if(_entries, [&](const Entry& e) { return e.source.get() == &source; });
    const double now = Now();
    _entries.push_back({engine::Ref<engine::AudioSource>(&source), words, now, now + std::max(0.0f, seconds)});
    while (_entries.size() > kMaxShown) _entries.erase(_entries.begin());
    Refresh();
}

void CaptionOverlay::Update() {
    if (_entries.empty()) return;
    const double now = Now();
    const size_t before = _entries.size();
    // Up while its sound plays (a sound held while the app is away stays),
    // and at least long enough to be read.
    std::erase_if(_entries, [now](const Entry& e) {
        const bool sounding = e.source && (e.source->isPlaying() || e.source->isPaused());
        // A sound of 1 s keeps its line for 2.5 s, one of 10 s for its full 10 s.
        return !sounding && now >= e.from + kMinSeconds;
    });
    // Captions switched off in mid-sound empty the list here; the size then differs from `before`,
    // so the Refresh below hides the band.
    if (!Enabled()) _entries.clear();
    if (_entries.size() != before) Refresh();
    // The loop wakes again for the next caption to go.
    if (!_entries.empty()) engine::Engine::Get().NextChangeIn(0.25);
}

bool CaptionOverlay::shown() const { return band && band->activeSelf(); }

std::string CaptionOverlay::shownText() const { return shown() && text ? text->text : std::string(); }

void CaptionOverlay::Refresh() {
    std::string all;
    for (const Entry& e : _entries) all += (all.empty() ? "" : "\n") + e.words;
    if (text && text->text != all) text->text = all;
    // An empty list gives an empty string, which is what hides the band.
    if (band && band->activeSelf() != !all.empty()) band->SetActive(!all.empty());
    engine::Engine::Get().MarkDirty();
}

}  // namespace kavrin
