// A measurement method record as the tests write it.
#pragma once

#include <cstring>

#include "gnssant.h"

// The method with these lengths (metres) and description (cut to 80
// characters), every other byte zero.
inline AntMethod Method(double radius, double vertical, double slant,
                        const char *description = "") {
    AntMethod method;
    std::memset(&method, 0, sizeof method);
    method.radius = radius;
    method.verticalOffset = vertical;
    method.slantOffset = slant;
    std::strncpy(method.description, description, sizeof method.description - 1);
    return method;
}
