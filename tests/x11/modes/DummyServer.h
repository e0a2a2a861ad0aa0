// SPDX-License-Identifier: MIT
#pragma once

// Tests on the Xorg server with the dummy video driver, which has real display modes
// (1024x768 at 60, 75 and 85 Hz, 800x600 at 60, 72 and 85 Hz, among the server's own).
//
// The test command starts it and names it in FISHSAVER_XORG_DISPLAY; FISHSAVER_XORG_LOCK names a
// file that every test changing its modes holds locked, so tests run in parallel never see each
// other's modes. A mode change outlives the program that made it: each test gets the server back
// as it found it. The server is read with the xrandr tool, so the checks do not rest on the code
// they check.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace fish::test {

struct XrandrMode {
    std::string id;   // "0x5e"
    std::string name; // "1024x768_60"
    int width = 0;
    int height = 0;
    double rate = 0;   // hertz, as xrandr computes it
    std::string clock; // dot clock as xrandr prints it, "78.750MHz"
    bool current = false;
};

struct XrandrState {
    int screenWidth = 0;
    int screenHeight = 0;
    std::string output;            // the primary output
    std::vector<XrandrMode> modes; // the primary output's modes, in xrandr's order
    const XrandrMode* Current() const;
};

// Runs a shell command; its standard output, and its exit status in `status` when given.
std::string RunCommand(const std::string& command, int* status = nullptr);

// The display name in single quotes for a shell command.
std::string Quoted(const std::string& text);

XrandrState ReadXrandr(const std::string& display);

// Puts a mode (by id) on the primary output with the xrandr tool; true when it worked.
bool SetModeWithXrandr(const std::string& display, const std::string& output,
                       const std::string& modeId);

struct ScreenFacts {
    int width = 0, height = 0, widthMm = 0, heightMm = 0, depth = 0;
    bool operator==(const ScreenFacts&) const = default;
};

inline void PrintTo(const ScreenFacts& s, std::ostream* os)
{
    *os << s.width << "x" << s.height << " pixels, " << s.widthMm << "x" << s.heightMm
        << " mm, depth " << s.depth;
}

// The screen as a fresh connection sees it.
ScreenFacts ReadScreen(const std::string& display);

class DummyServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string server; // FISHSAVER_XORG_DISPLAY
    XrandrState before; // the server as the test found it
    ScreenFacts screenBefore;

private:
    int lockFd_ = -1;
};

}
