// The process entry of a Windows program: hands over to WinMain with no command line.
#include "platform/end_signals.h"
#include "platform/win32.h"

int main() {
    platform::EndOnTerminationSignals();
    char emptyCommandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
