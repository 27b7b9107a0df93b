#pragma once
// What a front-end takes from below the application layer besides core's
// value types: the one CP932 converter of the program (CP932 for fields,
// captions and files, UTF-8 for boxes and menus, UTF-16 for Win32 calls), a
// host path's CP932 form, and whether the user has a data folder. A
// front-end includes this, never a store header (a test holds it to that).

#include "store/HostPath.h"
#include "store/Settings.h"
#include "store/TextCodec.h"
