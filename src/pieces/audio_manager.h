// AudioManager: plays the game's sounds by clip name on four channels under one sound switch, and the music loop.
#pragma once

#include <string>
#include <vector>

#include "engine/audio_backend.h"
#include "util/ya_singleton.h"

namespace snackboard {

class AudioManager : public YaSingleton<AudioManager> {
public:
    // Channel ids on the audio backend. The overlay channel carries sounds that must not cut the
    // general channel; music has its own.
    static constexpr AudioChannel kGeneral = 0;
    static constexpr AudioChannel kUi = 1;
    static constexpr AudioChannel kGuest = 2;
    static constexpr AudioChannel kEffect = 3;
    static constexpr AudioChannel kOverlay = 4;
    static constexpr AudioChannel kMusic = 100;
    static constexpr const char* kMusicClip = "bgm";

    std::vector<std::string> clips;  // every sound of the game, by name
    AudioChannel soundSource = -1;   // taken when the object first becomes active
    AudioChannel uiSource = kUi;
    AudioChannel guestSource = kGuest;
    AudioChannel effectSource = kEffect;
    bool soundOn = true;

    void Awake() override;

    void PlaySoundByName(const std::string& clipName, AudioChannel src);
    void PlaySoundByNameUI(const std::string& clipName);
    void PlaySoundByNameEffect(const std::string& clipName);
    void PlaySoundByName(const std::string& clipName);
    void PlaySound(const std::string& audio);
    void PlaySoundOnce(const std::string& audio);
    void PlaySoundWithLoop(const std::string& clipName);
    void StopSound();
    void PlaySoundWithInterval(const std::string& audio);
    // Sets the sound switch; the music flag has no effect here (music follows its own toggle).
    void SetSoundsOnOff(bool soundOn, bool musicOn);

    // The music loop plays while on, stops when off.
    void SetMusicOn(bool on);
    bool IsMusicOn() const { return musicOn; }

private:
    bool HasClip(const std::string& name) const;
    AudioBackend* Backend() const;
    bool musicOn = false;
};

}  // namespace snackboard
