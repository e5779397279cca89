// The example database that comes with gnssant.
#pragma once

#include <string>

// Where the bundled example database is, or "" when it is nowhere: beside an
// installed program (wherever the installed tree was moved), else in the
// source tree for a program run from the build tree, else where it was installed.
std::string bundled_examples_folder();
