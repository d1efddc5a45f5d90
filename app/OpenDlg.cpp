#include "OpenDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <utility>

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

// A row file has no extension of its own, so the list of the load command
// names it plainly; as a later pair it adds no extension to a typed name.
const FilterPair RowFilePair{QStringLiteral("Файл строк — текст в UTF-8 или Windows-1251 (*.*)"),
                             QStringLiteral("*.*")};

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

// The dialog checks the name the user typed; the default extension is
// appended only afterwards, so the name actually written may be another,
// existing file. Ask about that one too rather than overwrite it silently.
bool MayOverwrite(QWidget* owner, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    // The name is shown as it is: one that looks like markup must not hide
    // the question.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Сохранить файл"),
                    QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName(QStringLiteral("OverwriteQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    return box.exec() == QMessageBox::Yes;
}

// Qt's dialog cannot create the folder a name lies in, so a name in a folder
// that does not exist is refused here, before anything is written.
bool FolderExists(QWidget* owner, const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Сохранить файл"),
                    QStringLiteral("Папки «%1» нет.\nВыберите существующую папку.")
                        .arg(QDir::toNativeSeparators(folder.filePath())),
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("MissingFolder"));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
    return false;
}

// Qt swaps the extension of the typed name for the pattern's when the file
// type changes, and a caseless pattern makes that "report.[cC][tT][sS]". The
// name stays as the user typed it; the extension rule decides afterwards.
void KeepTypedNameAcrossTypeSwitches(QFileDialog& dialog, const QList<FilterPair>& pairs,
                                     const QStringList& nameFilters)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return;
    struct Names {
        QString current;
        QString previous;
    };
    auto names = std::make_shared<Names>();
    names->current = edit->text();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [names](const QString& text) {
        names->previous = names->current;
        names->current = text;
    });
    QObject::connect(&dialog, &QFileDialog::filterSelected, edit, [=, &dialog](const QString&) {
        const int pair = SelectedPair(dialog, pairs, nameFilters);
        if (pair < 0)
            return;
        // Qt puts in the extension of the pair's first pattern as it got it.
        const QString first = pairs[pair].Pattern.split(u';', Qt::SkipEmptyParts).value(0).trimmed();
        const QString patternSuffix = QFileInfo(CaselessPattern(first)).suffix();
        const QString now = edit->text();
        const QString before = names->previous;
        const QString nowSuffix = QFileInfo(now).suffix();
        const QString beforeSuffix = QFileInfo(before).suffix();
        const bool swapped = !patternSuffix.isEmpty() && nowSuffix == patternSuffix &&
                             !beforeSuffix.isEmpty() && beforeSuffix != nowSuffix &&
                             now.chopped(nowSuffix.size()) == before.chopped(beforeSuffix.size());
        if (swapped)
            edit->setText(before);
    });
}

// Qt's own file dialog with this picker's rules where the user confirms, so
// that every refusal shows over the dialog, which stays where it is:
// - a typed name without an extension that does not exist opens the name
//   with the extension of the chosen type, the file that saving it wrote;
// - saving refuses a folder that does not exist and asks before replacing
//   the file that will really be written.
class Picker : public QFileDialog {
public:
    Picker(QWidget* owner, const QString& title, bool save, QList<FilterPair> pairs, QStringList nameFilters)
        : QFileDialog(owner, title, QDir::currentPath()), save_(save), pairs_(std::move(pairs)),
          nameFilters_(std::move(nameFilters))
    {
    }

    void accept() override
    {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        const QString full = typed.isEmpty() ? QString() : directory().absoluteFilePath(typed);
        // An empty name or a folder: Qt goes into it or refuses as it does.
        if (full.isEmpty() || QFileInfo(full).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QString path = WithDefaultExtension(full, SelectedPair(*this, pairs_, nameFilters_));
        if (!save_) {
            // Into the name box itself: selectFile leaves the box alone
            // while it has the focus, which it has when Enter was pressed there.
            if (!QFileInfo::exists(full) && QFileInfo(path).isFile())
                edit->setText(typed + path.sliced(full.size()));
            QFileDialog::accept();
            return;
        }
        if (!FolderExists(this, path) || !MayOverwrite(this, path))
            return;
        QFileDialog::accept();
    }

private:
    bool save_;
    QList<FilterPair> pairs_;
    QStringList nameFilters_;
};

// In an open mode the extension rule may name a file that is not there while
// the name the user chose is: that one is opened.
QString ExistingInOpenMode(const QString& chosen, const QString& withExtension)
{
    if (!QFileInfo::exists(withExtension) && QFileInfo(chosen).isFile())
        return chosen;
    return withExtension;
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

    QList<FilterPair> pairs = ParseFilter(Filter);
    if (!save && Filter.isEmpty())
        pairs << RowFilePair;
    QStringList nameFilters;
    for (const FilterPair& pair : pairs)
        nameFilters << QtNameFilter(pair);

    Picker dialog(Owner, save ? QStringLiteral("Сохранить файл") : QStringLiteral("Открыть файл"), save, pairs,
                  nameFilters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Overwriting is asked about on confirming, for the name really written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The extension rule decides; Qt must not add one of its own.
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilters(nameFilters);
    dialog.selectNameFilter(nameFilters.first());
    RussianLabels(dialog, save);
    KeepTypedNameAcrossTypeSwitches(dialog, pairs, nameFilters);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const int pairIndex = SelectedPair(dialog, pairs, nameFilters);
    const QString chosen = dialog.selectedFiles().first();
    QString path = WithDefaultExtension(chosen, pairIndex);
    if (!save)
        path = ExistingInOpenMode(chosen, path);
    return WantsBareName(Mode) ? QFileInfo(path).fileName() : path;
}

} // namespace OpenDlg
