// SPDX-License-Identifier: MIT
#include "core/commandline/SettingOptions.h"
#include "core/commandline/CommandLine.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// The settings a file with every key set away from its default reads as.
Parametertype FromFile()
{
    Parametertype p;
    // The tests below lean on this 7: an empty set of overrides must leave it, and a given speed
    // of 10 must replace it.
    p.Speed = 7;
    p.EnableSound = true;
    p.ShowBubbles = true;
    p.ShowSubmarine = true;
    p.ShowDiver = false;
    p.Background = 1;
    p.Message = "from the file";
    p.CustomPicture = "/pictures/reef.bmp";
    p.SwitchDisplayMode = true;
    return p;
}

// One row: the arguments and the overrides they must read as. The whole struct is compared, so a
// setting that nobody gave but that turns up set fails the row too.
struct Given {
    std::vector<std::string> args;
    SettingOverrides expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Given.
// The quotes keep empty and blank arguments visible in a failure.
void PrintTo(const Given& g, std::ostream* out)
{
    for (const auto& a : g.args)
        *out << " '" << a << "'";
}

// Starts from overrides with nothing given and lets the caller set a few. The lambdas passed in
// must capture nothing, or they would not convert to this function pointer.
SettingOverrides With(void (*set)(SettingOverrides&))
{
    SettingOverrides o;
    set(o);
    return o;
}

class SettingOptionTable : public ::testing::TestWithParam<Given> {};

TEST_P(SettingOptionTable, ReadsWhatWasGiven)
{
    const LaunchRequest r = ReadCommandLine(GetParam().args);
    // Rules out the error road without naming another one, because the rows mix --root with
    // --render.
    ASSERT_NE(r.road, Road::Error) << r.error;
    EXPECT_EQ(r.settings, GetParam().expected);
}

// Background counts from 1 on the command line and from 0 in the setting: 1 is stored as 0 and 3
// as 2, while Random is stored as 3. --fps followed by --no-fps must equal an empty set, so the
// later word takes the request back.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingOptionTable,
    ::testing::Values(
        Given{{"--root"}, {}},
        Given{{"--root", "--speed", "5"}, With([](auto& o) { o.speed = 5; })},
        Given{{"-root", "-speed", "10"}, With([](auto& o) { o.speed = 10; })},
        Given{{"--root", "--speed", "1"}, With([](auto& o) { o.speed = 1; })},
        Given{{"--root", "--no-submarine", "-no-diver", "--sound", "-bubbles"}, With([](auto& o) {
                  o.submarine = false;
                  o.diver = false;
                  o.sound = true;
                  o.bubbles = true;
              })},
        // The last word wins, as with xscreensaver's own modules.
        Given{{"--root", "--no-sound", "--sound", "--speed", "3", "--speed", "4"},
              With([](auto& o) {
                  o.sound = true;
                  o.speed = 4;
              })},
        Given{{"--root", "--background", "1"}, With([](auto& o) { o.background = 0; })},
        Given{{"--root", "--background", "3"}, With([](auto& o) { o.background = 2; })},
        Given{{"--root", "--background", "Random"}, With([](auto& o) { o.background = 3; })},
        // A value is taken as it is: a dash, blanks, or nothing at all.
        Given{{"--root", "--message", "-- Hi there --"},
              With([](auto& o) { o.message = "-- Hi there --"; })},
        Given{{"--root", "--message", "", "--picture", ""}, With([](auto& o) {
                  // An empty text is a given value and not the same as a missing option: it must
                  // be stored, so that it can blank out what the file has.
                  o.message = "";
                  o.customPicture = "";
              })},
        Given{{"--root", "--picture", "/a b/c.png"},
              With([](auto& o) { o.customPicture = "/a b/c.png"; })},
        Given{{"--root", "--fps"}, With([](auto& o) { o.fps = true; })},
        Given{{"--root", "--fps", "--no-fps"}, {}},
        Given{{"--render", "d", "--no-bubbles", "--frames", "2"},
              With([](auto& o) { o.bubbles = false; })}));

