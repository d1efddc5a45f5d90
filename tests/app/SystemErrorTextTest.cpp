/*
 * Checks that SystemErrorText turns an int error code, either an errno value or one of colorlist's
 * own constants, into a short Russian phrase. One test matches a table of codes against expected
 * fragments and checks the form of each phrase, the next compares whole phrases pairwise, and the
 * last sweeps a wider errno list for the wording of a bare number. The tests share no state and
 * can run in any order.
 */
#include "app/SystemErrorText.h"

#include "app/RegularFile.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace colorlist;

// Every cause a user meets reads as Russian words that fit after a colon:
// lower-case first, no full stop, no Latin letters of the system's text.
TEST(SystemErrorText, TheCausesAUserMeetsReadAsRussianHalfSentences)
{
    const struct {
        int error;
        // A fragment matched case-sensitively, so the words around it may change freely. The 12345
        // row expects the number itself in the text.
        const char* mustSay;
    } cases[] = {
        {ENOSPC, "не осталось места"},
        {EDQUOT, "квота"},
        {EACCES, "нет прав"},
        {EPERM, "нет прав"},
        {EROFS, "только для чтения"},
        {ENOENT, "нет"},
        {EISDIR, "папка"},
        {ENOTDIR, "не является папкой"},
        {ENAMETOOLONG, "длинное имя"},
        {EIO, "ввода-вывода"},
        {colorlist::NotARegularFile, "не обычный файл"},
        {ENOMEM, "памяти"},
        {EFBIG, "слишком велик"},
        {ELOOP, "ссылок"},
        {EEXIST, "уже есть"},
        {colorlist::ReadOnlyFile, "файл только для чтения"},
        {colorlist::NoFreeFileRecords, "не осталось свободных записей о файлах"},
        {colorlist::KernelFile, "служебный файл ядра"},
        {EXDEV, "другом диске"},
        {ENOTCONN, "нет связи"},
        {ESTALE, "сетевом диске"},
        {EOPNOTSUPP, "так не умеет"},
        {EUCLEAN, "повреждена"},
        {12345, "12345"},
    };
    for (const auto& c : cases) {
        const QString text = SystemErrorText(c.error);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.mustSay))) << c.error << " " << text.toStdString();
        // ASSERT rather than EXPECT, because at(0) below needs at least one character.
        ASSERT_FALSE(text.isEmpty());
        // Digits have no case, so isLower() alone would reject a text that opens with a number.
        EXPECT_TRUE(text.at(0).isLower() || text.at(0).isDigit()) << text.toStdString();
        EXPECT_FALSE(text.endsWith(QLatin1Char('.'))) << text.toStdString();
        for (const QChar ch : text)
            EXPECT_FALSE((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ||
                         (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')))
                << text.toStdString();
    }
}

// Matching fragments does not prove two texts differ: one with "файл только для чтения" also
// contains EROFS's "только для чтения". Hence whole texts are compared here.
TEST(SystemErrorText, DifferentCausesAreToldApart)
{
    EXPECT_NE(SystemErrorText(ENOSPC), SystemErrorText(EACCES));
    EXPECT_NE(SystemErrorText(EISDIR), SystemErrorText(colorlist::NotARegularFile));
    EXPECT_NE(SystemErrorText(ENOENT), SystemErrorText(ENOTDIR));
    // Both expected fragments begin with "не осталось", so only the rest separates a full disk
    // from exhausted file records.
    EXPECT_NE(SystemErrorText(ENOSPC), SystemErrorText(colorlist::NoFreeFileRecords));
    EXPECT_NE(SystemErrorText(EIO), SystemErrorText(colorlist::KernelFile));
    EXPECT_NE(SystemErrorText(EACCES), SystemErrorText(colorlist::ReadOnlyFile));
    EXPECT_NE(SystemErrorText(colorlist::NotARegularFile), SystemErrorText(colorlist::KernelFile));
}

// Every code that opening, reading, writing, linking, renaming or copying
// attributes can give on a local, network or FUSE disk has words of its
// own, never only a number.
TEST(SystemErrorText, EveryCodeASaveOrLoadMeetsHasItsOwnWords)
{
    // EUCLEAN, ECOMM and EREMOTEIO are Linux errno names, which ties this list to that platform.
    const int codes[] = {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, ENOENT, EEXIST, EISDIR, ENOTDIR, ENAMETOOLONG,
                         EILSEQ, EIO, EUCLEAN, EBADMSG, ENOMEM, EFBIG, EOVERFLOW, ELOOP, EMLINK, EMFILE, ENFILE,
                         EBUSY, ETXTBSY, EAGAIN, ENOLCK, EDEADLK, EXDEV, ENXIO, ENODEV, EOPNOTSUPP, ENOSYS,
                         EINVAL, E2BIG, ERANGE, ENODATA, ESTALE, ENOTCONN, ECONNABORTED, ECONNRESET,
                         ECONNREFUSED, ENETDOWN, ENETUNREACH, EHOSTDOWN, EHOSTUNREACH, ENOLINK, ECOMM,
                         EREMOTEIO, ETIMEDOUT, EINTR, ECANCELED, EBADF};
    // The word "номер" is what marks a number-only text here, so it must stay in step with
    // SystemErrorText's wording for unknown codes.
    for (const int code : codes)
        EXPECT_FALSE(SystemErrorText(code).contains(QStringLiteral("номер"))) << code;
}
