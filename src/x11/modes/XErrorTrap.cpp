// SPDX-License-Identifier: MIT
#include "x11/modes/XErrorTrap.h"

namespace fish::x11 {

namespace {

// Errors seen while any trap is set. Everything X runs on the one thread that set the trap.
int errorCount = 0;

int NoteError(Display*, XErrorEvent*)
{
    ++errorCount;
    return 0;
}

}

XErrorTrap::XErrorTrap(Display* display)
    : display_(display)
    , previous_(nullptr)
    , previousCount_(errorCount)
{
    XSync(display_, False);
    previousCount_ = errorCount;
    previous_ = XSetErrorHandler(NoteError);
}

XErrorTrap::~XErrorTrap()
{
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::Failed()
{
    XSync(display_, False);
    const bool failed = errorCount != previousCount_;
    previousCount_ = errorCount;
    return failed;
}

}