TEST(SettingOptions, BadValuesNameTheOption)
{
    // The arguments of one faulty line and the option its error message must begin with.
    struct Bad {
        std::vector<std::string> args;
        const char* option;
    };
    // Speed runs from 1 to 10, so 0 and 11 are the nearest misses; 5x shows that the whole text
    // has to be the number. Background takes 1 to 3 or the word random. A value option at the end
    // of the line, with nothing after it, is an error as well.
    for (const Bad& bad :
         {Bad{{"--root", "--speed", "0"}, "--speed"}, Bad{{"--root", "--speed", "11"}, "--speed"},
          Bad{{"--root", "--speed", "fast"}, "--speed"},
          Bad{{"--root", "--speed", "5x"}, "--speed"}, Bad{{"--root", "--speed", "-3"}, "--speed"},
          Bad{{"--root", "--speed", ""}, "--speed"}, Bad{{"--root", "--speed"}, "--speed"},
          Bad{{"--root", "--background", "4"}, "--background"},
          Bad{{"--root", "--background", "0"}, "--background"},
          Bad{{"--root", "--background", "sunset"}, "--background"},
          Bad{{"--root", "--background"}, "--background"},
          Bad{{"--root", "--message"}, "--message"}, Bad{{"--root", "--picture"}, "--picture"},
          Bad{{"--render", "d", "--speed", "99"}, "--speed"},
          Bad{{"--speed", "11", "--root"}, "--speed"}}) {
        const LaunchRequest r = ReadCommandLine(bad.args);
        // args[1] is read for the failure text, so a row needs at least two arguments.
        EXPECT_EQ(r.road, Road::Error) << bad.args[1] << " " << bad.args.back();
        // rfind with position 0 can match only at the start, which makes this a test for a prefix.
        EXPECT_EQ(r.error.rfind(bad.option, 0), 0u) << r.error;
    }
}

TEST(SettingOptions, MayComeBeforeTheHostOption)
{
    // xscreensaver's preview pane runs the page's line with "--root" taken out and
    // "--window-id" put at the end, so a setting may come first.
    const LaunchRequest r =
        ReadCommandLine({"--speed", "4", "--no-diver", "--window-id", "0x2a00007"});
    EXPECT_EQ(r.road, Road::HostModule);
    EXPECT_EQ(r.hostTarget, HostTarget::WindowId);
    EXPECT_EQ(r.windowId, 0x2a00007u);
    EXPECT_EQ(r.settings.speed, 4);
    EXPECT_EQ(r.settings.diver, false);
    // Alone, they run the module as --root does.
    EXPECT_EQ(ReadCommandLine({"-no-sound"}).road, Road::HostModule);
    // An empty argument in front must not keep the option behind it from being read.
    EXPECT_EQ(ReadCommandLine({"", "--fps"}).settings.fps, true);
    // Not settings: the one-letter table as before.
    EXPECT_EQ(ReadCommandLine({"--speeds"}).road, Road::Saver);
    // The no- prefix belongs to the setting switches; put before a host option it makes no known
    // word.
    EXPECT_EQ(ReadCommandLine({"--no-root"}).road, Road::Saver);
    // A slash does not introduce a setting, unlike one dash or two.
    EXPECT_EQ(ReadCommandLine({"/speed", "5"}).road, Road::Saver);
    // Other roads ignore them.
    EXPECT_EQ(ReadCommandLine({"/c", "--speed", "11"}).road, Road::Configuration);
}

TEST(SettingOptions, GivenValuesWinTheRestComesFromTheFile)
{
    Parametertype settings = FromFile();
    // With nothing given the call must change nothing; the same object is then used again below.
    ApplySettingOverrides({}, settings);
    EXPECT_EQ(settings.Speed, 7);
    EXPECT_EQ(settings.Message, "from the file");

    // Uses --diver, the positive form, because the file has the diver off. Submarine goes the
    // other way, from on to off.
    const LaunchRequest r =
        ReadCommandLine({"--root", "--speed", "10", "--no-submarine", "--diver", "--background",
                         "random", "--message", "Hi", "--picture", ""});
    ASSERT_EQ(r.road, Road::HostModule) << r.error;
    ApplySettingOverrides(r.settings, settings);
    EXPECT_EQ(settings.Speed, 10);
    EXPECT_FALSE(settings.ShowSubmarine);
    EXPECT_TRUE(settings.ShowDiver);
    EXPECT_EQ(settings.Background, 3);
    EXPECT_EQ(settings.Message, "Hi");
    // The file's picture path is replaced by the empty text, not kept as if the option were
    // missing.
    EXPECT_EQ(settings.CustomPicture, "");
    // Not given: as the file has them.
    EXPECT_TRUE(settings.EnableSound);
    EXPECT_TRUE(settings.ShowBubbles);
    EXPECT_TRUE(settings.SwitchDisplayMode);
}

TEST(SettingOptions, UsageListsEveryOption)
{
    const std::string usage = UsageText();
    // The names are listed by hand, so a new option is covered here only once it is added. The
    // four switches are looked up in their no- form.
    for (const char* option : {"--speed", "--no-sound", "--no-bubbles", "--no-submarine",
                               "--no-diver", "--background", "--message", "--picture", "--fps"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}
}
