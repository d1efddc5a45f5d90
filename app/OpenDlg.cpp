#include "OpenDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace OpenDlg {

namespace {

bool IsOpenMode(int16_t mode) { return mode == 1 || mode == 3; }
bool IsSaveMode(int16_t mode) { return mode == 2 || mode == 4; }
bool WantsBareName(int16_t mode) { return mode == 3 || mode == 4; }

QList<FilterPair> DefaultFilter()
{
    return {
        {QStringLiteral("В двоичном формате (*.CTS)"), QStringLiteral("*.cts")},
        {QStringLiteral("Текстовый отчёт о стиле (*.*)"), QStringLiteral("*.*")},
    };
}

// Style files come from Windows, where names are caseless: x.CTS, x.cts and
// x.Cts are all style files. Qt matches wildcards case-sensitively on Linux
// unless told otherwise, so every letter of a pattern becomes a class of
// both cases.
// Qt's filter syntax admits only ASCII in a pattern, so only ASCII letters
// are widened. "*.*" means every file on Windows, also one without a dot.
QString CaselessPattern(const QString& pattern)
{
    if (pattern == QStringLiteral("*.*"))
        return QStringLiteral("*");
    QString out;
    for (const QChar c : pattern) {
        const char ascii = c.toLatin1();
        const bool letter = c.unicode() < 0x80 && ((ascii >= 'a' && ascii <= 'z') ||
                                                   (ascii >= 'A' && ascii <= 'Z'));
        if (letter)
            out += u'[' + QString(c.toLower()) + QString(c.toUpper()) + u']';
        else
            out += c;
    }
    return out;
}

// Qt reads the patterns from the last parenthesised group of a filter and,
// with HideNameFilterDetails, shows only the text before it, so the user sees
// exactly the description. Windows separates patterns with ';', Qt with ' '.
QString QtNameFilter(const FilterPair& pair)
{
    QStringList patterns;
    for (const QString& p : pair.Pattern.split(u';', Qt::SkipEmptyParts))
        patterns << CaselessPattern(p.trimmed());
    return pair.Description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

void RussianLabels(QFileDialog& dialog, bool save)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлов:"));
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("Сохранить") : QStringLiteral("Открыть"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
}

// The dialog checks the name the user typed; the default extension is
// appended only afterwards, so the name actually written may be another,
// existing file. Ask about that one too rather than overwrite it silently.
bool MayOverwrite(QWidget* owner, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const auto answer = QMessageBox::question(
        owner, QStringLiteral("Сохранить файл"),
        QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
            .arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

// Which pair the user left selected. With the details hidden, Qt reports the
// filter as shown, that is the description alone.
int SelectedPair(const QFileDialog& dialog, const QList<FilterPair>& pairs,
                 const QStringList& nameFilters)
{
    const QString selected = dialog.selectedNameFilter();
    if (const qsizetype full = nameFilters.indexOf(selected); full >= 0)
        return int(full);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (pairs[i].Description.simplified() == selected.simplified())
            return int(i);
    }
    return -1;
}

} // namespace

QList<FilterPair> ParseFilter(const QString& Filter)
{
    QList<FilterPair> pairs;
    const QStringList parts = Filter.split(QChar(u'\0'));
    // A description without its pattern (a list cut short) is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break; // the closing NUL
        pairs.append({parts[i], parts[i + 1]});
    }
    return pairs.isEmpty() ? DefaultFilter() : pairs;
}

QString WithDefaultExtension(const QString& name, int pairIndex)
{
    if (QFileInfo(name).fileName().contains(u'.'))
        return name;
    if (pairIndex == 0)
        return name + QStringLiteral(".CTS");
    if (pairIndex == 1)
        return name + QStringLiteral(".TXT");
    return name;
}

QString ShowFileDlg(QWidget* Owner, int16_t Mode, const QString& Filter)
{
    if (!IsOpenMode(Mode) && !IsSaveMode(Mode))
        return {};
    const bool save = IsSaveMode(Mode);

    const QList<FilterPair> pairs = ParseFilter(Filter);
    QStringList nameFilters;
    for (const FilterPair& pair : pairs)
        nameFilters << QtNameFilter(pair);

    QFileDialog dialog(Owner,
                       save ? QStringLiteral("Сохранить файл") : QStringLiteral("Открыть файл"),
                       QDir::currentPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Overwriting is asked about below, for the name that is really written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The extension rule below decides; Qt must not add one of its own.
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.first());
    RussianLabels(dialog, save);

    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const int pairIndex = SelectedPair(dialog, pairs, nameFilters);
        const QString path = WithDefaultExtension(dialog.selectedFiles().first(), pairIndex);
        if (save && !MayOverwrite(Owner, path))
            continue;
        return WantsBareName(Mode) ? QFileInfo(path).fileName() : path;
    }
}

} // namespace OpenDlg
