// The display guard: started by the saver just before it switches the display mode, it puts the
// earlier mode back if the saver ends without doing so itself. See x11/display/ModeGuard.h.

#include "x11/modes/ModeGuard.h"

int main(int argc, char** argv) { return fish::x11::RunDisplayGuard(argc, argv); }
