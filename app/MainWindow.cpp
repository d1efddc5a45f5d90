// The main window's construction, start-up, layout, style switch, tool tip
// and closing. The commands live in MainWindowCommands.cpp and
// StyleFileCommands.cpp, the demo styles in DemoStyles.cpp.
#include "MainWindow.h"

#include "AppInfo.h"
#include "ButtonPictures.h"
#include "ElidingComboBox.h"
#include "OpenDlg.h"
#include "RowFileLoad.h"
#include "RowToolTip.h"
#include "colorlist/widget/ListAccessibility.h"
#include "colorlist/platform/PagePrinter.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCursor>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>
#include <QStyle>

#include <algorithm>

using namespace colorlist;

namespace {

constexpr int SampleRowCount = 302;
constexpr char Esc = '\x1b';

// Designed client area and control rectangles, in twips.
constexpr int ClientWidthTwips = 5985;
constexpr int ClientHeightTwips = 4545;
constexpr int ButtonLeftTwips = 5280;
constexpr int ButtonWidthTwips = 615;
constexpr int ButtonHeightTwips = 495;

// The list shows that it has the keyboard focus by a frame of this width
// around its surface, never on it, so the rows keep their own pixels. The
// surface therefore sits this far from the window's left and bottom edges;
// above it and towards the scroll bar the designed gaps make room.
constexpr int FocusFrameWidth = 2;

KXGRID::Color ToColor(const QColor& c)
{
    return KXGRID::Color(c.red() | (c.green() << 8) | (c.blue() << 16));
}

int NotBelowZero(int size) { return std::max(size, 0); }

// A top-level QWidget reads as a bare client area ("filler"); the workbench's
// window is a window to a screen reader, as a QMainWindow would be.
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(Form1::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

void InstallMainWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent)
{
    InstallMainWindowAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppInfo::Title());
    // Every size of the window icon after the first frame (FinishStartUp).
    setWindowIcon(ButtonPictures::TitleBarIcon());

    ShowMessage = [this](QMessageBox::Icon icon, const QString& text) {
        DefaultShowMessage(icon, text);
    };
    AskFileName = [this](int16_t Mode) { return OpenDlg::ShowFileDlg(this, Mode, QString()); };

    CreateControls();
    resize(AppInfo::Twips(ClientWidthTwips, this), AppInfo::Twips(ClientHeightTwips, this));
    // Laid out before the start-up draws the first page, so that the list
    // draws it once, in the size it is shown in. The window's own resize at
    // its first show lays out the same again.
    Form_Resize();
    GivePictureItsSize();
    Form_Load();
    CentreOnScreen();
}

Form1::~Form1()
{
    // A window destroyed without being closed still must not leave the
    // hooks on widgets that are about to go.
    Form_Unload();
    if (KXGRID::CurrentPrinter() == Printer_.get())
        KXGRID::SetPrinter(nullptr);
}

