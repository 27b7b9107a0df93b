#pragma once
// The local date and time of this system.

#include "core/CheckRecord.h"

TRecordTime LocalNow();

// The time in UTC, for stamps that other programs read (a calendar file).
TRecordTime UtcNow();
