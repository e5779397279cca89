// The identity of the file behind an open descriptor, for the POSIX files
// that open files themselves.
#pragma once

#include "platform/platform.h"

// Fills *identity for the open descriptor. 0, or -1 (the identity is then all zero).
int plat_GetDescriptorIdentity(int descriptor, plat_FileIdentity *identity);
