// SPDX-License-Identifier: MIT
// The program's entry: reads the command line and takes one road, then ends the process.

#include "IdleRoad.h"
#include "RegisterRoad.h"
#include "SaverRoad.h"
#include "core/commandline/Handoff.h"
#include "core/report/Report.h"
#include "qt/app/Roads.h"
#include "qt/app/AbsentSessionBus.h"

#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <string>
#include <vector>

namespace {

// The window the launcher has already shown the first picture in, taken out of the environment
// so that nothing this program starts sees it.
std::optional<std::uint64_t> TakeSketchShown()
{
    const char* value = std::getenv(fish::kSketchShownVariable);
    const std::optional<std::uint64_t> window = value ? fish::ReadSketchShown(value) : std::nullopt;
    unsetenv(fish::kSketchShownVariable);
    return window;
}

}

int main(int argc, char** argv)
{
    fish::KeepOffAbsentSessionBus(); // no library of ours may start a bus of its own
    const std::optional<std::uint64_t> sketched = TakeSketchShown();
#if defined(__GLIBC__)
    // Large pictures (a window's background, the art being made for a size) always get memory
    // of their own that goes back to the system when freed; glibc would otherwise raise this
    // limit after the first such free and keep later ones in its heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const fish::LaunchRequest request = fish::ReadCommandLine(arguments);

    switch (request.road) {
    case fish::Road::None:
        return 0;
    case fish::Road::Help:
        std::fputs(fish::UsageText().c_str(), stdout);
        return 0;
    case fish::Road::Error:
        fish::ReportError(request.error + "\n\n" + fish::UsageText());
        return 2;
    case fish::Road::Register:
        return fish::RunRegister(fish::ListChange::Register);
    case fish::Road::Unregister:
        return fish::RunRegister(fish::ListChange::Unregister);
    case fish::Road::Idle:
        return fish::RunIdleWatcher(request.idleMinutes, request.lockAfterMinutes);
    case fish::Road::RegisterIdle:
        return fish::RunAutostart(fish::AutostartChange::Add);
    case fish::Road::UnregisterIdle:
        return fish::RunAutostart(fish::AutostartChange::Remove);
    case fish::Road::Render:
        return fish::RunHeadlessRender(request, argc, argv);
    case fish::Road::HostModule:
        return fish::RunHostModule(request, sketched, argc, argv);
    case fish::Road::Configuration:
        return fish::RunForm(fish::FormKind::Konfiguration, {}, argc, argv);
    case fish::Road::Preview:
        return fish::RunForm(fish::FormKind::FishSaver, request.previewWindow, argc, argv);
    case fish::Road::Saver:
        return fish::RunSaverRoad(argc, argv);
    }
    return 0;
}
