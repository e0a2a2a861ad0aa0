// SPDX-License-Identifier: MIT
#include "core/commandline/CommandLine.h"

#include "core/settings/IdleMinutes.h"
#include "core/settings/LockSettings.h"

#include <cctype>
#include <charconv>

namespace fish {

// Turns the arguments into one LaunchRequest, through the long options or the one-letter switch
// table. ReadCommandLine skips blanks to find the first real argument, and that one alone picks
// the way: a road-choosing long option or a setting sends the whole line to ReadLongOptions,
// anything else is cut down by ModeSwitchOf to its first letter. A long option whose value is
// refused gives Road::Error with a message, while the switch table has no failure and falls back
// to the saver.
std::string ModeSwitchOf(std::string_view argument)
{
    std::string result(argument);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (!result.empty() && (result.front() == '-' || result.front() == '/'))
        result.erase(0, 1);
    return result;
}

// from_chars knows no "0x", so the prefix is cut off and only picks the base: "0x1F" gives 31. A
// bare "0x" is too short for that branch and is read as decimal, where it stops at the x and is
// refused.
std::optional<std::uint64_t> ParseWindowId(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

namespace {

// The name of a long option ("root" for "-root" or "--root"), or empty when the argument is none.
std::string_view LongOptionName(std::string_view argument)
{
    if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else if (argument.starts_with("-"))
        argument.remove_prefix(1);
    else
        return {};
    // Whole names are compared, so the order is free. The result views the literal, not the
    // argument, and outlives it. A name needs both an entry here and a branch in ReadLongOptions;
    // without the entry that branch is never reached.
    for (std::string_view known :
         {"root", "window-id", "window", "render", "frames", "seed", "size", "help", "register",
          "unregister", "idle", "lock-after", "register-idle", "unregister-idle"}) {
        if (argument == known)
            return known;
    }
    return {};
}

LaunchRequest Failed(std::string message)
{
    LaunchRequest request;
    request.road = Road::Error;
    request.error = std::move(message);
    return request;
}

// Reads the long options; the first argument is known to be one of them.
LaunchRequest ReadLongOptions(const std::vector<std::string>& args)
{
    LaunchRequest request;
    // Holds unless a flag below replaces it at the end, so a line of only settings or window
    // options means the host module.
    request.road = Road::HostModule;
    bool render = false;
    bool help = false;
    bool join = false;
    bool leave = false;
    std::optional<Road> idle;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Three outcomes: an error ends the reading, true means the argument was a setting and is
        // done with, false passes it on to the names below.
        const Result<bool> setting = ReadSettingOption(args, i, request.settings);
        if (!setting)
            return Failed(setting.Error());
        if (*setting)
            continue;
        std::string_view name = LongOptionName(args[i]);
        // Takes the following argument and moves i onto it, so the loop steps past it. Dashes are
        // no obstacle: "--render --seed" names a folder "--seed". At the end of the line i stays
        // put and the result is empty.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (name == "help") {
            help = true;
        } else if (name == "register") {
            join = true;
        } else if (name == "unregister") {
            leave = true;
        } else if (name == "idle") {
            idle = Road::Idle;
            // The minutes are optional: only a number (or what starts like one) is taken.
            if (i + 1 < args.size() && (std::isdigit(static_cast<unsigned char>(args[i + 1][0])) ||
                                        args[i + 1][0] == '.')) {
                // An option such as "--seed" after "--idle" fails the test above and stays for the
                // next round, leaving idleMinutes unset; so does an empty argument, whose [0] is
                // the null character. Once taken, a bad number is an error, not a default.
                request.idleMinutes = ParseIdleMinutes(args[++i]);
                if (!request.idleMinutes)
                    return Failed("--idle takes minutes from 0.01 to 1440, like 10 or 2.5");
            }
        } else if (name == "lock-after") {
            auto text = value();
            request.lockAfterMinutes = text ? ParseLockMinutes(*text) : std::nullopt;
            if (!request.lockAfterMinutes)
                return Failed("--lock-after takes minutes from 0 to 1440, like 5 or 0.5");
        } else if (name == "register-idle") {
            idle = Road::RegisterIdle;
        } else if (name == "unregister-idle") {
            idle = Road::UnregisterIdle;
        } else if (name == "root") {
            request.hostTarget = HostTarget::Root;
        } else if (name == "window") {
            request.hostTarget = HostTarget::OwnWindow;
        } else if (name == "window-id") {
            auto text = value();
            auto id = text ? ParseWindowId(*text) : std::nullopt;
            if (!id)
                return Failed("--window-id needs a window id, decimal or 0x hexadecimal");
            request.hostTarget = HostTarget::WindowId;
            request.windowId = id;
        } else if (name == "render") {
            auto dir = value();
            // An empty folder can get here, because ReadCommandLine keeps blanks after the first
            // real argument.
            if (!dir || dir->empty())
                return Failed("--render needs a folder to write the frames to");
            render = true;
            request.renderDir = *dir;
        } else if (name == "frames") {
            auto text = value();
            int frames = 0;
            if (!text ||
                std::from_chars(text->data(), text->data() + text->size(), frames).ec !=
                    std::errc() ||
                frames < 1 || frames > 100000)
                return Failed("--frames needs a whole number from 1 to 100000");
            request.renderFrames = frames;
        } else if (name == "size") {
            auto text = value();
            auto size = text ? ParsePictureSize(*text) : std::nullopt;
            if (!size)
                return Failed("--size needs a size like 1920x1080, each side from 1 to " +
                              std::to_string(kMaxRenderSide));
            request.renderWidth = size->width;
            request.renderHeight = size->height;
        } else if (name == "seed") {
            auto text = value();
            std::uint32_t seed = 0;
            if (!text ||
                std::from_chars(text->data(), text->data() + text->size(), seed).ec != std::errc())
                return Failed("--seed needs a whole number from 0 to 4294967295");
            request.seed = seed;
        }
        // Anything else a host may add is ignored.
    }
    // Checked only after the loop, so "--lock-after 5 --idle" works in either order. An unset idle
    // also differs from Road::Idle, so the option alone fails, as it does with --register-idle.
    if (request.lockAfterMinutes && idle != Road::Idle && !help)
        return Failed("--lock-after goes with --idle: the idle watcher locks the session");
    // When several roads were asked for, this order decides: help, the idle roads (the last one
    // named), the xscreensaver list, then the render. So "--render out --register" gives
    // Road::Register. Help also passes over the clash of --register with --unregister, but not a
    // refused value, which has already returned from the loop.
    if (help)
        request.road = Road::Help;
    else if (idle)
        request.road = *idle;
    else if (join && leave)
        return Failed("--register and --unregister cannot be asked for together");
    else if (join)
        request.road = Road::Register;
    else if (leave)
        request.road = Road::Unregister;
    else if (render)
        request.road = Road::Render;
    return request;
}

}