void Form1::CreateControls()
{
    const auto twips = [this](int t) { return AppInfo::Twips(t, this); };

    Label1 = new QLabel(QStringLiteral("Стили"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(AppInfo::ListFont());
    Label1->move(twips(120), twips(45));
    Label1->adjustSize(); // the label sizes itself to its caption

    Combo1 = new ElidingComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->addItem(QStringLiteral("3 колонки в один ряд"));
    Combo1->addItem(QStringLiteral("3 колонки в 2 ряда с шагом линий 2"));
    // Never shorter than the font needs, so the entry is not clipped.
    Combo1->setGeometry(twips(960), 0, twips(1935),
                        std::max(twips(315), Combo1->sizeHint().height()));
    // A click chooses a style and leaves the keyboard with the list; Tab
    // still reaches the drop-down for those who choose by keys.
    Combo1->setFocusPolicy(Qt::TabFocus);
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });

    Picture1 = new colorlist::PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFont(AppInfo::ListFont());
    static_cast<KXGRID::Surface*>(Picture1)->BackColor(ToColor(palette().color(QPalette::Base)));
    Picture1->setGeometry(FocusFrameWidth, twips(360), twips(4935), twips(4095));
    // The frame around the list follows its focus.
    Picture1->installEventFilter(this);

    VScroll1 = new colorlist::VScrollBar(this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(twips(4920), twips(360), twips(255), twips(4095));

    Command1 = CreateCommand("Command1", 360, ButtonPictures::NewStyle(),
                             QStringLiteral("Новый стиль"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Command5 = CreateCommand("Command5", 840, ButtonPictures::ChangeStyle(),
                             QStringLiteral("Изменить текущий стиль"),
                             QKeySequence(Qt::CTRL | Qt::Key_E));
    Command2 = CreateCommand("Command2", 1560, ButtonPictures::LoadStyle(),
                             QStringLiteral("Загрузить стиль"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Command3 = CreateCommand("Command3", 2040, ButtonPictures::SaveStyle(),
                             QStringLiteral("Сохранить стиль"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Command4 = CreateCommand("Command4", 2760, ButtonPictures::PrintList(),
                             QStringLiteral("Печать таблицы"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Command6 = CreateCommand("Command6", 3480, ButtonPictures::Help(), QStringLiteral("Справка"),
                             QKeySequence(Qt::Key_F1));

    ConnectCommand(Command1, &Form1::Command1_Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    ConnectCommand(Command2, &Form1::Command2_Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    ConnectCommand(Command3, &Form1::Command3_Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    ConnectCommand(Command4, &Form1::Command4_Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    ConnectCommand(Command5, &Form1::Command5_Click, QKeySequence(Qt::CTRL | Qt::Key_E));
    ConnectCommand(Command6, &Form1::Command6_Click, QKeySequence(Qt::Key_F1));
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setObjectName(QStringLiteral("QuitShortcut"));
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    ConnectPrintPreview();

    // The printer comes after the first frame (FinishStartUp).
}

// What the window needs only once someone uses it, done right after its
// first frame, or by the first command given before that.
void Form1::FinishStartUp()
{
    if (StartUpFinished_)
        return;
    StartUpFinished_ = true;
    // X11 takes a window's icon in every size it offers, painted then; the
    // window and the application showed the title bar's sizes until now.
    // One icon for both, so that each size is painted once.
    const QIcon everySize = ButtonPictures::WindowIcon();
    QApplication::setWindowIcon(everySize);
    setWindowIcon(everySize);
    // Asking the print system for its default printer loads its plug-in and
    // the system's printing library: a seventh of the work before the first
    // frame. A printer someone set meanwhile stays.
    Printer_ = std::make_unique<colorlist::PagePrinter>();
    Printer_->SetFont(Picture1->font());
    if (!KXGRID::CurrentPrinter())
        KXGRID::SetPrinter(Printer_.get());
}

// A hidden widget hears of its size only when it is first shown. Told now,
// before the list listens to it, the picture box takes its size without the
// list drawing anything; told at the show, the list would clear and draw
// again the same first page that the start-up has just drawn.
void Form1::GivePictureItsSize()
{
    if (!Picture1->testAttribute(Qt::WA_PendingResizeEvent))
        return;
    QResizeEvent sized(Picture1->size(), QSize());
    QCoreApplication::sendEvent(Picture1, &sized);
    Picture1->setAttribute(Qt::WA_PendingResizeEvent, false);
}

QPushButton* Form1::CreateCommand(const char* name, int top, const QIcon& picture,
                                  const QString& toolTip, const QKeySequence& keys)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(picture);
    const int side = AppInfo::Twips(360, this); // 24 pixels at 96 dpi
    button->setIconSize(QSize(side, side));
    button->setToolTip(QStringLiteral("%1 (%2)").arg(toolTip, keys.toString(QKeySequence::PortableText)));
    // A screen reader says what the button does, and then its shortcut.
    button->setAccessibleName(toolTip);
    button->setAccessibleDescription(button->toolTip());
    // The list keeps the keyboard: a button that took the focus would turn
    // the next Space into another click and the arrows into style switches.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(AppInfo::Twips(ButtonLeftTwips, this), AppInfo::Twips(top, this),
                        AppInfo::Twips(ButtonWidthTwips, this),
                        AppInfo::Twips(ButtonHeightTwips, this));
    return button;
}

void Form1::ConnectCommand(QPushButton* button, void (Form1::*command)(), const QKeySequence& keys)
{
    const auto run = [this, command] {
        FinishStartUp();
        (this->*command)();
        ReturnFocusToList();
    };
    connect(button, &QPushButton::clicked, this, run);
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setObjectName(button->objectName() + QStringLiteral("Shortcut"));
    connect(shortcut, &QShortcut::activated, this, run);
}

void Form1::ReturnFocusToList()
{
    if (Picture1)
        Picture1->setFocus(Qt::OtherFocusReason);
}

QRect Form1::FocusFrameRect() const
{
    return Picture1->geometry().adjusted(-FocusFrameWidth, -FocusFrameWidth, FocusFrameWidth,
                                         FocusFrameWidth);
}

void Form1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!StartUpFinished_)
        QMetaObject::invokeMethod(this, &Form1::FinishStartUp, Qt::QueuedConnection);
    if (!Picture1 || !Picture1->hasFocus())
        return;
    QPainter painter(this);
    const QRect outer = FocusFrameRect();
    const QColor colour = palette().color(QPalette::Highlight);
    // Four bands, so that nothing is painted where the surface lies.
    const QRect inner = Picture1->geometry();
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), FocusFrameWidth), colour);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), FocusFrameWidth), colour);
    painter.fillRect(QRect(outer.left(), inner.top(), FocusFrameWidth, inner.height()), colour);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), FocusFrameWidth, inner.height()), colour);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update(FocusFrameRect());
    return QWidget::eventFilter(watched, event);
}

