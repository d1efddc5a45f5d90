// The main window of the workbench: the one list of the application on its
// picture surface and scroll bar, the style drop-down whose entries are the
// styles of the engine's table position for position, and the six command
// buttons down the right edge.
#pragma once

#include "colorlist/control/ColorList.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

namespace colorlist {
class PictureBox;
class VScrollBar;
class PagePrinter;
class RegularFile;
class RowFileLoad;
} // namespace colorlist

class QPrinter;

class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The controls, under their own names (also their object names). They
    // belong to the window.
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    colorlist::PictureBox* Picture1 = nullptr;
    colorlist::VScrollBar* VScroll1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;

    // The list's rows; the list refers to this very vector, so it is only
    // ever assigned into, never replaced by another object.
    std::vector<std::string> Rows;
    ColorList MyList;
    // The style the style dialog is to change; -1 while none is.
    int32_t EditStyle = -1;
    // What the row edit dialog hands back; empty leaves the row unchanged.
    std::string EditedRow;

    // Every message the window shows to the user goes through here, so that
    // nothing modal blocks a test that does not expect it.
    std::function<void(QMessageBox::Icon, const QString&)> ShowMessage;
    // Asks for a file name: mode 1 to open, 2 to save. Empty: cancelled.
    std::function<QString(int16_t Mode)> AskFileName;

    // The demo style builders, each appending one style (and from the third
    // on one drop-down entry). Start-up calls them once each, in this order.
    void KX_Style1();
    void KX_Style2();
    void CustomStyle();
    void CustomStyle2();
    void CustomStyle3();
    void CustomStyle4();
    void ZERAN_Style();

public slots:
    void Command1_Click(); // new style
    void Command2_Click(); // load a style file or a row file
    void Command3_Click(); // save the selected style
    void Command4_Click(); // print
    // "Печать…": Qt's print preview and printer choice for the same pages.
    void PrintWithPreview();
    void Command5_Click(); // change the selected style
    void Command6_Click(); // help
    void Combo1_Click();   // style switch

public:
    // Into one document on the given printer: the pages the print command
    // would print from the top row shown, to the end of the list, as far as
    // the printer's page range asks.
    void PaintPages(QPrinter& target);
    // The pages the last preview, or the print from it, drew.
    int PreviewPagesDrawn = 0;

    // Handlers of the list's events.
    void MyList_Click(int32_t ListIndex, uint8_t ColIndex);
    void MyList_KeyPress(int32_t ListIndex);
    void MyList_MouseMove(int32_t ListIndex);

    // A row as its tool tip shows it: every separator a visible mark.
    std::string ToolTipOfRow(const std::string& row) const;

    // After the rows were replaced or one of them edited: the list shows them
    // (from its first row when FromFirstRow), its scroll range fits them, and
    // the row under the pointer is lit again without waiting for a move.
    void ShowReplacedRows(bool FromFirstRow);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QPushButton* CreateCommand(const char* name, int top, const QIcon& picture,
                               const QString& toolTip, const QKeySequence& keys);
    void ConnectCommand(QPushButton* button, void (Form1::*command)(), const QKeySequence& keys);
    void ReturnFocusToList();
    void HighlightRowUnderPointer();
    QRect FocusFrameRect() const;
    void CentreOnScreen();
    void GivePictureItsSize();
    void FinishStartUp();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();

    void FillSampleRows();
    void EditRow(int32_t ListIndex);
    void EditRowInDialog(int32_t ListIndex);
    QRect RowRectOnScreen(int32_t ListIndex) const;
    int32_t UpperBound() const;
    void SetScrollMaxFor(int32_t StyleIndex);

    void SaveStyle(const QString& name);
    void LoadStyle(const QString& name);
    void LoadRows(const QString& name);
    void LoadIndexedRows(const QString& name, colorlist::RegularFile file);
    void ShowRowArray();
    void ShowRowsBefore();
    void ReportPrintOutcome(int32_t asked, int32_t printed);
    int64_t PagesWithRowsFrom(int32_t top) const;
    void ConnectPrintPreview();

    void DefaultShowMessage(QMessageBox::Icon icon, const QString& text);

    std::unique_ptr<colorlist::PagePrinter> Printer_;
    bool HooksOn_ = false;
    bool StartUpFinished_ = false;
    // A row file shown while it is indexed, and the one it replaces until
    // it is whole (Отмена or a failure brings that back).
    std::unique_ptr<colorlist::RowFileLoad> RowFile_;
    std::unique_ptr<colorlist::RowFileLoad> ShownBefore_;
    size_t IndexedPageRows_ = 0;
};
