// SPDX-License-Identifier: MIT
#pragma once

// The layer-shell client code for C++: the protocol calls an argument "namespace", a C++ keyword.
// (An argument's name is not on the wire, so the rename changes nothing the compositor sees.)

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
