/*
 * Works out group gains on demand from the clock, so a fade needs no per-frame update. Snapshots
 * pass their gain maps to StartTransition, which stores start value, target, start time and
 * duration in the groups; CurrentGain interpolates between them and EffectiveGain multiplies the
 * results up the parent chain. Create puts each mixer in a registry by name, which shares
 * ownership of it. A mixer owns its groups and snapshots, and they point back to it with raw
 * pointers, so they must not be used after it is gone.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<AudioMixer>>& registry() {
    static std::map<std::string, std::shared_ptr<AudioMixer>> r;
    return r;
}
float Now() { return Time::realtimeSinceStartup; }
// Amplitude is 10^(dB/20): 0 dB gives 1, -20 dB gives 0.1. From -80 down it is exact silence, and
// ToDb mirrors that floor, since a gain of 0.0001 is -80 dB.
float ToGain(float db) { return db <= -80 ? 0.0f : std::pow(10.0f, db / 20.0f); }
float ToDb(float gain) { return gain <= 0.0001f ? -80.0f : 20.0f * std::log10(gain); }
std::string GroupOf(const std::string& exposed) {
    // "MusicVolume" gives "Music". The size test is strict, so the bare word "Volume" stays whole
    // instead of becoming an empty name.
    const std::string suffix = "Volume";
    if (exposed.size() > suffix.size() && exposed.compare(exposed.size() - suffix.size(), suffix.size(), suffix) == 0)
        return exposed.substr(0, exposed.size() - suffix.size());
    return exposed;
}
}  // namespace

float AudioMixerGroup::CurrentGain() const {
    // Zero duration means the target applies at once; it also keeps the division below from
    // dividing by zero.
    if (_duration <= 0) return _to;
    float t = (Now() - _start) / _duration;
    if (t >= 1) return _to;
    if (t <= 0) return _from;
    // Going from 0.2 to 1.0 over 2 seconds, after 0.5 seconds t is 0.25 and the gain 0.4.
    return _from + (_to - _from) * t;
}

float AudioMixerGroup::EffectiveGain() const {
    float g = 1;
    for (const AudioMixerGroup* p = this; p; p = p->parent) g *= p->CurrentGain() * p->volume;
    return g;
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    if (!audioMixer) return;
    // Recorded when the fade begins, not when it ends. TransitionToSnapshots leaves this pointer
    // alone, so after a blend it still names the last single snapshot.
    audioMixer->_last = this;
    audioMixer->StartTransition(gains, seconds);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(const std::string& name) {
    auto m = std::make_shared<AudioMixer>();
    m->name = name;
    auto master = std::make_unique<AudioMixerGroup>();
    master->name = "Master";
    master->audioMixer = m.get();
    // Master has to be the first group, because master() returns the front of the list.
    m->_groups.push_back(std::move(master));
    m->AddSnapshot("Default", {{"Master", 1.0f}});
    m->_last = m->_snapshots.front().get();
    // A second mixer of the same name takes over the entry; the earlier one then lives only as
    // long as someone else holds it.
    registry()[name] = m;
    return m;
}

std::shared_ptr<AudioMixer> AudioMixer::Find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void AudioMixer::ClearRegistry() { registry().clear(); }

bool AudioMixer::AnyTransitionRunning() {
    float now = Now();
    for (auto& [n, m] : registry())
        for (auto& g : m->_groups)
            if (g->_duration > 0 && now < g->_start + g->_duration) return true;
    return false;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& groupName, AudioMixerGroup* parent) {
    // An existing group is returned as it is, and the parent passed in is ignored.
    if (AudioMixerGroup* g = FindGroup(groupName)) return g;
    auto g = std::make_unique<AudioMixerGroup>();
    g->name = groupName;
    g->audioMixer = this;
    g->parent = parent ? parent : master();
    _groups.push_back(std::move(g));
    // Only the default snapshot learns of the new group. Snapshots added earlier don't list it, so
    // a transition to them leaves its gain untouched.
    if (AudioMixerSnapshot* def = FindSnapshot("Default")) def->gains.emplace(groupName, 1.0f);
    return _groups.back().get();
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(const std::string& snapName, std::map<std::string, float> gains) {
    auto s = std::make_unique<AudioMixerSnapshot>();
    s->name = snapName;
    s->audioMixer = this;
    // Groups a snapshot does not mention sound as in the default snapshot.
    if (AudioMixerSnapshot* def = FindSnapshot("Default"))
        for (auto& [g, v] : def->gains) gains.emplace(g, v);
    // emplace never overwrites, so the order sets the priority: gains given by the caller, then
    // the default snapshot's, then 1 for groups still without one.
    for (auto& grp : _groups) gains.emplace(grp->name, 1.0f);
    s->gains = std::move(gains);
    _snapshots.push_back(std::move(s));
    return _snapshots.back().get();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& snapName) const {
    for (auto& s : _snapshots)
        if (s->name == snapName) return s.get();
    return nullptr;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& groupName) const {
    for (auto& g : _groups)
        if (g->name == groupName) return g.get();
    return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : _groups)
        if (subPath.empty() || g->name.find(subPath) != std::string::npos) out.push_back(g.get());
    return out;
}

void AudioMixer::StartTransition(const std::map<std::string, float>& gains, float seconds) {
    float now = Now();
    for (auto& g : _groups) {
        auto it = gains.find(g->name);
        if (it == gains.end()) continue;
        // Must be read before the other fields change, since CurrentGain depends on them. Starting
        // from the present value lets a fade interrupt another without a jump.
        g->_from = g->CurrentGain();
        g->_to = std::max(0.0f, it->second);
        g->_start = now;
        g->_duration = std::max(0.0f, seconds);
    }
}

void AudioMixer::TransitionToSnapshots(const std::vector<AudioMixerSnapshot*>& snaps, const std::vector<float>& weights,
                                       float seconds) {
    std::map<std::string, float> sum, wsum;
    for (size_t i = 0; i < snaps.size() && i < weights.size(); ++i) {
        if (!snaps[i]) continue;
        for (auto& [g, v] : snaps[i]->gains) {
            // Builds a weighted mean per group, so weights needn't add up to 1. Gains 1.0 and 0.2
            // with weights 0.75 and 0.25 give 0.8.
            sum[g] += v * weights[i];
            wsum[g] += weights[i];
        }
    }
    for (auto& [g, v] : sum)
        if (wsum[g] > 0) v /= wsum[g];
    StartTransition(sum, seconds);
}

bool AudioMixer::SetFloat(const std::string& exposed, float db) {
    AudioMixerGroup* g = FindGroup(GroupOf(exposed));
    if (!g) return false;
    // Setting both ends and a zero duration also cancels a fade in progress.
    g->_from = g->_to = ToGain(db);
    g->_duration = 0;
    return true;
}

bool AudioMixer::GetFloat(const std::string& exposed, float& db) const {
    AudioMixerGroup* g = FindGroup(GroupOf(exposed));
    if (!g) return false;
    db = ToDb(g->CurrentGain());
    return true;
}

void AudioMixer::SetGroupGain(const std::string& group, float gain) {
    if (AudioMixerGroup* g = FindGroup(group)) {
        g->_from = g->_to = std::max(0.0f, gain);
        g->_duration = 0;
    }
}

bool AudioMixer::SetGroupVolume(const std::string& group, float v) {
    AudioMixerGroup* g = FindGroup(group);
    if (!g) return false;
    // NaN would pass through clamp unchanged, so a non-finite volume is replaced by 1 first.
    g->volume = std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f);
    return true;
}

}  // namespace engine
