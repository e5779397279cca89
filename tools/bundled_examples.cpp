#include "bundled_examples.h"

#include <vector>

#include "file_system.h"

std::string bundled_examples_folder() {
    std::vector<std::string> candidates;
    // An installed program finds the examples beside it, wherever the tree was put.
    const std::string exeFolder = executable_folder();
    if (!exeFolder.empty()) candidates.push_back(exeFolder + "/" GNSSANT_EXAMPLES_FROM_BINDIR);
    // Run from the build tree: the source tree's examples.
    candidates.push_back(GNSSANT_EXAMPLES_SOURCE_DIR);
    candidates.push_back(GNSSANT_EXAMPLES_INSTALL_DIR);
    for (const auto &folder : candidates)
        if (regular_file_exists(folder + "/antenna.ini")) return folder;
    return "";
}
