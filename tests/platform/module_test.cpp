/*
 * Checks the string table, the message handler and the environment lookup of the platform layer.
 * Texts are loaded by number through the handle from plat_ThisModule, and the returned length is
 * compared along with the buffer. Messages go to a recording function that stores its arguments in
 * a global, which the test resets first and reads afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/posix_calls.h"

namespace {

TEST(StringTable, CompiledInTexts) {
    char buffer[256];
    plat_Module module = plat_ThisModule();
    ASSERT_NE(module, nullptr);
    const std::string warning =
        "\nWARNING /////////////////////////// WARNING //////////////////////////// WARNING\n";
    const std::string error =
        "\nERROR >>>>>>>>>>>>>>>>>>>>>>>>>>>>>> ERROR >>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> ERROR\n";
    EXPECT_EQ(plat_LoadString(module, 27000, buffer, sizeof buffer), int(warning.size()));
    EXPECT_EQ(buffer, warning);
    EXPECT_EQ(plat_LoadString(module, 27001, buffer, sizeof buffer), int(error.size()));
    EXPECT_EQ(buffer, error);
    EXPECT_EQ(plat_LoadString(module, 27002, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "Confirm cancel?");
}

TEST(StringTable, CutToTheBufferMissingAndWithoutModule) {
    char buffer[8];
    plat_Module module = plat_ThisModule();
    // Eight bytes hold seven characters and the terminator, so the 15-character text is cut to
    // "Confirm" and the returned length is that of the cut text.
    EXPECT_EQ(plat_LoadString(module, 27002, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Confirm");
    EXPECT_EQ(plat_LoadString(module, 26999, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(plat_LoadString(nullptr, 27002, buffer, sizeof buffer), 0);
    // With a size of zero there is no room even for a terminator, and the result is 0.
    EXPECT_EQ(plat_LoadString(module, 27002, buffer, 0), 0);
}

struct Received {
    void *window = nullptr;
    unsigned message = 0;
    intptr_t wparam = 0;
    std::string text;
    int calls = 0;
};
// Record has no parameter for a test's own data, so what it receives is passed on through this
// global.
Received g_received;

void Record(void *window, unsigned message, intptr_t wparam, const char *lparam) {
    g_received.window = window;
    g_received.message = message;
    g_received.wparam = wparam;
    // The text is copied, so the checks do not depend on the sender's pointer after the call; null
    // is stored as the empty text.
    g_received.text = lparam != nullptr ? lparam : "";
    ++g_received.calls;
}

TEST(EchoWindow, MessageReachesTheInstalledHandlerOnly) {
    g_received = Received();
    int window = 0;
    plat_SendMessage(&window, 1032, 5, "dropped");
    EXPECT_EQ(g_received.calls, 0);
    plat_SetMessageHandler(Record);
    plat_SendMessage(&window, 1032, 5, "hello");
    // The handler is removed before the checks, so it does not stay installed for later tests.
    plat_SetMessageHandler(nullptr);
    EXPECT_EQ(g_received.calls, 1);
    EXPECT_EQ(g_received.window, &window);
    EXPECT_EQ(g_received.message, 1032u);
    EXPECT_EQ(g_received.wparam, 5);
    EXPECT_EQ(g_received.text, "hello");
}

TEST(Environment, ValueOrNull) {
    setenv("GNSSANT_TEST_VARIABLE", "v", 1);
    EXPECT_STREQ(plat_GetEnv("GNSSANT_TEST_VARIABLE"), "v");
    unsetenv("GNSSANT_TEST_VARIABLE");
    EXPECT_EQ(plat_GetEnv("GNSSANT_TEST_VARIABLE"), nullptr);
    EXPECT_EQ(plat_GetEnv(nullptr), nullptr);
}

}  // namespace
