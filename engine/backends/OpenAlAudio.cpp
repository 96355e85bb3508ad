/*
 * Plays the audio server's sources through OpenAL, with one main voice per source and pooled
 * voices for one-shots. NullAudio does the bookkeeping: calls such as setClip() and stop() update
 * it and then bring OpenAL into line, while the destroy calls look up their AL objects before the
 * base forgets the id. Settings and listener moves meet in pushSource(), which turns world
 * positions into listener space. The held set keeps the global pause apart from a source's own
 * pause. update() has to run regularly so that finished one-shots return to the pool.
 */
#include "engine/backends/OpenAlAudio.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"

namespace ws {

// Owns the device, the context and the AL objects made in it. A voice is listed in one of sources,
// oneShots or spare at a time; held only marks some of the first two.
struct OpenAlAudio::Impl {
    struct OneShot {
        AudioSourceId owner;
        AudioClipId clip;
        ALuint al = 0;
        // Kept so that pushSource() can work out the gain again when the owner's volume changes.
        float scale = 1.0f;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int rate = 44100;
    std::vector<ALuint> buffers;  // by clip slot: the AL buffer (0 for a free slot)
    std::vector<ALuint> sources;  // by source slot: the AL source of the main voice
    std::vector<OneShot> oneShots;       // oldest first
    std::vector<ALuint> spare;           // pooled AL sources for one-shots
    std::set<ALuint> held;               // AL sources waiting for the global pause to lift