LaunchRequest ReadCommandLine(const std::vector<std::string>& arguments)
{
    std::vector<std::string> args;
    for (const std::string& argument : arguments) {
        if (!argument.empty())
            args.push_back(argument);
    }

    LaunchRequest request;
    if (args.empty())
        return request; // no argument: the saver

    // Only the options that choose a road may come first; "--seed 5" alone is no request.
    const std::string_view first = LongOptionName(args[0]);
    // These three only refine another request, so in first place they fall through to the table:
    // "--seed 5" is cut to "-SEED", whose "-" runs the saver.
    if ((!first.empty() && first != "frames" && first != "seed" && first != "size") ||
        IsSettingOption(args[0])) {
        // Past the first argument an empty one is a value ("--message ''"), not a blank.
        auto from = arguments.begin();
        // Stops at args[0] without a bounds test, because args not being empty means a non-blank
        // argument exists.
        while (from->empty())
            ++from;
        return ReadLongOptions(std::vector<std::string>(from, arguments.end()));
    }

    const std::string modeSwitch = ModeSwitchOf(args[0]);
    // Only one dash was removed, so "--p" gives "-" here and runs the saver while "-p" can
    // preview. front() must not be called on an empty string, hence the null character for a lone
    // "/".
    const char mode = modeSwitch.empty() ? '\0' : modeSwitch.front();
    switch (mode) {
    case 'C':
        request.road = Road::Configuration;
        break;
    case 'L':
        request.road = Road::None;
        break;
    case 'P':
        // The window must be an argument of its own: "/p:1234" alone leaves it empty, and the
        // saver runs instead.
        request.previewWindow = args.size() > 1 ? args[1] : std::string();
        request.road = request.previewWindow.empty() ? Road::Saver : Road::Preview;
        break;
    default:
        // "S", any other character, and a lone "-" or "/" (nothing left to dispatch on).
        request.road = Road::Saver;
        break;
    }
    return request;
}

std::optional<PictureSize> ParsePictureSize(std::string_view text)
{
    // Splits at the first x, so in "800x600x2" the right half is "600x2" and fails the
    // whole-number test.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<std::int32_t> {
        std::int32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || digits[0] == '-' || digits[0] == '+' || error != std::errc() ||
            end != digits.data() + digits.size() || value < 1 || value > kMaxRenderSide)
            return std::nullopt;
        return value;
    };
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height)
        return std::nullopt;
    return PictureSize{*width, *height};
}

std::string UsageText()
{
    // Adjacent literals are joined before + applies, so the setting options land between the host
    // options and the idle section. The render defaults told here repeat those of LaunchRequest
    // and must change with them.
    return "Usage: fishsaver [switch]\n"
           "  /s            run the screen saver full screen (also with no switch)\n"
           "  /c            open the settings dialog\n"
           "  /p WINDOW     paint the preview picture into the X11 window WINDOW (decimal id)\n"
           "  /l            do nothing\n"
           "  (switches may be written with \"-\" or \"/\", in either case)\n"
           "\n"
           "Screen-saver host options (xscreensaver):\n"
           "  --root              draw into $XSCREENSAVER_WINDOW, or the root window\n"
           "  --window-id ID      draw into the window ID (decimal or 0x hexadecimal)\n"
           "  --window            draw into a window of its own\n"
           "  --register          add the saver to the list of display modules in ~/.xscreensaver\n"
           "  --unregister        take it out of that list again\n"
           "\n" +
           SettingOptionsUsage() +
           "\n"
           "Starting the saver when the session is idle:\n"
           "  --idle [MINUTES]    keep running; start the saver whenever the session has had no\n"
           "                      input for MINUTES (default: \"Idle minutes\" in the settings\n"
           "                      file, else 10)\n"
           "  --lock-after MINUTES  with --idle: lock the session once the saver has run for\n"
           "                      MINUTES (0: at once; default: \"Lock after minutes\" in the\n"
           "                      settings file, else never); input before then ends the saver\n"
           "                      unlocked. Locks with \"Lock command\" from the settings file\n"
           "                      (such as xsecurelock or swaylock -f, run without a shell),\n"
           "                      else with logind's Lock for the session; also before sleep\n"
           "  --register-idle     start that watcher with every session (XDG autostart)\n"
           "  --unregister-idle   not any more\n"
           "\n"
           "Without a display:\n"
           "  --render DIR [--size WxH] [--frames N] [--seed S]\n"
           "                      write N frames of the scene at WxH (800x600 unless given)\n"
           "                      as PNG files into DIR\n";
}

}
