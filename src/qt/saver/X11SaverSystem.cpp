// SPDX-License-Identifier: MIT
#include "qt/saver/X11SaverSystem.h"

#include "core/settings/Settings.h"
#include "qt/drawing/SceneImage.h"
#include "x11/modes/Monitors.h"

namespace fish {

namespace {

// A display whose modes cannot be read (no connection for them) offers none: a run that wants
// to switch then says the display has no 800 x 600 mode, as it does for one without RandR.
class NoModes final : public ModeBackend {
public:
    std::optional<ModeDescription> DescribeMode(std::uint32_t) override { return std::nullopt; }
    Displaymodetype CurrentMode() override { return {}; }
    bool ChangeMode(const ModeRequest&) override { return false; }
};

NoModes noModes;

}

X11SaverSystem::X11SaverSystem(const std::string& displayName, const std::string& guardProgram)
    : modes_(x11::RandrModes::Open(displayName.empty() ? nullptr : displayName.c_str()))
    , dpms_(displayName)
{
    if (modes_)
        guard_.emplace(*modes_, guardProgram);
}

std::string X11SaverSystem::SettingsFile()
{
    return IniFileName();
}

Result<Bitmap> X11SaverSystem::LoadPicture(const std::string& path)
{
    return LoadCustomPicture(path);
}

ModeBackend* X11SaverSystem::Modes()
{
    if (!modes_)
        return &noModes;
    return modes_.get();
}

DisplayGuard* X11SaverSystem::Guard()
{
    return guard_ ? &*guard_ : nullptr;
}

bool X11SaverSystem::SwitchWouldHideMonitors()
{
    return x11::PrimaryOutputShowsOtherMonitors();
}

std::vector<ScreenArea> X11SaverSystem::Monitors()
{
    std::vector<ScreenArea> areas;
    for (const x11::MonitorArea& m : x11::ListMonitors())
        areas.push_back({m.x, m.y, m.width, m.height});
    return areas;
}

std::int32_t X11SaverSystem::ScreenWidth()
{
    return modes_ ? modes_->ScreenWidth() : 0;
}

std::int32_t X11SaverSystem::ScreenHeight()
{
    return modes_ ? modes_->ScreenHeight() : 0;
}

void X11SaverSystem::SetSaverRunning(bool running)
{
    flag_.Set(running);
}

bool X11SaverSystem::ScreensLit()
{
    return power_.Lit();
}

}
