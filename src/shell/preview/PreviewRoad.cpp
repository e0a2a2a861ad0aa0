// FIXME: placeholder until the preview painter is built.
#include "shell/app/Roads.h"

#include <cstdio>

namespace fish {

int PaintPreview(const std::string& windowText, int&, char**)
{
    std::fprintf(stderr, "fishsaver: the preview for window %s is not built yet\n", windowText.c_str());
    return 0;
}

}
