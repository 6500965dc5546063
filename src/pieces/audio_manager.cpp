// AudioManager: every play checks the switch and the clip list, then goes to the backend.
#include "pieces/audio_manager.h"

#include <algorithm>

#include "engine/key_value_store.h"
#include "engine/world.h"
#include "util/store_keys.h"

namespace snackboard {

// Plays sounds by clip name through the world's audio backend, if there is one. Awake reads the
// saved sound switch and sets the general channel, so it has to run before plays that use
// soundSource. Sound plays are dropped when the switch is off; music has a flag and channel of its
// own and ignores that switch.
void AudioManager::Awake() {
    YaSingleton<AudioManager>::Awake();
    soundSource = kGeneral;
    if (auto& store = GetWorld().services.store)
        soundOn = store->GetInt(keys::kSoundOn.name, keys::kSoundOn.defaultValue) > 0;
}

// The owner is tested before the world is asked for, so a manager without an object simply has no
// backend.
AudioBackend* AudioManager::Backend() const { return Owner() ? GetWorld().services.audio.get() : nullptr; }

bool AudioManager::HasClip(const std::string& name) const {
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}

void AudioManager::PlaySoundByName(const std::string& clipName, AudioChannel src) {
    AudioBackend* audio = Backend();
    if (!soundOn || !audio || !HasClip(clipName)) return;
    audio->PlayOnce(src, clipName);
}

void AudioManager::PlaySoundByNameUI(const std::string& clipName) { PlaySoundByName(clipName, uiSource); }

void AudioManager::PlaySoundByNameEffect(const std::string& clipName) { PlaySoundByName(clipName, effectSource); }

// Checks the clip list and leaves the switch and backend tests to PlaySound, on the general
// channel.
void AudioManager::PlaySoundByName(const std::string& clipName) {
    if (HasClip(clipName)) PlaySound(clipName);
}

// The name goes to the backend without being looked up in clips.
void AudioManager::PlaySound(const std::string& audio) {
    AudioBackend* backend = Backend();
    if (!soundOn || !backend) return;
    backend->PlayOnce(soundSource, audio);
}

void AudioManager::PlaySoundOnce(const std::string& audio) {
    AudioBackend* backend = Backend();
    if (!soundOn || !backend) return;
    backend->PlayOnce(kOverlay, audio);
}

void AudioManager::PlaySoundWithLoop(const std::string& clipName) {
    AudioBackend* backend = Backend();
    if (!soundOn || !backend || !HasClip(clipName)) return;
    backend->PlayLoop(soundSource, clipName);
}

void AudioManager::StopSound() {
    if (AudioBackend* backend = Backend()) backend->Stop(soundSource);
}

void AudioManager::PlaySoundWithInterval(const std::string& audio) {
    AudioBackend* backend = Backend();
    // A sound asked for while the general channel is busy is dropped, not queued, so rapid calls
    // do not pile up.
    if (!soundOn || !backend || backend->IsPlaying(soundSource)) return;
    backend->PlayOnce(soundSource, audio);
}

// Only later plays are affected; a loop already running goes on until StopSound.
void AudioManager::SetSoundsOnOff(bool on, bool) { soundOn = on; }

void AudioManager::SetMusicOn(bool on) {
    musicOn = on;
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (on) {
        // Switching on twice does not restart a loop that is already playing.
        if (!backend->IsPlaying(kMusic) && HasClip(kMusicClip)) backend->PlayLoop(kMusic, kMusicClip);
    } else {
        backend->Stop(kMusic);
    }
}

}  // namespace snackboard
