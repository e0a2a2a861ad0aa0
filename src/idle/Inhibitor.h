// SPDX-License-Identifier: MIT
#pragma once

// Something that may hold the saver off: the inhibitors programs take on the session bus, the
// desktop's own inhibitor flags. While any of them holds, the watcher starts no saver.

namespace fish::idle {

class Inhibitor {
public:
    virtual ~Inhibitor() = default;
    virtual bool Holds() const = 0;
};

}
