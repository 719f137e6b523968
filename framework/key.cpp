/*
 * Reads the DirectInput keyboard and turns it into hold counters. Read marks the keys that are
 * down in latches; Update calls it, advances each counter by one frame and clears the latches. The
 * first Read also runs Init and does not repeat it after a failure: later Reads just return -1.
 */
#include "framework/key.h"

CXKey::CXKey()
    : directInput(nullptr),
      device(nullptr),
      hInstance(nullptr),
      hWnd(nullptr),
      initStarted(false),
      ready(false),
      latches{},
      counters{} {}

CXKey::~CXKey() {}

void CXKey::Destroy() {
    if (ready) Release();
    Log("CXKey::Destroy");
}

int CXKey::Update() {
    // While reading fails no counter moves, so a key held at 12 still shows 12 until a read
    // succeeds.
    if (Read() != 0) return 0;
    for (int i = 0; i < kKeyCount; ++i) {
        AdvanceHoldCount(counters[i], latches[i] != 0);
        latches[i] = 0;
    }
    return 0;
}

HoldCount CXKey::GetKey(int code) {
    // The same value a key gives in the frame after its release.
    if (code < 0 || code >= kKeyCount) return -1;
    return counters[code];
}

int CXKey::Read() {
    if (!initStarted) Init();
    if (!ready) return -1;
    HRESULT acquired = device->Acquire();
    // S_FALSE means the keyboard was already acquired, the usual answer after the first frame.
    if (acquired != DI_OK && acquired != S_FALSE) return -1;
    BYTE state[256];
    if (FAILED(device->GetDeviceState(sizeof state, state))) return -1;
    for (int i = 0; i < kKeyCount; ++i)
        if (state[i] & 0x80) latches[i] = 1;
    return 0;
}

int CXKey::Init() {
    hInstance = GetModuleHandleA(nullptr);
    // Finds only a window of the calling thread, so the first Read belongs on the thread that owns
    // the game's window.
    hWnd = GetActiveWindow();
    initStarted = true;
    if (FAILED(DirectInput8Create(hInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<LPVOID*>(&directInput), nullptr))) {
        directInput = nullptr;
        Log("DirectInput8Create\t\t: Keyboard Failed");
        Log("CXKey::Init\t\t: Failed");
        return -1;
    }
    Log("DirectInput8Create\t\t: Keyboard Succeeded");
    if (SetupKey() != 0) {
        Log("CXKey::SetupKey\t\t: Failed");
        Log("CXKey::Init\t\t: Failed");
        return -1;
    }
    Log("CXKey::SetupKey\t\t: Succeeded");
    ready = true;
    Log("CXKey::Init\t\t: Succeeded");
    return 0;
}

int CXKey::SetupKey() {
    if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &device, nullptr))) {
        device = nullptr;
        Log("CreateDevice\t\t: Keyboard Failed");
        // Release drops whatever was made so far, leaving both pointers null.
        Release();
        return -1;
    }
    Log("CreateDevice\t\t: Keyboard Succeeded");
    if (FAILED(device->SetDataFormat(&c_dfDIKeyboard))) {
        Log("SetDataFormat\t\t: Keyboard Failed");
        Release();
        return -1;
    }
    Log("SetDataFormat\t\t: Keyboard Succeeded");
    if (FAILED(device->SetCooperativeLevel(hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        Log("SetCooperativeLevel\t: Keyboard Failed");
        Release();
        return -1;
    }
    Log("SetCooperativeLevel\t: Keyboard Succeeded");
    return 0;
}

void CXKey::Release() {
    if (directInput == nullptr) return;
    if (device != nullptr) {
        device->Unacquire();
        device->Release();
        device = nullptr;
    }
    directInput->Release();
    directInput = nullptr;
}
