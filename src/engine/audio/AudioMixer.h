#pragma once
// Mixer groups (a tree of gains) and snapshots (a gain per group).
// TransitionTo moves every group from its current gain to the snapshot's over
// the given seconds of real time (a paused game still fades its music).
// Gains are linear amplitudes (0 silent, 1 unchanged).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    std::string name;
    AudioMixer* audioMixer = nullptr;
    AudioMixerGroup* parent = nullptr;
    // Gain of this group at the current real time (transition applied).
    float CurrentGain() const;
    // Product of the gains (and volumes) up to the master group.
    float EffectiveGain() const;
    // The listener's own level for this group (a volume slider), on top of
    // what snapshots do: a snapshot's fade never changes it, and it changes
    // what is heard at once, playing sources included.
    float volume = 1;

    // Transition state (the mixer drives it).
    float _from = 1, _to = 1, _start = 0, _duration = 0;
};

class AudioMixerSnapshot {
public:
    std::string name;
    AudioMixer* audioMixer = nullptr;
    std::map<std::string, float> gains;  // group name -> gain; absent groups keep theirs
    void TransitionTo(float seconds);
};

class AudioMixer {
public:
    std::string name;

    // A mixer with a "Master" group and a "Default" snapshot.
    static std::shared_ptr<AudioMixer> Create(const std::string& name);
    // Mixers created by name live in a registry so templates share them.
    static std::shared_ptr<AudioMixer> Find(const std::string& name);
    static void ClearRegistry();
    // A timed transition is under way in some registered mixer (the desktop
    // loop keeps its full frame rate for smooth fades).
    static bool AnyTransitionRunning();

    AudioMixerGroup* master() const { return _groups.front().get(); }
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    AudioMixerSnapshot* AddSnapshot(const std::string& name, std::map<std::string, float> gains);
    AudioMixerSnapshot* FindSnapshot(const std::string& name) const;
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;
    AudioMixerGroup* FindGroup(const std::string& name) const;

    // Direct gain control: SetFloat("<group>Volume", dB) as screens expect,
    // plus plain linear access.
    bool SetFloat(const std::string& exposedName, float decibels);
    bool GetFloat(const std::string& exposedName, float& decibels) const;
    void SetGroupGain(const std::string& group, float gain);
    // The group's volume (0..1); false when there is no such group.
    bool SetGroupVolume(const std::string& group, float volume);

    // Weighted blend of several snapshots, each weight 0..1.
    void TransitionToSnapshots(const std::vector<AudioMixerSnapshot*>& snaps,
                               const std::vector<float>& weights, float seconds);
    AudioMixerSnapshot* lastSnapshot() const { return _last; }

    // Internals for snapshots.
    void StartTransition(const std::map<std::string, float>& gains, float seconds);
    AudioMixerSnapshot* _last = nullptr;

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> _snapshots;
};

}  // namespace engine
