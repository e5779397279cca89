// The real shared object (gnssant.dll on Windows), loaded from a folder of its
// own: where it finds its main database at load.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#endif

#include <string>

#include "gnssant.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

const char kDatabase[] = "[AntennaGroup]\nGroup1=Test\n";

typedef int(ANT_CALL *StatusFunction)();
typedef int(ANT_CALL *InitializeFunction)(const char *);
typedef void(ANT_CALL *EnableFunction)(int);

// One loaded copy of the library, unloaded at the end of the scope.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::string &folder) {
#if defined(_WIN32)
        path_ = folder + "\\gnssant.dll";
        if (plat_CopyFile(GNSSANT_SHARED_LIBRARY, path_.c_str()) != 0) return;
        handle_ = LoadLibraryA(path_.c_str());
        if (handle_ == nullptr) error_ = "LoadLibrary failed: " + std::to_string(GetLastError());
#else
        path_ = folder + "/libgnssant.so";
        if (plat_CopyFile(GNSSANT_SHARED_LIBRARY, path_.c_str()) != 0) return;
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) error_ = dlerror();
#endif
    }
    ~LoadedLibrary() {
#if defined(_WIN32)
        if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
#else
        if (handle_ != nullptr) dlclose(handle_);
#endif
    }
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string &error() const { return error_; }

    template <class Function>
    Function get(const char *name) {
#if defined(_WIN32)
        FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
#else
        return reinterpret_cast<Function>(dlsym(handle_, name));
#endif
    }
    int IsInitialized() { return get<StatusFunction>("ant_IsInitialized")(); }
    int Initialize(const char *folder) { return get<InitializeFunction>("ant_Initialize")(folder); }
    int IsCustomEnabled() { return get<StatusFunction>("ant_IsCustomINIEnabled")(); }
    void EnableCustom(int enable) { get<EnableFunction>("ant_EnableCustomINI")(enable); }

private:
    std::string path_;
    std::string error_;
    void *handle_ = nullptr;
};

class SharedObject : public ::testing::Test {
protected:
    void SetUp() override {
        libraryFolder = MakeFolder(folder / "lib");
        configFolder = MakeFolder(folder / "config");
    }
    TempFolder folder;
    std::string libraryFolder, configFolder;
    ScopedEnv noConfig{"GNSSANT_CONFIG_DIR", nullptr};
    ScopedEnv noCustom{"GNSSANT_CUSTOM_DIR", "/nonexistent/gnssant"};
};

TEST_F(SharedObject, DatabaseBesideTheLibrary) {
    WriteFile(libraryFolder + "/antenna.ini", kDatabase);
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 1);
    EXPECT_EQ(library.IsCustomEnabled(), 1);
}

TEST_F(SharedObject, NoDatabaseAnywhereStillLoads) {
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 0);
    EXPECT_EQ(library.Initialize(nullptr), -1);
}

TEST_F(SharedObject, ConfigurationFolderIsUsedWhenItHoldsADatabase) {
    WriteFile(configFolder + "/antenna.ini", kDatabase);
    ScopedEnv config("GNSSANT_CONFIG_DIR", configFolder.c_str());
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 1);
}

// With databases in both places the configuration folder's wins: once it is
// gone, a new initialisation with the path found at load fails.
TEST_F(SharedObject, ConfigurationFolderTakesPrecedence) {
    WriteFile(configFolder + "/antenna.ini", kDatabase);
    WriteFile(libraryFolder + "/antenna.ini", kDatabase);
    ScopedEnv config("GNSSANT_CONFIG_DIR", configFolder.c_str());
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 1);
    plat_DeleteFile((configFolder + "/antenna.ini").c_str());
    EXPECT_EQ(library.Initialize(nullptr), -1);
}

// The library initialises while it is loaded: a database that is a FIFO
// must not hold the load (and with it the host) for ever.
TEST_F(SharedObject, ADatabaseThatIsAFifoDoesNotHoldTheLoad) {
#if defined(_WIN32)
    GTEST_SKIP() << "FIFOs are POSIX's; Windows opens disk files only";
#else
    ASSERT_EQ(mkfifo((libraryFolder + "/antenna.ini").c_str(), 0644), 0);
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 1);  // an empty database
#endif
}

