// SPDX-License-Identifier: MIT
// "fishsaver": the launcher. It links no toolkit, so it runs within a few milliseconds of its
// start; for a host's window it shows the scene's first picture, and in every case it then
// becomes the program proper (see core/commandline/Handoff.h), with the same arguments.

#include "core/commandline/CommandLine.h"
#include "core/commandline/Handoff.h"
#include "core/report/Report.h"
#include "launch/HostSketch.h"
#include "unix/ProgramBeside.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A host that ends the module while the launcher still works (SIGTERM), Ctrl-C and a closed
// terminal end it with 0, as they end the program proper: there is nothing to undo yet. The
// exec gives the program proper the default actions back until it has its own.
void EndCleanly(int)
{
    _exit(0);
}

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = EndCleanly;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

}

int main(int argc, char** argv)
{
    CatchStopSignals();
#if defined(__GLIBC__)
    // The launcher lives for a few milliseconds: the art it decodes is freed into its heap and
    // used again for the next picture, rather than handed back to the system and taken again as
    // fresh pages, each a fault.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
    const auto self = fish::RunningProgramPath();
    const std::string program = self ? fish::ProgramBeside(*self, fish::kAppProgramName) : "";
    if (program.empty()) {
        fish::ReportError(std::string("cannot find ") + fish::kAppProgramName +
                          " beside this program or in ../libexec/fishsaver");
        return 1;
    }

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const fish::LaunchRequest request = fish::ReadCommandLine(arguments);
    if (request.road == fish::Road::HostModule) {
        if (auto shown = fish::ShowSketchForHost(request)) {
            // Left to the exec to close (see ShownSketch).
            static_cast<void>(shown->painter.release());
            static_cast<void>(shown->display.release());
            if (!request.seed) {
                arguments.push_back("--seed");
                arguments.push_back(std::to_string(shown->seed));
            }
            setenv(fish::kSketchShownVariable, fish::SketchShownValue(shown->window).c_str(), 1);
        }
    }

    // The program proper keeps the name it was started by (argv[0]): hosts and users find it so.
    std::vector<char*> pointers;
    pointers.push_back(argv[0]);
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    execv(program.c_str(), pointers.data());
    fish::ReportError("cannot start " + program + ": " + std::strerror(errno));
    return 1;
}
