// Where the test fixtures are: $GNSSANT_TEST_DATA when it is set, else the
// folder the build names.
#pragma once

#include <cstdlib>
#include <string>

// The fixture folder, or `path` within it.
inline std::string TestData(const std::string &path = "") {
    const char *root = std::getenv("GNSSANT_TEST_DATA");
    std::string folder = root != nullptr && root[0] != '\0' ? root : GNSSANT_TEST_DATA;
    return path.empty() ? folder : folder + "/" + path;
}
