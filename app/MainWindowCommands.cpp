// The main window's commands that open dialogs or print: new style, change
// style, print, help, and the row edit on a click or Enter/Space on a row.
#include "MainWindow.h"

#include "ExceptionText.h"
#include "HelpWindow.h"
#include "PrintAnswer.h"
#include "PrintErrorText.h"
#include "RowEditDialog.h"
#include "StyleDialog.h"
#include "colorlist/platform/PagePrinter.h"
#include "colorlist/platform/PrinterDocument.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"
#include "colorlist/engine/HitTest.h"

#include <QDir>
#include <QMenu>
#include <QPageRanges>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QInputDialog>
#include <QLineEdit>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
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
    FinishStartUp(); // the page printer is made after the first frame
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
    pages = int32_t(std::min<int64_t>(pages, PagesWithRowsFrom(top)));
    const int32_t printed = pages;

    if (auto* pagePrinter = dynamic_cast<colorlist::PagePrinter*>(KXGRID::CurrentPrinter()))
        pagePrinter->ClearReports();
    try {
        MyList.PrintPages(top, pages);
    } catch (const std::exception& error) {
        // The list, its rows and the styles are as they were; what the
        // print system already took stays with it.
        if (auto* pagePrinter = dynamic_cast<colorlist::PagePrinter*>(KXGRID::CurrentPrinter()))
            pagePrinter->ClearReports();
        ShowMessage(QMessageBox::Warning, QStringLiteral("Печать не удалась: %1.").arg(ExceptionText(error)));
        return;
    }
    ReportPrintOutcome(asked, printed);
}

// Measured on the engine's printer as it is now.
int64_t Form1::PagesWithRowsFrom(int32_t top) const
{
    const int32_t perPage = KXGRID::ItemsPerPage(MyList.CurrentStyle(), MyList.RowsRead());
    const int64_t remaining = std::max<int64_t>(int64_t(MyList.ItemCount()) - top, 1);
    return perPage > 0 ? (remaining + perPage - 1) / perPage : 1;
}

// Beside the print command, which asks only for a page count and prints on
// the default printer: Qt's preview of the same pages, from which the user
// picks a printer, paper and pages.
void Form1::ConnectPrintPreview()
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    shortcut->setObjectName(QStringLiteral("PrintPreviewShortcut"));
    connect(shortcut, &QShortcut::activated, this, [this] {
        PrintWithPreview();
        ReturnFocusToList();
    });
    Command4->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Command4, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PrintMenu"));
        QAction* print = menu.addAction(QStringLiteral("Печать"), this, &Form1::Command4_Click);
        print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        QAction* preview = menu.addAction(QStringLiteral("Печать…"), this, &Form1::PrintWithPreview);
        preview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        menu.exec(Command4->mapToGlobal(at));
        ReturnFocusToList();
    });
}

void Form1::PrintWithPreview()
{
    FinishStartUp(); // the page printer is made after the first frame
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    std::unique_ptr<QPrinter> printer = system.isNull()
                                            ? std::make_unique<QPrinter>(QPrinter::ScreenResolution)
                                            : std::make_unique<QPrinter>(system, QPrinter::ScreenResolution);
    if (system.isNull())
        printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setDocName(QStringLiteral("ColorList"));
    QPrintPreviewDialog dialog(printer.get(), this);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Печать"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PaintPages(*target); });
    dialog.exec();
}

// The pages the print command would print from the top row shown, all the
// way to the end of the list, into one document.
void Form1::PaintPages(QPrinter& target)
{
    constexpr int64_t MostPreviewPages = 1000;
    const QPageRanges ranges = target.pageRanges();
    colorlist::PrinterDocument document(target, Printer_->Font(),
                                        [ranges](int page) { return ranges.isEmpty() || ranges.contains(page + 1); });
    KXGRID::Printer* previous = KXGRID::CurrentPrinter();
    KXGRID::SetPrinter(&document);
    QString failure;
    try {
        int32_t top = MyList.TopItem();
        int32_t pages = int32_t(std::min(PagesWithRowsFrom(top), MostPreviewPages));
        MyList.PrintPages(top, pages);
    } catch (const std::exception&) {
        failure = QStringLiteral("не хватило памяти.");
    }
    KXGRID::SetPrinter(previous);
    const bool finished = document.Finish();
    PreviewPagesDrawn = document.PagesDrawn();
    if (!failure.isEmpty())
        ShowMessage(QMessageBox::Warning, QStringLiteral("Печать не удалась: ") + failure);
    else if (!finished && document.Error())
        ShowMessage(QMessageBox::Warning, PrintErrorText(*document.Error()));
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
    try {
        if (const QString refusal = RowEdit::RefusalFor(MyList.RowText(ListIndex), MyList.ColsSeparator());
            !refusal.isEmpty()) {
            ShowMessage(QMessageBox::Information, refusal);
            ReturnFocusToList();
            return;
        }
        EditRowInDialog(ListIndex);
    } catch (const std::exception&) {
        // Whatever the row holds, a click must never end the program.
        EditedRow.clear();
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("Окно правки строки не открыто: не хватило памяти. Строка не изменена."));
    }
    ReturnFocusToList();
}

void Form1::EditRowInDialog(int32_t ListIndex)
{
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
    dialog.PlaceBeside(Picture1, RowRectOnScreen(ListIndex));

    EditedRow.clear();
    dialog.exec();
    if (!EditedRow.empty())
        MyList.EditRow(ListIndex, EditedRow);
    ShowReplacedRows(false);
}

// Where the row lies on the screen, so that a dialog about it can keep it in
// view; an empty rectangle when it is not shown.
QRect Form1::RowRectOnScreen(int32_t ListIndex) const
{
    const int32_t slot = ListIndex - MyList.TopItem();
    const int itemHeight = int(MyList.ShownItemHeight());
    if (slot < 0 || itemHeight <= 0)
        return {};
    const QRect local(0, slot * itemHeight, Picture1->width(), itemHeight);
    if (!Picture1->rect().intersects(local))
        return {};
    return QRect(Picture1->mapToGlobal(local.topLeft()), local.size());
}
