// The DirectSound device object and DirectSoundCreate.
#include <new>

#include "com/ref_counted.h"
#include "dsound/audio_faults.h"
#include "dsound/audio_output.h"
#include "dsound/sound_buffer.h"
#include "host/faults.h"
#include "platform/directsound.h"

namespace platform::dsound {
namespace {

// Holds one open on the audio output for as long as the object lives, so the output keeps running
// until the last holder has gone.
class DirectSound final : public com::RefCounted<IDirectSound> {
public:
    DirectSound() { OpenOutput(); }
    ~DirectSound() override { CloseOutput(); }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
        // The accepted levels form one unbroken range, and zero lies outside it, which leaves zero
        // free to mean that no level has been set.
        if (window == nullptr || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
            return DSERR_INVALIDPARAM;
        level_ = level;
        return DS_OK;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                              IUnknown* outer) override {
        if (buffer == nullptr) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        // 36 is the description's size in a 32-bit program.
        if (desc == nullptr || outer != nullptr ||
            (desc->dwSize != 36 && desc->dwSize != sizeof(DSBUFFERDESC)))
            return DSERR_INVALIDPARAM;
        // Buffers are refused until SetCooperativeLevel has succeeded once.
        if (level_ == 0) return DSERR_PRIOLEVELNEEDED;
        if (AudioFaulted(testing::AudioFault::CreateSoundBuffer)) return DSERR_OUTOFMEMORY;

        // A primary buffer has neither size nor format of its own at creation; its format is
        // changed later through SetFormat.
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr) return DSERR_INVALIDPARAM;
            *buffer = new (std::nothrow) PrimaryBuffer;
            return *buffer != nullptr ? DS_OK : DSERR_OUTOFMEMORY;
        }
        // This must come before the size checks: it rejects a null format, which they dereference,
        // and a zero block size, by which the voice later divides.
        if (!PlayableFormat(desc->lpwfxFormat)) return DSERR_BADFORMAT;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX ||
            desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign)
            return DSERR_INVALIDPARAM;
        // The voice allocates its sample memory while it is built, so a plain nothrow new would
        // not catch that failure. On failure the caller's pointer stays null, as set above.
        try {
            *buffer = new SecondaryBuffer(*desc->lpwfxFormat, desc->dwBufferBytes, desc->dwFlags);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
        return DS_OK;
    }

private:
    DWORD level_ = 0;
};

}  // namespace
}  // namespace platform::dsound

HRESULT DirectSoundCreate(const GUID*, IDirectSound** directSound, IUnknown* outer) {
    if (directSound == nullptr || outer != nullptr) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (platform::Faulted(platform::testing::Fault::DirectSoundCreate))
        return platform::FaultResultFor(platform::testing::Fault::DirectSoundCreate);
    *directSound = new (std::nothrow) platform::dsound::DirectSound;
    return *directSound != nullptr ? DS_OK : DSERR_OUTOFMEMORY;
}
