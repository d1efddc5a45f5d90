/*
 * Compares the Russian error texts with sentences written out in full and checks where the
 * component's translation file is looked for. Each loop fills an error value field by field, asks
 * for its text and compares it as a UTF-8 std::string. The print test goes further: it installs a
 * QTranslator in the application for part of each round and takes it out again, so that the next
 * round starts in English. COLORLIST_TRANSLATIONS_DIR must expand to a string literal naming a
 * folder that holds the translation.
 */
#include "app/ComponentTranslation.h"
#include "app/PrintErrorText.h"
#include "app/StyleFileErrorText.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>

using namespace colorlist;

// The reason fits into the load message: lower-case first, no full stop,
// and the counts declined as a Russian reader says them.
TEST(StyleFileErrorText, ACutFileReadsAsTheOneRussianReasonWithDeclinedCounts)
{
    // The last digits choose the form: 22, 5492 and 5653 end in 2 or 3 and take "байта", while 0,
    // 1, 261, 5398 and 5498 take "байт". The two numbers of a sentence are declined separately, as
    // the row with 261 and 5653 shows.
    const struct {
        size_t fileBytes, leastRecordBytes;
        const char* sizes;
    } cases[] = {
        {0, 5398, "(в нём 0 байт, а запись занимает не меньше 5398 байт)"},
        {1, 5398, "(в нём 1 байт, а запись занимает не меньше 5398 байт)"},
        {22, 5398, "(в нём 22 байта, а запись занимает не меньше 5398 байт)"},
        {261, 5653, "(в нём 261 байт, а запись занимает не меньше 5653 байта)"},
        {5492, 5498, "(в нём 5492 байта, а запись занимает не меньше 5498 байт)"},
    };
    for (const auto& c : cases) {
        StyleFile::DecodeResult cut;
        cut.error = StyleFile::DecodeError::EndsBeforeRecord;
        cut.fileBytes = c.fileBytes;
        cut.leastRecordBytes = c.leastRecordBytes;
        EXPECT_EQ(StyleFileErrorText(cut).toStdString(),
                  std::string("файл обрывается раньше конца записи стиля ") + c.sizes);
    }
    // It is the error that calls for a text, not a size of 0: the first case above has 0 bytes and
    // still gets its sentence.
    EXPECT_TRUE(StyleFileErrorText(StyleFile::DecodeResult{}).isEmpty());
}

// Every kind of print failure, to a file and to a queue: the workbench's
// sentence, and the component's own default text read through the Russian
// translation it ships, word for word the same.
TEST(PrintErrorText, EachFailureReadsInRussianAndTheShippedTranslationSaysTheSame)
{
    using Kind = PrintError::Kind;
    // toPdfFile chooses between "в файл" and "на принтере", so the three job and page failures
    // appear once for each. The folder failure has a PDF row alone, and its target is the folder,
    // not a file.
    const struct {
        Kind kind;
        bool toPdfFile;
        const char* target;
        const char* russian;
    } cases[] = {
        {Kind::CannotMakePdfFolder, true, "/home/a/pdf", "Не удалось создать папку «/home/a/pdf» для файлов PDF."},
        {Kind::CannotStartJob, true, "/home/a/x.pdf", "Не удалось начать печать в файл «/home/a/x.pdf»."},
        {Kind::CannotStartJob, false, "Office", "Не удалось начать печать на принтере «Office»."},
        {Kind::CannotStartPage, true, "/x.pdf", "Не удалось начать новую страницу при печати в файл «/x.pdf»."},
        {Kind::CannotStartPage, false, "Office", "Не удалось начать новую страницу при печати на принтере «Office»."},
        {Kind::CannotFinishJob, true, "/x.pdf", "Не удалось завершить печать в файл «/x.pdf»."},
        {Kind::CannotFinishJob, false, "Office", "Не удалось завершить печать на принтере «Office»."},
    };

    QTranslator translation;
    ASSERT_TRUE(LoadComponentTranslation(translation, {QStringLiteral(COLORLIST_TRANSLATIONS_DIR)}));
    for (const auto& c : cases) {
        PrintError error;
        error.kind = c.kind;
        error.toPdfFile = c.toPdfFile;
        error.target = QString::fromUtf8(c.target);
        // Taken while no translator is installed, as the reference for the checks after the
        // removal.
        const QString english = error.DefaultText();
        EXPECT_EQ(PrintErrorText(error).toStdString(), c.russian);

        QCoreApplication::installTranslator(&translation);
        // An EXPECT, not an ASSERT: leaving the test here would skip the removal below.
        EXPECT_EQ(error.DefaultText().toStdString(), c.russian) << english.toStdString();
        QCoreApplication::removeTranslator(&translation);
        // The text follows the translator installed at the moment of the call, so the same error
        // reads in English again.
        EXPECT_EQ(error.DefaultText(), english);
        EXPECT_TRUE(english.startsWith(QStringLiteral("Could not "))) << english.toStdString();
        EXPECT_TRUE(english.contains(error.target));
    }
}

// The build folder first, then the installed share folder; a folder
// without the file is passed over.
TEST(ComponentTranslation, IsLookedForBesideTheProgramThenInTheInstalledShareFolder)
{
    // The share folder is a sibling of the program's own: /opt/cl/bin leads to /opt/cl/share.
    // These paths need not exist.
    EXPECT_EQ(ComponentTranslationFolders(QStringLiteral("/opt/cl/bin")),
              QStringList({QStringLiteral("/opt/cl/bin/translations"), QStringLiteral("/opt/cl/share/colorlist/translations")}));

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QTranslator translation;
    EXPECT_FALSE(LoadComponentTranslation(translation, {empty.path()}));
    // The translator whose load has just failed is used again, and the empty folder in front must
    // not end the search.
    EXPECT_TRUE(LoadComponentTranslation(translation, {empty.path(), QStringLiteral(COLORLIST_TRANSLATIONS_DIR)}));
}
