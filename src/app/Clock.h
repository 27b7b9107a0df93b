#pragma once
// Today's date and time, passed in wherever a rule depends on it, so that
// tests can give their own.

#include "core/CheckRecord.h"
#include "store/LocalTime.h"

#include <functional>

using TClock = std::function<TRecordTime()>;
