// Text-mode reading shared by the platform implementations.
#pragma once

#include <string>

// Drops each carriage return that stands directly before a line feed; a lone
// carriage return stays.
void plat_DropCarriageReturns(std::string &text);
