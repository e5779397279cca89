// A temporary folder for the files a benchmark generates, removed with all it
// holds when the object goes.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

class BenchFolder {
public:
    // A fresh folder /tmp/<prefix>_XXXXXX; path() is empty when none could be made.
    explicit BenchFolder(const std::string &prefix) {
        std::string pattern = "/tmp/" + prefix + "_XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        if (path_.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        if (error)
            std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), error.message().c_str());
    }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    const std::string &path() const { return path_; }

    // The folder `name` inside, made with its parents when missing.
    std::string Folder(const std::string &name) const {
        std::string folder = path_ + "/" + name;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return folder;
    }

private:
    std::string path_;
};