    ~Impl() {
        // AL calls act on the current context, so it is set before the deletes. Sources go before
        // buffers because a buffer in use cannot be deleted, and the context is unset before it is
        // destroyed.
        if (context) {
            alcMakeContextCurrent(context);
            for (ALuint al : sources)
                if (al) alDeleteSources(1, &al);
            for (auto& o : oneShots) alDeleteSources(1, &o.al);
            for (ALuint al : spare) alDeleteSources(1, &al);
            for (ALuint buf : buffers)
                if (buf) alDeleteBuffers(1, &buf);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // Several servers may exist (a test's loopback beside the game's device): every entry point
    // makes its own context current first.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALint state(ALuint al) const {
        ALint st = AL_STOPPED;
        alGetSourcei(al, AL_SOURCE_STATE, &st);
        return st;
    }

    bool sounding(ALuint al) const {
        ALint st = state(al);
        // A held voice is paused or rewound in AL but goes on when the global pause lifts, so it
        // counts as sounding unless it has stopped.
        return st == AL_PLAYING || (held.count(al) && st != AL_STOPPED);
    }

    // Slots are reused, so only call these with ids the bookkeeping has checked.
    static ALuint& slot(std::vector<ALuint>& v, std::uint32_t index) {
        // Grows with zeros, which stand for no AL object: asking for index 3 in a list of one
        // makes it four long.
        if (index >= v.size()) v.resize(index + 1, 0);
        return v[index];
    }
    static ALuint at(const std::vector<ALuint>& v, std::uint32_t index) { return index < v.size() ? v[index] : 0; }

    // Starts or resumes a voice; under the global pause it only joins the held set, and
    // alSourcePlay picks it up (from the start if it was rewound) when the pause lifts.
    void start(ALuint al, bool fromStart, bool globallyPaused) {
        if (fromStart) alSourceRewind(al);
        if (globallyPaused) {
            held.insert(al);
        } else {
            alSourcePlay(al);
        }
    }

    void release(size_t index) {
        // Copied first because the entry is erased below. Detaching the buffer lets its clip be
        // deleted, and leaving held keeps a pooled voice from starting when the global pause
        // lifts.
        ALuint al = oneShots[index].al;
        alSourceStop(al);
        alSourcei(al, AL_BUFFER, 0);
        held.erase(al);
        spare.push_back(al);
        oneShots.erase(oneShots.begin() + std::ptrdiff_t(index));
    }
};

namespace {

std::string alErrorText(ALenum e) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "AL error 0x%04X", unsigned(e));
    return buf;
}

// ALSA writes a screenful of "cannot find card" lines when there is no sound card; the one
// warning we log says the same. A developer who sets ALSOFT_LOGLEVEL still sees everything.
ALCdevice* openDefaultDeviceQuietly() {
    const char* level = std::getenv("ALSOFT_LOGLEVEL");
    if (level && *level) return alcOpenDevice(nullptr);
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    // Redirected only when the old descriptor was saved, since otherwise stderr could not be put
    // back.
    if (saved >= 0 && devnull >= 0) dup2(devnull, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    // Flushed while stderr still points at /dev/null, so that buffered driver text does not appear
    // after the restore.
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (devnull >= 0) close(devnull);
    return device;
}

// A channel count other than 1 is treated as stereo and a depth other than 8 as 16 bits, so the
// data must already be mono or stereo at one of those depths.
ALenum formatOf(const WavData& pcm) {
    if (pcm.channels == 1) return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

OpenAlAudio::OpenAlAudio(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    m_impl->makeCurrent();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, masterVolume());
}

OpenAlAudio::~OpenAlAudio() = default;

const char* OpenAlAudio::name() const { return m_impl->loopback ? "openal-loopback" : "openal"; }

ALuint OpenAlAudio::mainVoice(AudioSourceId id) const {
    // The id is checked first because slots are reused: a stale id gives 0 rather than the voice
    // of the slot's new owner.
    return findSource(id) ? Impl::at(m_impl->sources, id.index()) : 0;
}

ALuint OpenAlAudio::buffer(AudioClipId id) const { return findClip(id) ? Impl::at(m_impl->buffers, id.index()) : 0; }

int OpenAlAudio::sampleRate() const { return m_impl->rate; }

AudioClipId OpenAlAudio::createClip(const WavData& pcm, std::string_view clipName) {
    AudioClipId id = NullAudio::createClip(pcm, clipName);
    if (!id) return id;
    m_impl->makeCurrent();
    // Clears an error left by an earlier call, so that the checks below report on this upload.
    alGetError();
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    ALenum err = alGetError();
    if (err == AL_NO_ERROR) {
        alBufferData(buf, formatOf(pcm), pcm.bytes.data(), ALsizei(pcm.frameCount() * size_t(pcm.frameBytes())),
                     pcm.sampleRate);
        err = alGetError();
        if (err != AL_NO_ERROR) alDeleteBuffers(1, &buf);
    }
    if (err != AL_NO_ERROR) {
        Log::error("Audio clip '" + std::string(clipName) + "' could not be uploaded (" + alErrorText(err) + ")");
        // The base has already registered the clip. Undoing that keeps both sides in agreement,
        // and the caller gets an empty id.
        NullAudio::destroyClip(id);
        return {};
    }
    Impl::slot(m_impl->buffers, id.index()) = buf;
    return id;
}

void OpenAlAudio::destroyClip(AudioClipId id) {
    m_impl->makeCurrent();
    // Must be read before the base destroys the clip, because buffer() returns 0 for an id the
    // base does not know.
    ALuint buf = buffer(id);
    if (buf) {
        // A buffer still attached to a source cannot be deleted.
        forEachSource([&](AudioSourceId sid, const Source& s) {
            ALuint al = Impl::at(m_impl->sources, sid.index());
            if (s.clip == id && al) {
                alSourceStop(al);
                alSourcei(al, AL_BUFFER, 0);
                m_impl->held.erase(al);
            }
        });
        // Runs backwards because release() erases entry i and shifts the later ones down.
        for (size_t i = m_impl->oneShots.size(); i-- > 0;)
            if (m_impl->oneShots[i].clip == id) m_impl->release(i);
    }
    NullAudio::destroyClip(id);
    if (buf) {
        alDeleteBuffers(1, &buf);
        m_impl->buffers[id.index()] = 0;
    }
}

AudioSourceId OpenAlAudio::createSource() {
    AudioSourceId id = NullAudio::createSource();
    m_impl->makeCurrent();
    alGetError();
    ALuint al = 0;
    alGenSources(1, &al);
    ALenum err = alGetError();
    if (err != AL_NO_ERROR) {
        Log::error("Audio: no more sources (" + alErrorText(err) + ")");
        NullAudio::destroySource(id);
        return {};
    }
    alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
    // The slot is filled before pushSource(), which finds the voice through it and would otherwise
    // do nothing.
    Impl::slot(m_impl->sources, id.index()) = al;
    pushSource(id);
    return id;
}

void OpenAlAudio::destroySource(AudioSourceId id) {
    m_impl->makeCurrent();
    // The base call comes last because mainVoice() needs the id to be known still. One-shots go
    // back to the pool instead of being deleted with the main voice.
    if (ALuint al = mainVoice(id)) {
        reclaimOneShots(true, id);
        alSourceStop(al);
        alDeleteSources(1, &al);
        m_impl->held.erase(al);
        m_impl->sources[id.index()] = 0;
    }
    NullAudio::destroySource(id);
}

void OpenAlAudio::setClip(AudioSourceId id, AudioClipId clipId) {
    AudioClipId before = clip(id);
    NullAudio::setClip(id, clipId);
    AudioClipId after = clip(id);
    ALuint al = mainVoice(id);
    // Comparing what the base holds before and after leaves the voice alone when the clip did not
    // change, whether it was the same one or was refused.
    if (!al || after == before) return;
    m_impl->makeCurrent();
    // AL rejects a new buffer on a playing or paused source, so the voice stops first. When the
    // source has no clip now, buffer() gives 0, which detaches the old one.
    alSourceStop(al);
    m_impl->held.erase(al);
    alSourcei(al, AL_BUFFER, ALint(buffer(after)));
}

void OpenAlAudio::setSettings(AudioSourceId id, const AudioSourceSettings& s) {
    const Source* before = findSource(id);
    // Taken by value because before points at the live record, which the base call overwrites.
    AudioSourceSettings old = before ? before->settings : AudioSourceSettings{};
    NullAudio::setSettings(id, s);
    const Source* after = findSource(id);
    if (!after) return;
    // A source that only moved needs only its position.
    AudioSourceSettings moved = old;
    // The old settings with the new position equal the stored ones exactly when nothing else
    // changed. A move alone pushes the position; a move together with a volume change from 1 to
    // 0.5 pushes everything.
    moved.position = after->settings.position;
    pushSource(id, moved == after->settings ? Push::Position : Push::All);
}

void OpenAlAudio::pushSource(AudioSourceId id, Push what) {
    ALuint al = mainVoice(id);
    const Source* s = findSource(id);
    if (!al || !s) return;
    m_impl->makeCurrent();
    const AudioSourceSettings& st = s->settings;
    // Listener space, scaled by the blend: at 0 the sound sits in the head (no pan, full volume).
    Vec3 rel = listenerRotation().conjugate() * (st.position - listenerPosition()) * st.spatialBlend;
    auto apply = [&](ALuint v, float gain, bool loop) {
        // With an unrotated listener at the origin, a source at (4, 0, 10) and a blend of 0.5, rel
        // is (2, 0, 5) and AL receives (2, 0, -5).
        alSource3f(v, AL_POSITION, rel.x, rel.y, -rel.z);  // OpenAL looks down -z
        if (what == Push::Position) return;
        alSourcef(v, AL_GAIN, gain);
        alSourcef(v, AL_PITCH, st.pitch);
        alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(v, AL_REFERENCE_DISTANCE, st.minDistance);
        alSourcef(v, AL_MAX_DISTANCE, st.maxDistance);
        alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    };
    // Only the main voice may loop. A one-shot scales the source's volume: 0.5 with a scale of 0.5
    // gives a gain of 0.25.
    apply(al, st.volume, st.loop);
    for (auto& o : m_impl->oneShots)
        if (o.owner == id) apply(o.al, st.volume * o.scale, false);
}

void OpenAlAudio::play(AudioSourceId id) {
    const Source* s = findSource(id);
    ALuint al = mainVoice(id);
    if (!s || !al) {
        NullAudio::play(id);  // logs the unknown id
        return;
    }
    // Both flags are copied now because the base call changes the record that s points at.
    const bool wasHeld = s->paused;
    const bool mainWasStarted = s->playing;
    NullAudio::play(id);
    if (s->paused) return;  // refused: no clip
    pushSource(id);  // the listener may have moved while it was silent
    m_impl->makeCurrent();
    const bool global = paused();
    // After an own pause, one-shots go on from where they were, and so does a main voice that had
    // been started. If only one-shots were paused, control falls through and the main voice starts
    // from the beginning, as it does for a play() without a pause before it.
    if (wasHeld) {
        for (auto& o : m_impl->oneShots)
            if (o.owner == id) m_impl->start(o.al, false, global);
        if (mainWasStarted) {
            m_impl->start(al, false, global);
            return;
        }
    }
    if (s->playing) m_impl->start(al, true, global);
}

void OpenAlAudio::stop(AudioSourceId id) {
    NullAudio::stop(id);
    if (ALuint al = mainVoice(id)) {
        m_impl->makeCurrent();
        alSourceStop(al);
        // Without this, lifting the global pause would start the stopped voice again.
        m_impl->held.erase(al);
        reclaimOneShots(true, id);
    }
}

void OpenAlAudio::pause(AudioSourceId id) {
    NullAudio::pause(id);
    const Source* s = findSource(id);
    ALuint al = mainVoice(id);
    // The base decides whether the pause takes effect; if it did not set the flag, the AL voices
    // are left alone.
    if (!s || !al || !s->paused) return;
    m_impl->makeCurrent();
    // An own pause outlasts the global one: these voices wait for play().
    auto hold = [&](ALuint v) {
        alSourcePause(v);
        m_impl->held.erase(v);
    };
    hold(al);
    for (auto& o : m_impl->oneShots)
        if (o.owner == id) hold(o.al);
}

bool OpenAlAudio::isPlaying(AudioSourceId id) const {
    const Source* s = findSource(id);
    ALuint al = mainVoice(id);
    // A source's own pause counts as not playing, whereas voices under the global pause still
    // count through sounding().
    if (!s || !al || s->paused) return false;
    m_impl->makeCurrent();
    if (m_impl->sounding(al)) return true;
    for (auto& o : m_impl->oneShots)
        if (o.owner == id && m_impl->sounding(o.al)) return true;
    return false;
}

float OpenAlAudio::playbackTime(AudioSourceId id) const {
    ALuint al = mainVoice(id);
    if (!al) return 0.0f;
    m_impl->makeCurrent();
    ALint st = m_impl->state(al);
    // A voice that is rewound or finished reports 0, so the offset is read only while playing or
    // paused.
    if (st != AL_PLAYING && st != AL_PAUSED) return 0.0f;
    ALfloat t = 0;
    alGetSourcef(al, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlAudio::playOneShot(AudioSourceId id, AudioClipId clipId, float volumeScale) {
    const Source* s = findSource(id);
    size_t before = s ? s->oneShots.size() : 0;
    NullAudio::playOneShot(id, clipId, volumeScale);
    // The base shows that it accepted the shot by a longer list, so an unchanged count is taken as
    // a refusal.
    if (!s || s->oneShots.size() == before || !mainVoice(id)) return;
    m_impl->makeCurrent();
    // At the limit the oldest one-shot, whichever source owns it, is cut off. Its voice lands in
    // spare and is taken again just below.
    if (m_impl->oneShots.size() >= size_t(kMaxOneShots)) m_impl->release(0);
    ALuint al = 0;
    if (!m_impl->spare.empty()) {
        al = m_impl->spare.back();
        m_impl->spare.pop_back();
    } else {
        alGetError();
        alGenSources(1, &al);
        if (alGetError() != AL_NO_ERROR) {
            Log::warning("Audio: no voice free for a one-shot of '" + clipName(clipId) + "'");
            return;
        }
    }
    alSourcei(al, AL_BUFFER, ALint(buffer(clipId)));
    // Uses the scale the base stored, not the argument. The entry must be listed before
    // pushSource(), which reaches the new voice through this list to set its position, gain and
    // pitch.
    m_impl->oneShots.push_back({id, clipId, al, s->oneShots.back().volumeScale});
    pushSource(id);
    if (s->paused) {
        // A pooled voice is in the stopped state, which reclaimOneShots() would take for finished
        // at the next update(). Rewinding puts it in the initial state, so it stays.
        alSourceRewind(al);  // waits for the owner's play()
    } else {
        m_impl->start(al, true, paused());
    }
}

void OpenAlAudio::setListener(Vec3 position, Quat rotation) {
    NullAudio::setListener(position, rotation);
    // Positions are listener-relative; silent sources catch up when they start.
    for (AudioSourceId id : soundingSources()) pushSource(id, Push::Position);
}

void OpenAlAudio::setMasterVolume(float volume) {
    NullAudio::setMasterVolume(volume);
    m_impl->makeCurrent();
    // Reads the volume back from the base, so that AL follows the stored value rather than the
    // argument.
    alListenerf(AL_GAIN, masterVolume());
}

void OpenAlAudio::setPaused(bool p) {
    if (p == paused()) return;
    NullAudio::setPaused(p);
    m_impl->makeCurrent();
    if (p) {
        auto hold = [&](ALuint al) {
            // Only playing voices join held, so those that finished, were stopped or have their
            // own pause do not start when the global pause lifts.
            if (m_impl->state(al) == AL_PLAYING) {
                alSourcePause(al);
                m_impl->held.insert(al);
            }
        };
        for (ALuint al : m_impl->sources)
            if (al) hold(al);
        for (auto& o : m_impl->oneShots) hold(o.al);
    } else {
        for (ALuint al : m_impl->held) alSourcePlay(al);
        m_impl->held.clear();
    }
}

void OpenAlAudio::update(float dt) {
    NullAudio::update(dt);
    m_impl->makeCurrent();
    // The empty id has no effect here, because the owner is compared only when the first argument
    // is true.
    reclaimOneShots(false, {});
}

void OpenAlAudio::reclaimOneShots(bool all, AudioSourceId owner) {
    for (size_t i = m_impl->oneShots.size(); i-- > 0;) {
        const auto& o = m_impl->oneShots[i];
        // With all set, the owner's one-shots go whatever their state. Otherwise finished ones go
        // for all owners, and a held voice is kept because it is still due to play.
        bool done = all ? o.owner == owner : (m_impl->state(o.al) == AL_STOPPED && !m_impl->held.count(o.al));
        if (done) m_impl->release(i);
    }
}

bool OpenAlAudio::renderLoopback(std::span<int16_t> out, int frames) {
    // The output is interleaved stereo, so 441 frames need room for at least 882 values.
    if (!m_impl->loopback || frames <= 0 || out.size() < size_t(frames) * 2) return false;
    m_impl->makeCurrent();
    // A loopback device mixes only when asked, so this call is also what moves its playback
    // forward.
    alcRenderSamplesSOFT(m_impl->device, out.data(), frames);
    return true;
}

std::unique_ptr<AudioServer> createOpenAlAudio() {
    ALCdevice* device = openDefaultDeviceQuietly();
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // Failure yields a silent server, not null. Until Impl takes over the device, it has to be
    // closed by hand.
    if (!context) {
        if (device) alcCloseDevice(device);
        Log::warning("No sound device; running silent");
        return std::make_unique<NullAudio>();
    }
    auto impl = std::make_unique<OpenAlAudio::Impl>();
    impl->device = device;
    impl->context = context;
    // Stands as the rate if the query writes nothing.
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    impl->rate = rate;
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::info(std::string("Audio device: ") + (deviceName ? deviceName : "default"));
    return std::unique_ptr<AudioServer>(new OpenAlAudio(std::move(impl)));
}

std::unique_ptr<OpenAlAudio> createOpenAlLoopbackAudio(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::error("Audio: this OpenAL has no loopback device");
        return nullptr;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        Log::error("Audio: the loopback device did not open");
        return nullptr;
    }
    if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        Log::error("Audio: loopback rendering at " + std::to_string(sampleRate) + " Hz is not supported");
        return nullptr;
    }
    // Key and value pairs ended by 0. The stereo 16-bit layout must match what renderLoopback()
    // writes into its int16_t span, and turning HRTF off keeps its filtering out of the mix.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        Log::error("Audio: the loopback context could not be created");
        return nullptr;
    }
    auto impl = std::make_unique<OpenAlAudio::Impl>();
    impl->device = device;
    impl->context = context;
    impl->loopback = true;
    impl->rate = sampleRate;
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

}  // namespace ws
