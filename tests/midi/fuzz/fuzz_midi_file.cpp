// libFuzzer target: the whole conversion of a MIDI file, as a load runs it.
#include <cstdint>
#include <cstring>
#include <memory>

#include "midi_file.h"
#include "platform/win32.h"

// The reader reports unknown events in a message box; here nobody answers it.
int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    return IDOK;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so that any read past the end is caught.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    if (size != 0) std::memcpy(bytes.get(), data, size);
    MidiTiming timing{};
    MidiEvent* events = Midi_ParseFile(bytes.get(), size, &timing);
    if (events == nullptr) return 0;
    Midi_PackShortMessages(events);
    Midi_TicksToMs(events, &timing);
    std::uint32_t previous = 0;
    for (const MidiEvent* e = events; e->type != kMidiEndMarker; ++e) {
        if (e->time < previous) __builtin_trap();  // times never run backwards
        previous = e->time;
    }
    Midi_FreeEvents(events);
    return 0;
}
