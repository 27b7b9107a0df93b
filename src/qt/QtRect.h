#pragma once
// A Qt rectangle as the placement rules take it.

#include "app/Placement.h"

#include <QRect>

inline TRect ToRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
