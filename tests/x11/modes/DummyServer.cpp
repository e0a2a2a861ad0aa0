// SPDX-License-Identifier: MIT
#include "DummyServer.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace fish::test {

// The pointer leads into this state's own vector, so it is good only while the state lives. On a
// temporary, as in ReadXrandr(server).Current()->id, that is until the end of the full expression.
const XrandrMode* XrandrState::Current() const
{
    for (const XrandrMode& mode : modes) {
        if (mode.current)
            return &mode;
    }
    return nullptr;
}

// The status is the wait status from pclose, so callers take it apart with WIFEXITED and
// WEXITSTATUS. When popen fails it is left untouched, which is why callers preset it to -1.
std::string RunCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads to the end before pclose, so that a command with much output can finish writing.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
    const int result = pclose(pipe);
    if (status)
        *status = result;
    return output;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and a new one opened: a'b becomes 'a'\''b'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

XrandrState ReadXrandr(const std::string& display)
{
    XrandrState state;
    std::istringstream lines(RunCommand("xrandr --display " + Quoted(display) + " --verbose"));
    const std::regex screenLine(R"(^Screen 0: .*current (\d+) x (\d+),)");
    const std::regex outputLine(R"(^(\S+) connected primary )");
    // Matches a line such as "  800x600 (0x5e) 40.000MHz +HSync"; the exact two-space indent tells
    // it from the deeper h: and v: lines.
    const std::regex modeLine(R"(^  (\S+) \((0x[0-9a-f]+)\) +(\S+MHz).*)");
    const std::regex widthLine(R"(^\s+h: width\s+(\d+) )");
    const std::regex heightLine(R"(^\s+v: height\s+(\d+) .*clock\s+([0-9.]+)Hz)");
    bool inPrimary = false;
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, screenLine)) {
            state.screenWidth = std::stoi(m[1]);
            state.screenHeight = std::stoi(m[2]);
        } else if (!line.empty() && line[0] != ' ' && line[0] != '\t') {
            // An unindented line starts a new section, so this also turns inPrimary off at the
            // next output and keeps that output's modes out of the list.
            inPrimary = std::regex_search(line, m, outputLine);
            if (inPrimary)
                state.output = m[1];
        } else if (inPrimary && std::regex_match(line, m, modeLine)) {
            XrandrMode mode;
            mode.name = m[1];
            mode.id = m[2];
            mode.clock = m[3];
            mode.current = line.find("*current") != std::string::npos;
            state.modes.push_back(mode);
        } else if (inPrimary && !state.modes.empty() && std::regex_search(line, m, widthLine)) {
            // The h: and v: lines follow the mode they describe, so they fill in the last one
            // added; the check for an empty list guards back().
            state.modes.back().width = std::stoi(m[1]);
        } else if (inPrimary && !state.modes.empty() && std::regex_search(line, m, heightLine)) {
            state.modes.back().height = std::stoi(m[1]);
            state.modes.back().rate = std::stod(m[2]);
        }
    }
    return state;
}

bool SetModeWithXrandr(const std::string& display, const std::string& output,
                       const std::string& modeId)
{
    // Stays -1 if the command cannot be started, which then counts as failure.
    int status = -1;
    RunCommand("xrandr --display " + Quoted(display) + " --output " + Quoted(output) + " --mode " +
                   Quoted(modeId) + " 2>&1",
               &status);
    return status == 0;
}

// Xlib keeps the screen size it got when connecting, so a new connection is opened for each
// reading. Without a display, all the facts are zero.
ScreenFacts ReadScreen(const std::string& display)
{
    ScreenFacts facts;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return facts;
    const int screen = DefaultScreen(connection);
    facts = {DisplayWidth(connection, screen), DisplayHeight(connection, screen),
             DisplayWidthMM(connection, screen), DisplayHeightMM(connection, screen),
             DefaultDepth(connection, screen)};
    XCloseDisplay(connection);
    return facts;
}

void DummyServerTest::SetUp()
{
    const char* name = std::getenv("FISHSAVER_XORG_DISPLAY");
    // The skip leaves only this function: a derived SetUp still goes on and must check for itself,
    // and TearDown still runs, with an empty server name.
    if (!name || !*name)
        GTEST_SKIP() << "FISHSAVER_XORG_DISPLAY is not set: no Xorg dummy server to test modes on";
    server = name;
    if (const char* lock = std::getenv("FISHSAVER_XORG_LOCK"); lock && *lock) {
        // Close-on-exec keeps programs started by the test from inheriting the descriptor, which
        // would hold the lock after the test has closed its own.
        lockFd_ = open(lock, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(lockFd_, 0) << "cannot open " << lock;
        ASSERT_EQ(flock(lockFd_, LOCK_EX), 0);
    }
    // Read only once the lock is held, or another test's mode could be taken for the original.
    before = ReadXrandr(server);
    ASSERT_NE(before.Current(), nullptr) << "no current mode on " << server;
    screenBefore = ReadScreen(server);
}

void DummyServerTest::TearDown()
{
    if (!server.empty() && before.Current()) {
        const XrandrState now = ReadXrandr(server);
        if (!now.Current() || now.Current()->id != before.Current()->id)
            SetModeWithXrandr(server, before.output, before.Current()->id);
        // The right mode can be back while the screen's size in pixels or millimetres is still
        // off, so that is put right separately, after the mode.
        if (ReadScreen(server) != screenBefore) {
            RunCommand("xrandr --display " + Quoted(server) + " --fb " +
                       std::to_string(screenBefore.width) + "x" +
                       std::to_string(screenBefore.height) + " --fbmm " +
                       std::to_string(screenBefore.widthMm) + "x" +
                       std::to_string(screenBefore.heightMm) + " 2>&1");
        }
    }
    // Closing gives up the lock, so it comes last, when the server is as it was found.
    if (lockFd_ >= 0)
        close(lockFd_);
}

}