void Form1::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry())
             .topLeft());
}

void Form1::Form_Load()
{
    MyList.Click = [this](int32_t ListIndex, uint8_t ColIndex) { MyList_Click(ListIndex, ColIndex); };
    MyList.KeyPress = [this](int32_t ListIndex) { MyList_KeyPress(ListIndex); };
    MyList.MouseMove = [this](int32_t ListIndex) { MyList_MouseMove(ListIndex); };

    MyList.ColsSeparator(std::string(1, Esc));
    MyList.SetObjects(*Picture1, *VScroll1);
    MyList.SetArray(Rows);
    // A screen reader reads the rows as the list shows them.
    colorlist::ExposeListToAccessibility(*Picture1, MyList);

    KX_Style1();
    KX_Style2();
    CustomStyle();
    CustomStyle2();
    CustomStyle3();
    CustomStyle4();
    ZERAN_Style();

    FillSampleRows();

    // Selecting entry 0 must switch the style exactly once; the drop-down
    // already sits at 0 since its first entry, and re-selecting the current
    // entry announces nothing.
    if (Combo1->currentIndex() == 0)
        Combo1_Click();
    else
        Combo1->setCurrentIndex(0);

    MyList.Start();
    MyList.List_MouseWheel(true);
    MyList.ScrollBar_MouseWheel(true);
    HooksOn_ = true;
    EditStyle = -1;
    // The first key a user presses belongs to the list, not to the drop-down.
    ReturnFocusToList();
}

void Form1::FillSampleRows()
{
    const std::string sep(1, Esc);
    Rows.resize(SampleRowCount);
    for (int i = 0; i < SampleRowCount; ++i)
        Rows[size_t(i)] = "РЯД:" + std::to_string(i) + sep + "КОЛОНКА:2" + sep + "КОЛОНКА:3" + sep +
                          "КОЛОНКА_4" + sep + "КОЛОНКА_5" + sep;
}

void Form1::Combo1_Click()
{
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= KXGRID::StylesCount())
        return;
    MyList.CurrentStyle(index);
    HighlightRowUnderPointer();
}

