#pragma once
// Today's date and time, passed in wherever a rule depends on it, so that
// tests can give their own.

#include "core/CheckRecord.h"

#include <functional>

using TClock = std::function<TRecordTime()>;

// The local date and time of this system.
TRecordTime LocalNow();

// The time in UTC, for stamps that other programs read (a calendar file).
TRecordTime UtcNow();
