// A sound emitter on a scene object: plays its clip (and one-shots of other clips) through the
// audio server, at the object's position. While enabled it is registered with the audio module and
// holds a source on the server (freed when it is disabled or destroyed). Fields are plain members
// the game sets at any time: play()/playOneShot() push them first, and while it sounds the module
// pushes whichever of them, or the position (heard through the transform), changed.
// Depends on AudioClip and the audio module (this header also brings in the listener and the
// module, so one include gives a scene its sound). Limits: no audio module installed means every
// call does nothing and isPlaying() is false.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ws {

template <class T>
class TypeBuilder;

class AudioSource : public Component, private TransformObserver {
public:
    Ref<AudioClip> clip;        ///< what play() plays (an asset name in scene data)
    float volume = 1.0f;        ///< 0..1
    float pitch = 1.0f;         ///< speed factor; 0.5 is an octave down (the server keeps it in 0.01..10)
    bool loop = false;
    bool playOnAwake = true;    ///< play the clip whenever the source is enabled
    bool mute = false;          ///< silent, but still playing
    AudioBus bus = AudioBus::Effects;  ///< the mixer bus whose gain scales the volume
    float spatialBlend = 0.0f;  ///< 0 = 2D, 1 = 3D at the object's position
    float minDistance = 1.0f;   ///< metres of full volume around a 3D source
    float maxDistance = 500.0f; ///< metres beyond which it gets no quieter

    /// Plays the clip from the start, or resumes it after pause(). No clip logs a warning.
    void play();
    /// Stops the clip and every one-shot.
    void stop();
    /// Holds the clip where it is.
    void pause();
    /// Resumes after pause(); nothing otherwise.
    void unPause();
    /// The clip or a one-shot is sounding (or held only by the global pause).
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;
    /// Plays `c` once over whatever plays, at volume x volumeScale; no clip logs a warning.
    void playOneShot(AudioClip* c, float volumeScale = 1.0f);
    void playOneShot(const Ref<AudioClip>& c, float volumeScale = 1.0f) { playOneShot(c.getOrNull(), volumeScale); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Pushes volume, pitch, loop, distances and position to the server now.
    void sync();
    /// The source on the server (empty without an audio module, or while disabled and never played).
    AudioSourceId serverSource() const { return m_source; }

    static void reflect(TypeBuilder<AudioSource>& t);

private:
    friend class AudioModule;

    /// The server of `m` (the current module by default) and a source on it, created on first
    /// use; nullptr without a module or when the server has no source to give.
    AudioServer* ensureSource(AudioModule* m = AudioModule::current());
    /// Frees the server source and leaves the module.
    void release();
    /// The module is going: forget it and its server without calling them.
    void detach();
    /// The fields and position as they should be on the server.
    AudioSourceSettings wanted();
    /// For the module, each frame while it sounds: pushes the settings if they changed.
    void pushChanges();
    bool stillSounding() const;
    void transformChanged(Transform&) override { m_moved = true; }

    AudioModule* m_module = nullptr;  // the module m_source lives on
    AudioServer* m_server = nullptr;  // its server
    AudioSourceId m_source;
    AudioSourceSettings m_pushed;     // what the server was last given
    bool m_moved = true;              // the position changed since it was last pushed
    bool m_observing = false;
    bool m_listed = false;            // in the module's sounding list
};

}  // namespace ws
