/*
 * Chooses a count's noun form from its last two decimal digits and joins number and noun.
 */
#include "RussianPlural.h"

namespace colorlist::RussianPlural {

std::string_view FormFor(uint64_t n, std::string_view one, std::string_view few, std::string_view many)
{
    const uint64_t lastTwo = n % 100;
    // Tested before the last digit, which would mislead here: 111 leaves 11 and takes many, while
    // 121 leaves 21 and takes one.
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    switch (n % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    // Last digits 0 and 5 to 9, so a zero count too.
    default:
        return many;
    }
}

} // namespace colorlist::RussianPlural

namespace colorlist {

std::string CountWithNoun(uint64_t n, std::string_view one, std::string_view few, std::string_view many)
{
    std::string text = std::to_string(n);
    text += ' ';
    text += RussianPlural::FormFor(n, one, few, many);
    return text;
}

} // namespace colorlist