// A configuration folder without a database falls back to the library's folder.
TEST_F(SharedObject, EmptyConfigurationFolderFallsBackBesideTheLibrary) {
    WriteFile(libraryFolder + "/antenna.ini", kDatabase);
    ScopedEnv config("GNSSANT_CONFIG_DIR", configFolder.c_str());
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 1);
    WriteFile(configFolder + "/antenna.ini", kDatabase);
    plat_DeleteFile((libraryFolder + "/antenna.ini").c_str());
    EXPECT_EQ(library.Initialize(nullptr), -1);
}

TEST_F(SharedObject, RelativeFolderGivenToInitialize) {
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    WriteFile(configFolder + "/antenna.ini", kDatabase);
    {
        ScopedCurrentFolder here(folder.path());
        EXPECT_EQ(library.Initialize("config"), 0);
        EXPECT_EQ(library.Initialize("lib"), -1);
        EXPECT_EQ(library.Initialize("./config"), 0);
    }
    ScopedCurrentFolder elsewhere(libraryFolder);
    EXPECT_EQ(library.Initialize(nullptr), 0);
    EXPECT_EQ(library.IsInitialized(), 1);
}

// The error trace goes to the file that GNSSANT_LOG_FILE names when the library
// loads, so that a host's user can see why a call failed.
TEST_F(SharedObject, TheTraceGoesToTheLogFileTheEnvironmentNames) {
    const std::string log = folder / "gnssant.log";
    {
        ScopedEnv logFile("GNSSANT_LOG_FILE", log.c_str());
        LoadedLibrary library(libraryFolder);
        ASSERT_TRUE(library.loaded()) << library.error();
        typedef int(ANT_CALL * NameFunction)(const char *, char *);
        EXPECT_EQ(library.get<NameFunction>("ant_GetAntennaByRinexName")(nullptr, nullptr), -2);
    }
    const std::string traced = ReadFile(log);
    EXPECT_NE(traced.find("TRACE : Error at Line "), std::string::npos) << traced;
    EXPECT_NE(traced.find("src/api/lookups.cpp"), std::string::npos) << traced;
}

TEST_F(SharedObject, ExportsTheLifecycle) {
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    for (const char *name : {"ant_Initialize", "ant_Uninitialize", "ant_IsInitialized",
                             "ant_EnableCustomINI", "ant_IsCustomINIEnabled"})
        EXPECT_NE(library.get<void (*)()>(name), nullptr) << name;
    for (const char *name : {"SelectAntennaDatabase", "g_lib", "ut_TraceError", "ktab_Create",
                             "plat_Alloc", "vs_String", "api_ProcessAttach"})
        EXPECT_EQ(library.get<void (*)()>(name), nullptr) << name;
}

// Each load starts from the state the entry point leaves, and each unload
// ends it: a flag changed in one load is back to its default in the next.
TEST_F(SharedObject, LoadedAndFreedTwice) {
    WriteFile(libraryFolder + "/antenna.ini", kDatabase);
    for (int round = 0; round < 2; ++round) {
        LoadedLibrary library(libraryFolder);
        ASSERT_TRUE(library.loaded()) << library.error();
        EXPECT_EQ(library.IsInitialized(), 1) << "round " << round;
        EXPECT_EQ(library.IsCustomEnabled(), 1) << "round " << round;
        library.EnableCustom(0);
        EXPECT_EQ(library.IsCustomEnabled(), 0);
    }
}

#if defined(_WIN32)
// The DLL entry does no file work under the loader lock: the database is
// looked for at the first exported call, so one placed after the load but
// before that call is found.
TEST_F(SharedObject, AttachWorkRunsAtTheFirstCall) {
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    WriteFile(libraryFolder + "/antenna.ini", kDatabase);
    EXPECT_EQ(library.IsInitialized(), 1);
}
#endif

}  // namespace
