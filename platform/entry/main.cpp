// The process entry of a Windows program: hands over to WinMain with no command line, in the
// program's own folder as when started from its icon.
#include "platform/end_signals.h"
#include "platform/program_folder.h"
#include "platform/win32.h"

int main() {
    // Should the folder not be found, the program runs where it was started.
    platform::EnterProgramFolder();
    platform::EndOnTerminationSignals();
    char emptyCommandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
