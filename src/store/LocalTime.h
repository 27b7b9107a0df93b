#pragma once
// The local date and time of this system.

#include "core/CheckRecord.h"

TRecordTime LocalNow();
