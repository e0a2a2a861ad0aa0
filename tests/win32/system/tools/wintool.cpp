// SPDX-License-Identifier: MIT
// A helper for the Windows program's system tests, run under Wine beside the program: it plays
// the screen-saver host's part (a preview window of its own) and looks at the desktop's windows.
// It reads one command a line from standard input and answers each with one line:
//   host W H [hidden]   make a host window with a W x H client area; answers its handle (decimal)
//   show | hide | destroy   the host window; answers "ok"
//   count TITLE         how many visible top-level windows have exactly this title
//   find TITLE          the handle of a top-level window with this title, or 0
//   owner TITLE         the handle of that window's owner, or 0
//   enabled HANDLE      1 when the window takes input, else 0
//   class TITLE         the window class of that window, or "-"
//   child               the window class of the host window's first child, or "-"
//   item TITLE ID       the text of the control with this id (decimal) in that window
//   foreground          the title of the foreground window
//   close TITLE         asks the window with this title to close, as its close box does ("ok")
//   origin              where the host window's client area starts on the screen, "X Y"
//   paint               paints the preview into the host window from this process, as the
//                       program's preview does (Wine shows only a process's own painting)
//   press TITLE         presses the default button of the message box with this title ("ok")
//   text TITLE          the text of the message box with this title (its static control)
//   screen              the screen's size, "W H"
//   quit
// The host window is painted magenta, so whatever the program paints into it is easy to tell.

#include "support/Windows.h"
#include "win32/preview/PreviewPainter.h"

#include <windows.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

HWND host = nullptr;
std::unique_ptr<fish::win32::PreviewPainter> painter;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Search {
    std::string title;
    bool visibleOnly = false;
    HWND found = nullptr;
    int count = 0;
};

BOOL CALLBACK Visit(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<Search*>(data);
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    if (search.title == text && (!search.visibleOnly || IsWindowVisible(window))) {
        ++search.count;
        if (!search.found)
            search.found = window;
    }
    return TRUE;
}

Search Look(const std::string& title, bool visibleOnly)
{
    Search search{title, visibleOnly};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search;
}

std::string Handle(HWND window)
{
    return std::to_string(static_cast<long long>(reinterpret_cast<LONG_PTR>(window)));
}

std::string Answer(const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest.front() == ' ')
        rest.erase(0, 1);

    if (command == "host") {
        int width = 0;
        int height = 0;
        std::string hidden;
        std::istringstream(rest) >> width >> height >> hidden;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = HostProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
        windowClass.lpszClassName = "FishSaverTestHost";
        RegisterClassA(&windowClass);
        RECT frame{0, 0, width, height};
        AdjustWindowRect(&frame, WS_OVERLAPPED | WS_CAPTION, FALSE);
        host =
            CreateWindowExA(0, windowClass.lpszClassName, "Test host", WS_OVERLAPPED | WS_CAPTION,
                            40, 40, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                            nullptr, windowClass.hInstance, nullptr);
        if (hidden != "hidden")
            ShowWindow(host, SW_SHOWNOACTIVATE);
        return Handle(host);
    }
    if (command == "show" || command == "hide") {
        ShowWindow(host, command == "show" ? SW_SHOWNOACTIVATE : SW_HIDE);
        return "ok";
    }
    if (command == "destroy") {
        DestroyWindow(host);
        return "ok";
    }
    if (command == "count")
        return std::to_string(Look(rest, true).count);
    if (command == "find")
        return Handle(Look(rest, false).found);
    if (command == "owner") {
        const HWND found = Look(rest, false).found;
        return Handle(found ? GetWindow(found, GW_OWNER) : nullptr);
    }
    if (command == "enabled") {
        const auto window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(std::stoll(rest)));
        return IsWindowEnabled(window) ? "1" : "0";
    }
    if (command == "class") {
        char name[256] = "-";
        if (const HWND found = Look(rest, false).found)
            GetClassNameA(found, name, sizeof name);
        return name;
    }
    if (command == "item") {
        const std::size_t space = rest.rfind(' ');
        const HWND found = Look(rest.substr(0, space), true).found;
        char text[1024] = {};
        if (found && space != std::string::npos)
            GetDlgItemTextA(found, std::stoi(rest.substr(space + 1)), text, sizeof text);
        return found ? text : "none";
    }
    if (command == "foreground") {
        char text[512] = {};
        GetWindowTextA(GetForegroundWindow(), text, sizeof text);
        return text;
    }
    if (command == "close") {
        const HWND found = Look(rest, true).found;
        if (!found)
            return "none";
        PostMessageA(found, WM_CLOSE, 0, 0);
        return "ok";
    }
    if (command == "origin") {
        POINT origin{0, 0};
        ClientToScreen(host, &origin);
        return std::to_string(origin.x) + " " + std::to_string(origin.y);
    }
    if (command == "paint") {
        painter = std::make_unique<fish::win32::PreviewPainter>(host);
        painter->Paint();
        return "ok";
    }
    if (command == "child") {
        char name[256] = "-";
        if (const HWND child = host ? GetWindow(host, GW_CHILD) : nullptr)
            GetClassNameA(child, name, sizeof name);
        return name;
    }
    if (command == "press" || command == "text") {
        const HWND box = Look(rest, true).found;
        if (!box)
            return "none";
        if (command == "press") {
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return "ok";
        }
        return fish::test::MessageBoxText(box);
    }
    if (command == "screen")
        return std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " " +
               std::to_string(GetSystemMetrics(SM_CYSCREEN));
    return "unknown command: " + line;
}

// Standard input is read on a thread of its own; each line reaches the window thread as a message.
constexpr UINT kLineMessage = WM_APP + 1;

DWORD WINAPI ReadLines(void* mainThread)
{
    const DWORD thread = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(mainThread));
    std::string line;
    while (std::getline(std::cin, line))
        PostThreadMessageA(thread, kLineMessage, 0,
                           reinterpret_cast<LPARAM>(new std::string(line)));
    PostThreadMessageA(thread, kLineMessage, 0, reinterpret_cast<LPARAM>(new std::string("quit")));
    return 0;
}

}

int main()
{
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); // this thread's queue exists from here on
    const auto self = reinterpret_cast<void*>(static_cast<UINT_PTR>(GetCurrentThreadId()));
    CloseHandle(CreateThread(nullptr, 0, ReadLines, self, 0, nullptr));
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == kLineMessage) {
            std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(message.lParam));
            if (*line == "quit")
                break;
            std::cout << Answer(*line) << std::endl;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    painter.reset();
    if (host && IsWindow(host))
        DestroyWindow(host);
    return 0;
}
