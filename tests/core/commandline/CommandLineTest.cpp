// SPDX-License-Identifier: MIT
#include "core/commandline/CommandLine.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// Feeds argument lists, without the program name, to ReadCommandLine and checks the LaunchRequest
// that comes back. A table run through DispatchTest covers the one-letter switches; the
// LongOptions tests cover the options spelled as words, their values and their combinations. Bad
// values must end in Road::Error with a text, while an unknown switch falls back to the saver.
// ModeSwitchOf and ParseWindowId are also tested directly.
struct Case {
    std::vector<std::string> args;
    Road road;
    // Empty in each row whose road is not Preview.
    std::string previewWindow;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// The quotes keep empty arguments visible: {"p", ""} prints as args: 'p' ''.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << "args:";
    for (const auto& a : c.args)
        *out << " '" << a << "'";
}

class DispatchTest : public ::testing::TestWithParam<Case> {};

TEST_P(DispatchTest, PicksTheRoad)
{
    LaunchRequest request = ReadCommandLine(GetParam().args);
    EXPECT_EQ(request.road, GetParam().road);
    // Compared for every road, so a row such as {"/s", "999"} also fails if the second argument is
    // stored where it should be ignored.
    EXPECT_EQ(request.previewWindow, GetParam().previewWindow);
}

// Each row follows the same steps: drop empty arguments, drop one "-" or "/", upper-case, look at
// the first character. C is the configuration, L is none, P with a second argument is the preview,
// and the rest run the saver. So "--p" leaves "-P", whose "-" matches no letter, and in {"", "",
// "/p", "", "77"} the 77 counts as argument 2.
INSTANTIATE_TEST_SUITE_P(
    Table, DispatchTest,
    ::testing::Values(Case{{}, Road::Saver, ""}, Case{{"s"}, Road::Saver, ""},
                      Case{{"S"}, Road::Saver, ""}, Case{{"-s"}, Road::Saver, ""},
                      Case{{"/S"}, Road::Saver, ""}, Case{{"c"}, Road::Configuration, ""},
                      Case{{"/c"}, Road::Configuration, ""}, Case{{"-C"}, Road::Configuration, ""},
                      // Only the first character counts.
                      Case{{"/c:1234"}, Road::Configuration, ""},
                      Case{{"Config"}, Road::Configuration, ""}, Case{{"Later"}, Road::None, ""},
                      Case{{"/l"}, Road::None, ""}, Case{{"sideways"}, Road::Saver, ""},
                      // Only one prefix character is removed.
                      Case{{"//c"}, Road::Saver, ""}, Case{{"--p", "123"}, Road::Saver, ""},
                      Case{{"-/c"}, Road::Saver, ""},
                      // A lone prefix character leaves nothing to dispatch on: the saver.
                      Case{{"-"}, Road::Saver, ""}, Case{{"/"}, Road::Saver, ""},
                      // "P" takes argument 2 unchanged; without it the saver runs.
                      Case{{"/p", "12345"}, Road::Preview, "12345"},
                      Case{{"-P", "abc"}, Road::Preview, "abc"}, Case{{"/p"}, Road::Saver, ""},
                      Case{{"p", ""}, Road::Saver, ""},
                      // A second argument is ignored with every other switch.
                      Case{{"/s", "999"}, Road::Saver, ""},
                      Case{{"/c", "999"}, Road::Configuration, ""},
                      // Empty arguments are skipped like blanks.
                      Case{{"", "/c"}, Road::Configuration, ""},
                      Case{{"", "", "/p", "", "77"}, Road::Preview, "77"},
                      Case{{"x", "y"}, Road::Saver, ""}, Case{{"7"}, Road::Saver, ""}));

TEST(ModeSwitchOf, UpperCasesAsciiAndDropsOnePrefix)
{
    EXPECT_EQ(ModeSwitchOf("/c:12"), "C:12");
    EXPECT_EQ(ModeSwitchOf("--p"), "-P");
    // The first two bytes are one UTF-8 letter and must come through untouched; only the ASCII "s"
    // after them is raised.
    EXPECT_EQ(ModeSwitchOf("\xC3\xA9s"), "\xC3\xA9S");
    EXPECT_EQ(ModeSwitchOf("-"), "");
}

TEST(LongOptions, HostOptionsWithOneOrTwoDashes)
{
    EXPECT_EQ(ReadCommandLine({"-root"}).road, Road::HostModule);
    EXPECT_EQ(ReadCommandLine({"--root"}).hostTarget, HostTarget::Root);
    EXPECT_EQ(ReadCommandLine({"--window"}).hostTarget, HostTarget::OwnWindow);

    // Both options name a target, and the window id, given last, is the one kept.
    LaunchRequest both = ReadCommandLine({"--root", "--window-id", "0x1c00005"});
    EXPECT_EQ(both.road, Road::HostModule);
    EXPECT_EQ(both.hostTarget, HostTarget::WindowId);
    EXPECT_EQ(both.windowId, 0x1c00005u);
    EXPECT_EQ(ReadCommandLine({"-window-id", "4242"}).windowId, 4242u);
}

