// SPDX-License-Identifier: MIT
#pragma once

// "fishsaver --register" and "fishsaver --unregister": the saver joins (or leaves) the list of
// display modules in the user's ~/.xscreensaver, and a running xscreensaver is told to read the
// file again. What was done goes to standard output, what went wrong to standard error; the exit
// code is 0 when the file is as asked (changed or already so), 1 when it was left as it was
// because it could not be read, parsed or written.

namespace fish {

enum class ListChange { Register, Unregister };

int RunRegister(ListChange change);

}
