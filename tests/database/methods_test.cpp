// The text form of a measurement method.
#include <gtest/gtest.h>

#include <cstring>

#include "database/methods.h"
#include "gnssant.h"
#include "support/method_record.h"

namespace {

// Formatting and parsing must be inverse to each other. The numbers are exact within five
// decimals, so they compare equal.
TEST(MethodText, WrittenFormReadsBack) {
    AntMethod method = Method(0.5, 0.0, 0.25);
    std::strcpy(method.description, "Slant to the rim");
    char text[METHOD_VALUE_SIZE];
    ASSERT_EQ(db_FormatMethod(&method, text, sizeof text), 0);
    EXPECT_STREQ(text, "0.50000,0.00000,0.25000,\"Slant to the rim\"");
    AntMethod back;
    db_ClearMethod(&back);
    ASSERT_EQ(db_ParseMethod(text, &back), 0);
    EXPECT_EQ(back.radius, 0.5);
    EXPECT_EQ(back.slantOffset, 0.25);
    EXPECT_STREQ(back.description, "Slant to the rim");
    // The text needs 42 characters, so 20 bytes are too few. The buffer still held the full text;
    // a failure must empty it, not leave a cut value.
    EXPECT_EQ(db_FormatMethod(&method, text, 20), -1);
    EXPECT_STREQ(text, "");
}

}  // namespace
