/*
 * Implements the buffer calls as checked reads and writes of a voice that the mixer plays from
 * another thread. Secondary buffers register their voice for their whole lifetime and touch its
 * changing state under the mixer's lock. Play and Stop merely flip flags there, and the next mix
 * acts on them. Primary buffers have no voice, so their calls take no lock and return fixed or
 * stored values.
 */
#include "dsound/sound_buffer.h"

#include <mutex>

#include "dsound/audio_faults.h"
#include "dsound/mixer.h"

namespace platform::dsound {

bool PlayableFormat(const WAVEFORMATEX* format) {
    if (format == nullptr || format->wFormatTag != WAVE_FORMAT_PCM) return false;
    if (format->nChannels < 1 || format->nChannels > 2) return false;
    if (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) return false;
    // For 16-bit stereo this requires 2 * 16 / 8 = 4 bytes per frame, and at 44100 Hz the last
    // check then requires 176400 bytes per second.
    if (format->nBlockAlign != format->nChannels * format->wBitsPerSample / 8) return false;
    if (format->nSamplesPerSec < DSBFREQUENCY_MIN || format->nSamplesPerSec > DSBFREQUENCY_MAX)
        return false;
    return format->nAvgBytesPerSec == format->nSamplesPerSec * format->nBlockAlign;
}

SecondaryBuffer::SecondaryBuffer(const WAVEFORMATEX& format, DWORD bytes, DWORD flags)
    : voice_(format, bytes), flags_(flags) {
    // Registered last, when the voice is fully built, since a mix may look at it at once.
    Mixer::Get().Add(&voice_);
}

SecondaryBuffer::~SecondaryBuffer() {
    // Must happen before the voice member is destroyed, or the audio thread could read freed
    // samples.
    Mixer::Get().Remove(&voice_);
}

HRESULT SecondaryBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
    // Both cursors are read under one lock, so they describe the same moment.
    std::lock_guard guard(Mixer::Get().Lock());
    if (playCursor != nullptr) *playCursor = voice_.PlayCursor();
    if (writeCursor != nullptr) *writeCursor = voice_.WriteCursor();
    return DS_OK;
}

HRESULT SecondaryBuffer::GetFrequency(DWORD* frequency) {
    if (frequency == nullptr) return DSERR_INVALIDPARAM;
    if ((flags_ & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
    std::lock_guard guard(Mixer::Get().Lock());
    *frequency = voice_.frequency;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetPan(LONG* pan) {
    if (pan == nullptr) return DSERR_INVALIDPARAM;
    if ((flags_ & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
    std::lock_guard guard(Mixer::Get().Lock());
    *pan = voice_.pan;
    return DS_OK;
}

HRESULT SecondaryBuffer::GetVolume(LONG* volume) {
    if (volume == nullptr) return DSERR_INVALIDPARAM;
    if ((flags_ & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
    std::lock_guard guard(Mixer::Get().Lock());
    *volume = voice_.volume;
    return DS_OK;
}

HRESULT SecondaryBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1,
                              LPVOID* part2, DWORD* bytes2, DWORD flags) {
    if (part1 == nullptr || bytes1 == nullptr) return DSERR_INVALIDPARAM;
    *part1 = nullptr;
    *bytes1 = 0;
    if (part2 != nullptr) *part2 = nullptr;
    if (bytes2 != nullptr) *bytes2 = 0;
    if (AudioFaulted(testing::AudioFault::BufferLock)) return DSERR_INVALIDCALL;

    std::lock_guard guard(Mixer::Get().Lock());
    const DWORD size = voice_.Bytes();
    // The write cursor moves with playback, so it is read here under the lock, and the caller's
    // offset is ignored.
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = voice_.WriteCursor();
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;

    // A range running past the end wraps to the start. With a size of 1000, an offset of 900 and
    // 300 bytes, the first part is 100 bytes and the second 200. Comparing with size - offset
    // avoids the overflow that offset + bytes could have.
    DWORD first = bytes <= size - offset ? bytes : size - offset;
    DWORD second = bytes - first;
    // Checked before the outputs are filled, so a refused call leaves them null and zero.
    if (second > 0 && (part2 == nullptr || bytes2 == nullptr)) return DSERR_INVALIDPARAM;
    *part1 = voice_.Data() + offset;
    *bytes1 = first;
    if (second > 0) {
        *part2 = voice_.Data();
        *bytes2 = second;
    }
    return DS_OK;
}

// Leaves the position alone, so playback resumes where Stop left it. A voice that ran to its end
// without looping was already rewound to 0 by the mix.
HRESULT SecondaryBuffer::Play(DWORD, DWORD, DWORD flags) {
    std::lock_guard guard(Mixer::Get().Lock());
    voice_.playing = true;
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(DWORD position) {
    std::lock_guard guard(Mixer::Get().Lock());
    if (position >= voice_.Bytes()) return DSERR_INVALIDPARAM;
    // The voice rounds down to a whole frame: with 4-byte frames, 1003 becomes byte 1000.
    voice_.SetPosition(position);
    return DS_OK;
}

HRESULT SecondaryBuffer::SetFormat(const WAVEFORMATEX*) {
    return DSERR_INVALIDCALL;
}

HRESULT SecondaryBuffer::SetFrequency(DWORD frequency) {
    if ((flags_ & DSBCAPS_CTRLFREQUENCY) == 0) return DSERR_CONTROLUNAVAIL;
    std::lock_guard guard(Mixer::Get().Lock());
    // Replaced before the range check, which would otherwise refuse this special value. The
    // format's own rate passed the same limits at creation.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = voice_.Format().nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    voice_.frequency = frequency;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetPan(LONG pan) {
    if ((flags_ & DSBCAPS_CTRLPAN) == 0) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard guard(Mixer::Get().Lock());
    // The mix turns a positive pan into attenuation of the left channel and a negative one into
    // attenuation of the right.
    voice_.pan = pan;
    return DS_OK;
}

HRESULT SecondaryBuffer::SetVolume(LONG volume) {
    if ((flags_ & DSBCAPS_CTRLVOLUME) == 0) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard guard(Mixer::Get().Lock());
    voice_.volume = volume;
    return DS_OK;
}

// The position is kept. Once this returns, no mix adds the voice until Play is called again.
HRESULT SecondaryBuffer::Stop() {
    std::lock_guard guard(Mixer::Get().Lock());
    voice_.playing = false;
    return DS_OK;
}

HRESULT SecondaryBuffer::Unlock(LPVOID part1, DWORD, LPVOID, DWORD) {
    if (part1 == nullptr) return DSERR_INVALIDPARAM;
    // Hands the written bytes over: the mixer reads them only after taking the same lock.
    std::lock_guard guard(Mixer::Get().Lock());
    return DS_OK;
}

HRESULT PrimaryBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) {
    if (playCursor != nullptr) *playCursor = 0;
    if (writeCursor != nullptr) *writeCursor = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetFrequency(DWORD* frequency) {
    if (frequency == nullptr) return DSERR_INVALIDPARAM;
    *frequency = format_.nSamplesPerSec;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetPan(LONG* pan) {
    if (pan == nullptr) return DSERR_INVALIDPARAM;
    *pan = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetVolume(LONG* volume) {
    if (volume == nullptr) return DSERR_INVALIDPARAM;
    *volume = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (!PlayableFormat(format)) return DSERR_BADFORMAT;
    format_ = *format;
    // Only the fixed structure is copied, so the stored format must not announce extra bytes after
    // it.
    format_.cbSize = 0;
    return DS_OK;
}

}  // namespace platform::dsound