void Form1::MyList_MouseMove(int32_t ListIndex)
{
    if (ListIndex < 0 || ListIndex >= MyList.ItemCount())
        return;
    std::string tip;
    try {
        tip = ToolTipOfRow(MyList.RowText(ListIndex));
    } catch (const std::exception&) {
        // A hover must never end the program; the row stays as it is.
        tip = "Подсказка к этой строке не показана: не хватило памяти.";
    }
    static_cast<KXGRID::Surface*>(Picture1)->ToolTipText(tip);
}

// The separator (ESC) has no glyph in any font and would show as a box; a
// thin bar with a blank either side keeps the columns apart. The tip stays
// on one line while that fits the screen and breaks only between columns.
std::string Form1::ToolTipOfRow(const std::string& row) const
{
    const QRect screen = Picture1->screen()->availableGeometry();
    const QFontMetrics metrics(QToolTip::font());
    // The tip's frame and margins take a little of the screen's room.
    const RowToolTip::Room room{screen.width() - 24, std::max(screen.height() / metrics.lineSpacing() - 2, 1)};
    return RowToolTip::Lines(row, MyList.ColsSeparator(), metrics, room).toStdString();
}

void Form1::ShowReplacedRows(bool FromFirstRow)
{
    if (FromFirstRow)
        static_cast<KXGRID::ScrollBar*>(VScroll1)->Value(0);
    SetScrollMaxFor(Combo1->currentIndex());
    MyList.Refresh();
    HighlightRowUnderPointer();
}

// The list lights the row under the pointer only when the pointer moves; a
// move of no distance, where the pointer is, does that at once.
void Form1::HighlightRowUnderPointer()
{
    if (!Picture1->isVisible())
        return;
    const QPoint global = QCursor::pos(Picture1->screen());
    const QPoint local = Picture1->mapFromGlobal(global);
    if (!Picture1->rect().contains(local))
        return;
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton,
                     QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(Picture1, &move);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The designed layout, step by step, in pixels. Sizes that a too small
// client area would make negative become 0.
void Form1::Form_Resize()
{
    const int cw = width();
    const int ch = height();

    const int commandLeft = cw - (Command1->width() + 2);
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5, Command6})
        b->move(commandLeft, b->y());

    const int pictureTop = Combo1->height() + Combo1->y() + 3;
    const int scrollLeft = commandLeft - (VScroll1->width() + 3);
    const int pictureWidth = NotBelowZero(commandLeft - (2 * Picture1->x() + VScroll1->width() + 4));
    const int pictureHeight = NotBelowZero(ch - pictureTop - FocusFrameWidth);
    Picture1->setGeometry(Picture1->x(), pictureTop, pictureWidth, pictureHeight);
    VScroll1->setGeometry(scrollLeft, pictureTop, VScroll1->width(), pictureHeight);

    const int comboLeft = Label1->width() + Label1->x() + 4;
    Combo1->setGeometry(comboLeft, Combo1->y(), NotBelowZero(pictureWidth - comboLeft),
                        Combo1->height());
}

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void Form1::Form_Unload()
{
    if (!HooksOn_)
        return;
    MyList.List_MouseWheel(false);
    MyList.ScrollBar_MouseWheel(false);
    HooksOn_ = false;
}

int32_t Form1::UpperBound() const { return MyList.ItemCount() - 1; }

void Form1::SetScrollMaxFor(int32_t StyleIndex)
{
    if (StyleIndex < 0 || StyleIndex >= KXGRID::StylesCount())
        return;
    static_cast<KXGRID::ScrollBar*>(VScroll1)->Max(
        KXGRID::StepCount(StyleIndex, UpperBound()).value_or(0));
}

void Form1::DefaultShowMessage(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, AppInfo::Title(), text, QMessageBox::Ok, this);
    // Messages name files and quote rows: "<b>" in a name is part of it.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
    ReturnFocusToList();
}
