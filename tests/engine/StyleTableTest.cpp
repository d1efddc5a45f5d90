#include "engine/Style.h"

#include <gtest/gtest.h>

using namespace KXGRID;

class StyleTable : public ::testing::Test {
protected:
    void SetUp() override { ResetStylesForTesting(); }
};

TEST_F(StyleTable, StartsEmptyAndIndexesFromZero)
{
    EXPECT_EQ(StylesCount(), 0);
    EXPECT_EQ(AddStyle(4, 3), 0);
    EXPECT_EQ(StylesCount(), 1);
    EXPECT_EQ(AddStyle(1, 1), 1);
    EXPECT_EQ(AddStyle(0, 0), 2);
    EXPECT_EQ(StyleAt(2).GridLineStep, 0);
    EXPECT_EQ(StyleAt(2).ColsCount, 0);
}
