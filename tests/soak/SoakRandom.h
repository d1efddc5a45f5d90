// The soak run's one source of chance: everything it does follows from the
// seed, so that a failure replays exactly.
#pragma once

#include <QString>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace soak {

class Dice {
public:
    explicit Dice(uint64_t seed) : g_(seed) {}

    int64_t Int(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(g_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(g_) < p; }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g_); }
    template <typename T> const T& Pick(const std::vector<T>& v) { return v[size_t(Int(0, int64_t(v.size()) - 1))]; }
    uint32_t Bits() { return uint32_t(g_()); }

private:
    std::mt19937_64 g_;
};

// Texts a user may type or paste: Latin, Cyrillic, the code page's
// punctuation, characters the code page lacks, tabs, and sometimes a long
// run. longTexts lets runs go past what a line edit holds.
inline QString RandomText(Dice& d, bool longTexts)
{
    static const std::vector<QString> words = {
        QStringLiteral("ряд"), QStringLiteral("КОЛОНКА"), QStringLiteral("ЁЖ"), QStringLiteral("щ"),
        QStringLiteral("№5"), QStringLiteral("€…—"), QStringLiteral("«»"), QStringLiteral("abc"),
        QStringLiteral("[\t"), QStringLiteral("\t]"), QStringLiteral(" "), QStringLiteral("12"),
        QStringLiteral("ĀßŁ"), QStringLiteral("漢字"), QStringLiteral("\U0001F600"), QStringLiteral("✓"),
        QStringLiteral("\""), QStringLiteral(","), QStringLiteral("<b>ok<!--"), QStringLiteral("&amp;"),
        QStringLiteral("ЕЁ"), QStringLiteral("Р«"), QStringLiteral("\u0098"), QStringLiteral("\u00A0"),
    };
    QString out;
    const int64_t shape = d.Int(0, 99);
    if (shape < 8) return out;
    if (shape < 12) {
        const int64_t length = longTexts ? d.Pick(std::vector<int64_t>{1000, 32767, 32768, 40000, 70000})
                                         : d.Pick(std::vector<int64_t>{255, 1000, 5000, 32767});
        const QString unit = d.Pick(words);
        while (out.size() < length) out += unit;
        out.truncate(qsizetype(length));
        return out;
    }
    const int64_t n = d.Int(1, 6);
    for (int64_t i = 0; i < n; ++i) out += d.Pick(words);
    return out;
}

// Indents as a user may type them: ordinary, extreme, malformed.
inline QString RandomNumberText(Dice& d)
{
    static const std::vector<QString> texts = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("12.5"),
        QStringLiteral("13.5"), QStringLiteral("2147483647"), QStringLiteral("2147483648"),
        QStringLiteral("-2147483648"), QStringLiteral("-2147483649"), QStringLiteral("1e308"),
        QStringLiteral("1e400"), QStringLiteral("-1e400"), QStringLiteral("&HFFFFFFFF"),
        QStringLiteral("&H7fffffff"), QStringLiteral("&O777"), QStringLiteral(" 1 2 3"),
        QStringLiteral("12px"), QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("."),
        QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("99999999999999999999999"),
        QStringLiteral("０１２"), QStringLiteral("-"), QStringLiteral("1e-400"),
    };
    if (d.Chance(0.3)) return QString::number(d.Int(-100000, 100000));
    return d.Pick(texts);
}

} // namespace soak
