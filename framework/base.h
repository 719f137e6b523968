// The root of the framework's classes: the debug log "DEBUG.TXT" and a message box.
#pragma once

#define FRAMEWORK_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

class CBase {
public:
    CBase();
    virtual ~CBase();
    virtual void Destroy();

    // Appends one line to the log; a log that cannot be opened loses the line.
    void Log(const char* format, ...) FRAMEWORK_PRINTF(2, 3);
    // Shows the formatted text, cut at 255 characters, in a box owned by the active window.
    int Message(const char* format, ...) FRAMEWORK_PRINTF(2, 3);
    void DeleteLog();

protected:
    const char* logFile;
};
