// The real shared object, loaded with dlopen from a folder of its own: where
// it finds its main database at load.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

#include "platform/platform.h"
#include "platform/temp_folder.h"

namespace {

const char kDatabase[] = "[AntennaGroup]\nGroup1=Test\n";

// One loaded copy of the library, unloaded at the end of the scope.
class LoadedLibrary {
public:
    // Works on a private copy because the library looks for its database beside itself: the folder
    // given here decides what it finds. If the copy fails, loaded() is false and error() is empty.
    explicit LoadedLibrary(const std::string &folder) {
        path_ = folder + "/libgnssant.so";
        if (plat_CopyFile(GNSSANT_SHARED_LIBRARY, path_.c_str()) != 0) return;
        // The library initialises during this call, so environment variables and database files
        // must be in place before the object is constructed. RTLD_NOW makes an unresolved function
        // fail here instead of at its first call, and RTLD_LOCAL keeps the symbols out of later
        // loads.
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) error_ = dlerror();
    }
    ~LoadedLibrary() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    // A copy would close the same handle a second time.
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string &error() const { return error_; }

    // Function is a plain function type such as int(), so the result is a pointer to it, or null
    // when the name is not exported.
    template <class Function>
    Function *get(const char *name) {
        return reinterpret_cast<Function *>(dlsym(handle_, name));
    }
    // Calls through the looked-up pointer without a check, so tests assert loaded() first.
    int IsInitialized() { return get<int()>("ant_IsInitialized")(); }
    int Initialize(const char *folder) {
        return get<int(const char *)>("ant_Initialize")(folder);
    }
    int IsCustomEnabled() { return get<int()>("ant_IsCustomINIEnabled")(); }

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
    // Both variables are fixed before any library is loaded, so the machine's own settings cannot
    // supply a database.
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
    // Null asks for the path found at load; there was none, so this fails.
    EXPECT_EQ(library.Initialize(nullptr), -1);
}

TEST_F(SharedObject, ConfigurationFolderIsUsedWhenItHoldsADatabase) {
    WriteFile(configFolder + "/antenna.ini", kDatabase);
    // Declared before the library, so it is set during the load and restored only after the
    // unload.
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
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. Getting
    // past the load at all is therefore half of the test.
    ASSERT_EQ(mkfifo((libraryFolder + "/antenna.ini").c_str(), 0644), 0);
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 1);   // an empty database
}

// A configuration folder without a database falls back to the library's folder.
TEST_F(SharedObject, EmptyConfigurationFolderFallsBackBesideTheLibrary) {
    WriteFile(libraryFolder + "/antenna.ini", kDatabase);
    ScopedEnv config("GNSSANT_CONFIG_DIR", configFolder.c_str());
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    EXPECT_EQ(library.IsInitialized(), 1);
    // The database now exists only in the configuration folder. The failure below shows that a
    // null folder reuses the path chosen at load and does not search again.
    WriteFile(configFolder + "/antenna.ini", kDatabase);
    plat_DeleteFile((libraryFolder + "/antenna.ini").c_str());
    EXPECT_EQ(library.Initialize(nullptr), -1);
}

TEST_F(SharedObject, RelativeFolderGivenToInitialize) {
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    WriteFile(configFolder + "/antenna.ini", kDatabase);
    {
        // Relative names are resolved from here: "config" holds a database and "lib" does not. The
        // third call shows that a failed attempt does not prevent a later success.
        ScopedCurrentFolder here(folder.path());
        EXPECT_EQ(library.Initialize("config"), 0);
        EXPECT_EQ(library.Initialize("lib"), -1);
        EXPECT_EQ(library.Initialize("./config"), 0);
    }
    // From inside "lib" the name "./config" leads nowhere, so success with null shows that the
    // last good folder was kept independently of the current one.
    ScopedCurrentFolder elsewhere(libraryFolder);
    EXPECT_EQ(library.Initialize(nullptr), 0);
    EXPECT_EQ(library.IsInitialized(), 1);
}

TEST_F(SharedObject, ExportsTheLifecycle) {
    LoadedLibrary library(libraryFolder);
    ASSERT_TRUE(library.loaded()) << library.error();
    // Only the addresses are compared and nothing is called, so void() serves for every signature.
    for (const char *name : {"ant_Initialize", "ant_Uninitialize", "ant_IsInitialized",
                             "ant_EnableCustomINI", "ant_IsCustomINIEnabled"})
        EXPECT_NE(library.get<void()>(name), nullptr) << name;
    // Internal names must not be found from outside, which keeps them from becoming part of the
    // interface that hosts can link to.
    for (const char *name : {"SelectAntennaDatabase", "g_lib", "ut_TraceError", "ktab_Create",
                             "plat_Alloc", "vs_String", "frame_ProcessAttach"})
        EXPECT_EQ(library.get<void()>(name), nullptr) << name;
}

}  // namespace
