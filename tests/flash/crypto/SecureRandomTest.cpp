/*
 * Checks that zero bytes can be asked for, that two 32-byte draws differ, and that 1000 numbers
 * lie in [0, 1) with few repeats.
 */
#include <gtest/gtest.h>

#include <set>

#include "flash/crypto/SecureRandom.h"

using flash::crypto::SecureRandom;

TEST(SecureRandom, GivesFreshBytesAndNumbersInRange) {
    EXPECT_EQ(SecureRandom::bytes(0).size(), 0u);
    EXPECT_NE(SecureRandom::bytes(32), SecureRandom::bytes(32));
    std::set<double> seen;
    for (int i = 0; i < 1000; ++i) {
        const double x = SecureRandom::number();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        seen.insert(x);
    }
    EXPECT_GT(seen.size(), 990u);
}
