// FIXME: placeholder until the headless render is built.
#include "shell/app/Roads.h"

#include <cstdio>

namespace fish {

int RunHeadlessRender(const LaunchRequest&, int&, char**)
{
    std::fputs("fishsaver: the headless render is not built yet\n", stderr);
    return 1;
}

}
