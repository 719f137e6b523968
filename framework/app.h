// The application object: window, single-instance guard, start-up, frame loop and shut-down.
#pragma once

#include "framework/base.h"
#include "platform/win32.h"

class CApp : public CBase {
public:
    CApp();
    ~CApp() override;
    void Destroy() override;
    virtual int Run(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual ATOM RegisterWindowClass();
    virtual void CalcWindowRect();
    virtual bool CreateAppWindow();
    virtual int MessageLoop();

    void SetWindow(const char* caption, int x, int y, int width, int height);
    // Static, so it has no `this` and can serve where Win32 wants a plain function pointer; the
    // virtual WndProc, which needs an object, cannot.
    static LRESULT StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hWnd;
    WNDCLASSEXA windowClass;
    HANDLE hMutex;
    // A bare pointer, as mutexName is: the characters it points at must stay valid for as long as
    // it is read.
    const char* title;
    const char* mutexName;
    int windowWidth;
    int windowHeight;
    int windowX;
    int windowY;
    int clientWidth;
    int clientHeight;

private:
    void ReleaseWindowResources();
};

class CXApp : public CApp {
public:
    CXApp();
    ~CXApp() override;
    void Destroy() override;
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Overridden together with WndProc, so a call made through a CApp pointer reaches this class's
    // loop and message handling.
    int MessageLoop() override;

    int StartUp();
    int Frame();
    int Shutdown();

    bool active;
    bool quit;
    bool pauseWhenInactive;
    bool loopEnabled;
};

extern CXApp g_App;
