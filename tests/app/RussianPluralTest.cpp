/*
 * Checks that CountWithNoun puts the right one of three Russian noun forms after a number, using
 * tables of counts chosen around the exceptions.
 */
#include "app/RussianPlural.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace colorlist;

// The three forms follow the last two digits; 11 to 14 take the many-form
// whatever their last digit says.
TEST(RussianPlural, CountsTakeTheFormTheirLastDigitsAsk)
{
    // The last entry is the largest 64-bit value: it must print unsigned, and its ending 15 takes
    // the third form.
    const struct {
        uint64_t n;
        const char* expected;
    } cases[] = {
        {0, "0 строк"},       {1, "1 строка"},      {2, "2 строки"},    {4, "4 строки"},
        {5, "5 строк"},       {11, "11 строк"},     {12, "12 строк"},   {14, "14 строк"},
        {15, "15 строк"},     {21, "21 строка"},    {22, "22 строки"},  {25, "25 строк"},
        {101, "101 строка"},  {111, "111 строк"},   {112, "112 строк"}, {122, "122 строки"},
        {1000011, "1000011 строк"}, {18446744073709551615u, "18446744073709551615 строк"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountWithNoun(c.n, "строка", "строки", "строк"), c.expected) << c.n;
}

TEST(RussianPlural, BytesReadAsARussianWouldSayThem)
{
    // Here the first and third forms are the same word, so only endings 2 to 4 outside the teens
    // look different: 5394 against 5398.
    const struct {
        uint64_t n;
        const char* expected;
    } cases[] = {
        {1, "1 байт"},   {2, "2 байта"},   {5, "5 байт"},     {11, "11 байт"},
        {21, "21 байт"}, {22, "22 байта"}, {111, "111 байт"}, {112, "112 байт"},
        {5398, "5398 байт"}, {5394, "5394 байта"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountWithNoun(c.n, "байт", "байта", "байт"), c.expected) << c.n;
}