TEST(LongOptions, RenderWithFramesAndSeed)
{
    LaunchRequest r = ReadCommandLine({"--render", "out", "--frames", "300", "--seed", "49530250"});
    EXPECT_EQ(r.road, Road::Render);
    EXPECT_EQ(r.renderDir, "out");
    EXPECT_EQ(r.renderFrames, 300);
    EXPECT_EQ(r.seed, 49530250u);
    // Without --frames a single frame is rendered, and without --seed the seed stays unset, which
    // differs from a seed of 0.
    EXPECT_EQ(ReadCommandLine({"--render", "out"}).renderFrames, 1);
    EXPECT_FALSE(ReadCommandLine({"--render", "out"}).seed.has_value());
}

TEST(LongOptions, BadValuesAreErrorsNotGuesses)
{
    // The first list spells out its type because the loop cannot deduce one from the bare braces
    // that follow. The cases are missing values, text that is no number, "0x" with no digits, zero
    // frames, and a negative seed, which must not wrap round to a large unsigned one.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--window-id"},
                                                 {"--window-id", "abc"},
                                                 {"--window-id", "0x"},
                                                 {"--render"},
                                                 {"--render", "d", "--frames", "0"},
                                                 {"--render", "d", "--frames", "many"},
                                                 {"--render", "d", "--seed", "-1"}}) {
        LaunchRequest r = ReadCommandLine(args);
        EXPECT_EQ(r.road, Road::Error) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(LongOptions, RenderSize)
{
    const LaunchRequest plain = ReadCommandLine({"--render", "out"});
    EXPECT_EQ(plain.renderWidth, 800);
    EXPECT_EQ(plain.renderHeight, 600);
    const LaunchRequest sized =
        ReadCommandLine({"--render", "out", "--size", "1920x1080", "--frames", "3"});
    EXPECT_EQ(sized.road, Road::Render);
    EXPECT_EQ(sized.renderWidth, 1920);
    EXPECT_EQ(sized.renderHeight, 1080);
    EXPECT_EQ(sized.renderFrames, 3);
    // A capital X separates the sides as well, and one dash does as well as two.
    EXPECT_EQ(ReadCommandLine({"--render", "out", "-size", "320X240"}).renderHeight, 240);
    EXPECT_EQ(ReadCommandLine({"--size", "640x480"}).road, Road::Saver)
        << "a size alone is no request";

    struct SizeCase {
        const char* text;
        bool valid;
    };
    // Each side must be a plain number from 1 to 8192, and the text must hold nothing else: signs,
    // blanks and a third number are refused. 99999999999 does not fit 32 bits and must be an
    // error, not a wrapped value that might pass the range check.
    for (const SizeCase c :
         {SizeCase{"1x1", true}, SizeCase{"8192x8192", true}, SizeCase{"8193x600", false},
          SizeCase{"800x0", false}, SizeCase{"0x600", false}, SizeCase{"-800x600", false},
          SizeCase{"800x-600", false}, SizeCase{"+800x600", false}, SizeCase{"800", false},
          SizeCase{"800x", false}, SizeCase{"x600", false}, SizeCase{"800x600x2", false},
          SizeCase{"800 x600", false}, SizeCase{"800x600 ", false},
          SizeCase{"99999999999x600", false}}) {
        const LaunchRequest r = ReadCommandLine({"--render", "out", "--size", c.text});
        EXPECT_EQ(r.road, c.valid ? Road::Render : Road::Error) << c.text;
        if (!c.valid) {
            // The message has to name the option, so that the user can tell which value was
            // refused.
            EXPECT_NE(r.error.find("--size"), std::string::npos) << c.text;
        }
    }
    EXPECT_EQ(ReadCommandLine({"--render", "out", "--size"}).road, Road::Error);
}

TEST(LongOptions, OnlyRoadOptionsComeFirst)
{
    EXPECT_EQ(ReadCommandLine({"--seed", "5"}).road,
              Road::Saver); // "-" after the prefix: any other
    // As this is no road option, the letter table reads it: "-" is dropped and F is no known
    // letter, so the saver runs.
    EXPECT_EQ(ReadCommandLine({"-frames"}).road, Road::Saver);
    EXPECT_EQ(ReadCommandLine({"--help"}).road, Road::Help);
    // Long options must match as a whole. "-rooted" is not taken for "-root" and goes to the
    // letter table as R.
    EXPECT_EQ(ReadCommandLine({"-rooted"}).road, Road::Saver);
}

TEST(LongOptions, RegisterAndUnregister)
{
    EXPECT_EQ(ReadCommandLine({"--register"}).road, Road::Register);
    EXPECT_EQ(ReadCommandLine({"-register"}).road, Road::Register);
    EXPECT_EQ(ReadCommandLine({"--unregister"}).road, Road::Unregister);
    // A host option beside it changes nothing; --help still only prints the usage.
    EXPECT_EQ(ReadCommandLine({"--root", "--register"}).road, Road::Register);
    EXPECT_EQ(ReadCommandLine({"--register", "--help"}).road, Road::Help);
    // The two contradict each other, so neither is carried out.
    EXPECT_EQ(ReadCommandLine({"--register", "--unregister"}).road, Road::Error);
    // Not a long option: the one-letter table reads "/register" as "R", the saver.
    EXPECT_EQ(ReadCommandLine({"/register"}).road, Road::Saver);
    EXPECT_EQ(ReadCommandLine({"--registered"}).road, Road::Saver);
    EXPECT_NE(UsageText().find("--unregister"), std::string::npos);
}

TEST(ParseWindowId, DecimalAndHex)
{
    EXPECT_EQ(ParseWindowId("123"), 123u);
    // 7 * 16 + 11 = 123; the digits and the prefix may be in either case.
    EXPECT_EQ(ParseWindowId("0x7B"), 123u);
    EXPECT_EQ(ParseWindowId("0X7b"), 123u);
    // Only the prefix selects hex, so the "a" makes this text invalid instead of turning it into
    // 0x12a, and the leading 12 is not used by itself.
    EXPECT_EQ(ParseWindowId("12a"), std::nullopt);
    EXPECT_EQ(ParseWindowId(""), std::nullopt);
    EXPECT_EQ(ParseWindowId("-5"), std::nullopt);
}

TEST(LongOptions, IdleWithAndWithoutMinutes)
{
    const LaunchRequest plain = ReadCommandLine({"--idle"});
    EXPECT_EQ(plain.road, Road::Idle);
    EXPECT_FALSE(plain.idleMinutes.has_value());
    // 0.05 minutes is 3 seconds, so fractions are accepted.
    EXPECT_EQ(ReadCommandLine({"-idle", "0.05"}).idleMinutes, 0.05);
    EXPECT_EQ(ReadCommandLine({"--idle", "12"}).idleMinutes, 12.0);
    // What follows and is no number is not taken as the minutes.
    const LaunchRequest withRoot = ReadCommandLine({"--idle", "--root"});
    EXPECT_EQ(withRoot.road, Road::Idle);
    EXPECT_FALSE(withRoot.idleMinutes.has_value());
    // The first three are out of range: too small, or beyond the 1440 minutes of a day. The others
    // fail by their form; "1e3" would be 1000 and in range, but exponents are not accepted. Unlike
    // "--root" above, these are reported and not passed over.
    for (const char* bad : {"0", "0.001", "1441", "5min", "1e3", "2.5.1"}) {
        const LaunchRequest r = ReadCommandLine({"--idle", bad});
        EXPECT_EQ(r.road, Road::Error) << bad;
        EXPECT_NE(r.error.find("--idle"), std::string::npos) << bad;
    }
    // Must not be read as "--register" with something after it: these are roads of their own.
    EXPECT_EQ(ReadCommandLine({"--register-idle"}).road, Road::RegisterIdle);
    EXPECT_EQ(ReadCommandLine({"--unregister-idle"}).road, Road::UnregisterIdle);
    // "--register" still means xscreensaver's list.
    EXPECT_EQ(ReadCommandLine({"--register"}).road, Road::Register);
}

TEST(LongOptions, LockAfterGoesWithIdle)
{
    const LaunchRequest both = ReadCommandLine({"--idle", "0.05", "--lock-after", "0.05"});
    EXPECT_EQ(both.road, Road::Idle);
    EXPECT_EQ(both.idleMinutes, 0.05);
    EXPECT_EQ(both.lockAfterMinutes, 0.05);
    // Either order; 0 locks as the saver starts.
    const LaunchRequest first = ReadCommandLine({"--lock-after", "0", "--idle"});
    EXPECT_EQ(first.road, Road::Idle);
    EXPECT_EQ(first.lockAfterMinutes, 0.0);
    // Unset and 0 are different answers: 0 is a real delay, so callers must test has_value and not
    // the number.
    EXPECT_FALSE(ReadCommandLine({"--idle"}).lockAfterMinutes.has_value());
    // The first four have a missing or bad value. In the last two the value is fine but --idle is
    // absent, which is an error even beside a host option.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--idle", "--lock-after"},
          {"--idle", "--lock-after", "soon"},
          {"--idle", "--lock-after", "-1"},
          {"--idle", "--lock-after", "1441"},
          {"--lock-after", "5"},
          {"--lock-after", "5", "--root"}}) {
        const LaunchRequest r = ReadCommandLine(bad);
        EXPECT_EQ(r.road, Road::Error) << bad.back();
        // With --idle also on the line, the message must still name --lock-after, the option at
        // fault.
        EXPECT_NE(r.error.find("--lock-after"), std::string::npos) << r.error;
    }
    EXPECT_NE(UsageText().find("--lock-after MINUTES"), std::string::npos);
}

}
}
