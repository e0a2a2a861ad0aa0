// FIXME: placeholder until the screen-saver host module is built.
#include "shell/app/Roads.h"

#include <cstdio>

namespace fish {

int RunHostModule(const LaunchRequest&, int&, char**)
{
    std::fputs("fishsaver: the screen-saver host module is not built yet\n", stderr);
    return 1;
}

}
