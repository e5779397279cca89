#pragma once

#include <string>

// The folder of the running program's executable file, without a separator at
// its end; empty when the system does not say.
std::string executable_folder();
