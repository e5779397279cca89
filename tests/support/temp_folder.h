// Test helpers: a fresh temporary folder removed with its contents, file
// writing and reading, and an environment variable set for one scope.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/posix_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#define GNSSANT_TEST_TEMP_BASE SystemTempFolder()
#else
#define GNSSANT_TEST_TEMP_BASE std::string("/tmp")
#endif

// A fresh folder below `base` (the system's temporary folder unless named),
// removed with all it holds when the object goes; path() is empty when no
// folder could be made.
class TempFolder {
#if defined(_WIN32)
    static constexpr const char *kSeparator = "\\";
#else
    static constexpr const char *kSeparator = "/";
#endif

public:
    explicit TempFolder(const std::string &base = GNSSANT_TEST_TEMP_BASE) {
        std::string pattern = base + kSeparator + "gnssant_test_XXXXXX";
        const char *made = mkdtemp(&pattern[0]);
        path_ = made != nullptr ? made : "";
    }
    ~TempFolder() {
        if (path_.empty()) return;
        namespace fs = std::filesystem;
        std::error_code error;
        // A folder that a test made read-only is opened up first, so that it goes too.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end;
             it.increment(error)) {
#if defined(_WIN32)
            // A read-only file cannot be deleted on Windows.
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
            error.clear();
#endif
            if (it->is_directory(error) && !it->is_symlink(error))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        error.clear();
        fs::remove_all(path_, error);
        if (error)
            std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), error.message().c_str());
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return path_; }
    // The path of `name` (which may hold folders, written with "/") in the folder.
    std::string operator/(const std::string &name) const {
        std::string path = path_ + kSeparator + name;
#if defined(_WIN32)
        for (char &c : path)
            if (c == '/') c = '\\';
#endif
        return path;
    }

private:
    std::string path_;
};

inline void WriteFile(const std::string &path, const std::string &content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The bytes of a file.
inline std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file as text: on Windows the CR LF line ends that text mode writes are
// read as line feeds, as a Windows program reads the file.
inline std::string ReadFile(const std::string &path) {
    std::string text = ReadBytes(path);
#if defined(_WIN32)
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in) {
        if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n') continue;
        text[out++] = text[in];
    }
    text.resize(out);
#endif
    return text;
}

// The names in a folder, "." and ".." left out, in the order the system lists them.
inline std::vector<std::string> FolderEntries(const std::string &folder) {
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

inline bool FileExists(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

inline std::string MakeFolder(const std::string &path) {
    mkdir(path.c_str(), 0755);
    return path;
}

// Sets (or, with null, unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const char *value) : name_(name) {
        const char *old = getenv(name);
        hadValue_ = old != nullptr;
        if (hadValue_) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadValue_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadValue_ = false;
};

// Changes the current folder until the end of the scope.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string &folder) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer) != nullptr) old_ = buffer;
        if (chdir(folder.c_str()) != 0) perror("chdir");
    }
    ~ScopedCurrentFolder() {
        if (!old_.empty() && chdir(old_.c_str()) != 0) perror("chdir");
    }
    ScopedCurrentFolder(const ScopedCurrentFolder &) = delete;
    ScopedCurrentFolder &operator=(const ScopedCurrentFolder &) = delete;

private:
    std::string old_;
};
