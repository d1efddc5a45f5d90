// The main window's commands that open dialogs or print: new style, change
// style, print, help, and the row edit on a click or Enter/Space on a row.
#include "MainWindow.h"

#include "HelpWindow.h"
#include "PrintAnswer.h"
#include "PrintErrorText.h"
#include "RowEditDialog.h"
#include "StyleDialog.h"
#include "colorlist/platform/PagePrinter.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"

#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringDecoder>

#include <algorithm>
#include <string_view>

using namespace colorlist;

namespace {

// A piece as its box shows it. A byte order mark at its start is a character
// of the row like any other, which QString::fromUtf8 would silently drop.
QString PieceText(std::string_view piece)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(piece.data(), qsizetype(piece.size())));
}

constexpr int RowEditBoxes = 10;

QString AskPageCount(QWidget* owner)
{
    QInputDialog box(owner);
    box.setObjectName(QStringLiteral("PrintPagesInput"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(QStringLiteral("Печать"));
    box.setLabelText(QStringLiteral("Количество страниц:"));
    box.setTextValue(QStringLiteral("0"));
    // The buttons speak the interface's language, as the rest of it does.
    box.setOkButtonText(QStringLiteral("ОК"));
    box.setCancelButtonText(QStringLiteral("Отмена"));
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}

} // namespace

void Form1::Command1_Click()
{
    Form2 dialog(this, EditStyle, Combo1);
    dialog.exec();
}

void Form1::Command5_Click()
{
    EditStyle = Combo1->currentIndex();
    {
        Form2 dialog(this, EditStyle, Combo1);
        dialog.exec();
    }
    SetScrollMaxFor(EditStyle);
    EditStyle = -1;
    KXGRID::ClearList(*Picture1, MyList.CurrentStyle());
    MyList.Refresh();
}

void Form1::Command6_Click()
{
    Form3 help(this);
    help.exec();
}

void Form1::Command4_Click()
{
    int32_t pages = PrintAnswer::PageCount(AskPageCount(this).toStdString());
    if (pages < 1)
        return;
    if (!KXGRID::CurrentPrinter()) {
        ShowMessage(QMessageBox::Warning, QStringLiteral("Печать недоступна: принтер не задан."));
        return;
    }

    // Pages past the end of the list would be empty jobs; a large answer
    // would keep the print system busy with nothing. Print what the list holds.
    const int32_t asked = pages;
    int32_t top = MyList.TopItem();
    const int32_t perPage = KXGRID::ItemsPerPage(MyList.CurrentStyle(), MyList.RowsRead());
    const int64_t remaining = std::max<int64_t>(int64_t(MyList.ItemCount()) - top, 1);
    const int64_t pagesWithRows = perPage > 0 ? (remaining + perPage - 1) / perPage : 1;
    pages = int32_t(std::min<int64_t>(pages, pagesWithRows));
    const int32_t printed = pages;

    if (auto* pagePrinter = dynamic_cast<colorlist::PagePrinter*>(KXGRID::CurrentPrinter()))
        pagePrinter->ClearReports();
    MyList.PrintPages(top, pages);
    ReportPrintOutcome(asked, printed);
}

void Form1::ReportPrintOutcome(int32_t asked, int32_t printed)
{
    QStringList notes;
    if (printed < asked)
        notes << QStringLiteral("Строк в списке хватает только на %1 стр.; напечатано страниц: %1.")
                     .arg(printed);

    if (auto* pagePrinter = dynamic_cast<colorlist::PagePrinter*>(KXGRID::CurrentPrinter())) {
        const std::vector<colorlist::PrintError>& errors = pagePrinter->Errors();
        if (!errors.empty()) {
            QStringList lines;
            for (const colorlist::PrintError& e : errors)
                lines << colorlist::PrintErrorText(e);
            ShowMessage(QMessageBox::Warning,
                        QStringLiteral("Печать не удалась.\n") + lines.join(QLatin1Char('\n')));
        }
        const std::vector<QString>& files = pagePrinter->WrittenFiles();
        if (!files.empty()) {
            QStringList names;
            for (const QString& f : files)
                names << QDir::toNativeSeparators(f);
            notes << QStringLiteral("Принтер в системе не найден, поэтому страницы сохранены "
                                    "в файлы PDF:\n%1")
                         .arg(names.join(QLatin1Char('\n')));
        }
        pagePrinter->ClearReports();
    }
    if (!notes.isEmpty())
        ShowMessage(QMessageBox::Information, notes.join(QStringLiteral("\n\n")));
}

void Form1::MyList_Click(int32_t ListIndex, uint8_t ColIndex)
{
    (void)ColIndex;
    EditRow(ListIndex);
}

void Form1::MyList_KeyPress(int32_t ListIndex) { EditRow(ListIndex); }

void Form1::EditRow(int32_t ListIndex)
{
    if (ListIndex < 0 || ListIndex >= MyList.ItemCount())
        return;
    const std::string row = MyList.RowText(ListIndex);
    const std::string separator = MyList.ColsSeparator();

    RowEdit dialog(this, EditedRow);
    // Before the boxes are filled: filling a box stores its text into the
    // pieces that SetCols makes.
    dialog.SetCols(row, separator);

    std::vector<std::string_view> pieces;
    KXGRID::SplitRow(row, separator, pieces);
    const size_t editable = KXGRID::StyleColumns(MyList.CurrentStyle());
    // A row of more pieces than boxes shows the first ten; the dialog still
    // holds every piece and gives the others back unchanged.
    const size_t shown = std::min<size_t>(pieces.size(), RowEditBoxes);
    for (size_t i = 0; i < shown; ++i) {
        dialog.Text1[i]->setText(PieceText(pieces[i]));
        if (i < editable)
            dialog.Text1[i]->setEnabled(true);
    }

    EditedRow.clear();
    dialog.exec();
    if (!EditedRow.empty())
        MyList.EditRow(ListIndex, EditedRow);
    ShowReplacedRows(false);
    ReturnFocusToList();
}
