// Secondary and primary DirectSound buffers.
#pragma once

#include "com/ref_counted.h"
#include "dsound/voice.h"
#include "platform/directsound.h"

namespace platform::dsound {

// Checks what the mixer can play: PCM, 1 or 2 channels of 8 or 16 bits, consistent sizes.
bool PlayableFormat(const WAVEFORMATEX* format);

// Couples a COM-style buffer object to the voice that the mixer reads. The mixer keeps a pointer
// to the member itself, so the object must stay at one address from construction to destruction.
class SecondaryBuffer final : public com::RefCounted<IDirectSoundBuffer> {
public:
    SecondaryBuffer(const WAVEFORMATEX& format, DWORD bytes, DWORD flags);
    ~SecondaryBuffer() override;

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFrequency(DWORD* frequency) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT GetVolume(LONG* volume) override;
    // The returned pointers lead straight into the voice's sample memory, so they must not be used
    // after the buffer is destroyed. The mixer's lock is not held between this call and Unlock.
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, DWORD* bytes1, LPVOID* part2,
                 DWORD* bytes2, DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;

private:
    Voice voice_;
    // Creation flags, never changed afterwards, so they are tested without the lock. They decide
    // whether frequency, pan and volume may be read or set.
    DWORD flags_;
};

// The primary buffer only carries the output format; the device always mixes 44100 Hz stereo.
class PrimaryBuffer final : public com::RefCounted<IDirectSoundBuffer> {
public:
    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFrequency(DWORD* frequency) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT GetVolume(LONG* volume) override;
    // There is no sample memory behind this buffer, so locking and positioning are refused.
    HRESULT Lock(DWORD, DWORD, LPVOID*, DWORD*, LPVOID*, DWORD*, DWORD) override {
        return DSERR_INVALIDCALL;
    }
    // Play and Stop succeed without effect, as the output's running depends on the open count and
    // not on this buffer.
    HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }

private:
    // Starts as 16-bit stereo PCM: 4 bytes per frame, 44100 * 4 = 176400 bytes per second.
    WAVEFORMATEX format_{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
};

}  // namespace platform::dsound
