/*
 * Formats printf-style text for a debug log or a message box. Each log call opens the file,
 * appends one finished line and closes it again, so no handle stays open between calls.
 */
#include "framework/base.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/win32.h"

CBase::CBase() : logFile("DEBUG.TXT") {}

CBase::~CBase() {}

void CBase::Destroy() {
    Log("CBase::Destroy");
}

void CBase::Log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it gets a copy and `args` stays fresh for
    // the pass that writes.
    std::va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);

    // The log is a text-mode file: every line end is CR LF.
    std::string line;
    line.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\n') line += '\r';
        line += c;
    }
    line += "\r\n";

    // Binary mode, because the line ends already carry their CR and text mode would add another.
    std::FILE* file = std::fopen(logFile, "ab");
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

int CBase::Message(const char* format, ...) {
    char text[256];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return MessageBoxA(GetActiveWindow(), text, "X : message", MB_OK);
}

void CBase::DeleteLog() {
    DeleteFileA(logFile);
}
