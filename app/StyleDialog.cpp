#include "StyleDialog.h"

#include "AppInfo.h"
#include "BracketBox.h"
#include "ColorDlg.h"
#include "CountComboBox.h"
#include "DialogFont.h"
#include "colorlist/engine/Numbers.h"
#include "colorlist/engine/Rounding.h"
#include "colorlist/files/Cp1251.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace colorlist;

namespace {

constexpr int MaxListedCount = 254; // the drop-downs offer 1 to 254
constexpr int TypeCount = 5;        // text, decimal, hex, binary, octal
const char* const SampleColorProperty = "colorValue";
// What a sample shows the colour of, for its accessible name.
const char* const SampleOfProperty = "sampleOf";
// A bracket text takes at most this many bytes in a style file, and every
// character at most one byte there.
constexpr int BracketLimit = 65535;

// The layout in twips. It was drawn for a narrower face than DejaVu Sans:
// with it the colour captions, "Отступ слева", "Цвет шрифта" and the widest
// display type ("Восьмеричного") would be cut off, and "Всего колонок" would
// run under its drop-down. So the right-hand column (colour rows, column
// frame, buttons) is 630 twips wider than drawn, and the left-hand
// drop-downs sit a little further right; the vertical layout is as drawn.
constexpr int RightEdge = 5085;                   // of the frame and the colour rows
constexpr int ClientWidth = RightEdge + 105;      // the drawn right margin
constexpr int FrameInner = RightEdge - 2400 - 120; // frame-relative right edge of its controls

QString ColumnEntry(int number) { return QStringLiteral("Колонка %1").arg(number); }

// A checked box keeps a stored truth value that is set but not -1 (a style
// file may hold one; the drawing and the line count treat them differently),
// so that storing a column for some other change does not alter it.
int16_t TruthFromBox(const QCheckBox* box, int16_t stored)
{
    if (!box->isChecked())
        return KXGRID::False16;
    return stored != 0 ? stored : KXGRID::True16;
}

// A box that still shows the stored text as it was put in keeps the stored
// bytes: a text longer than the box holds, or bytes that are not UTF-8, must
// not be cut or changed because another field of the column changed.
std::string BracketFromBox(const QLineEdit* box, const std::string& stored)
{
    const QString shown = box->text();
    if (shown == QString::fromStdString(stored).left(box->maxLength()))
        return stored;
    return shown.toStdString();
}

// A long text shows its start, not its end.
void ShowFromStart(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace

Form2::Form2(QWidget* owner, int32_t& editStyle, QComboBox* styleCombo)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      EditStyle(editStyle), StyleCombo(styleCombo)
{
    setWindowTitle(QStringLiteral("Новый стиль"));
    setFont(DialogFont::Face());
    BuildControls();
    LinkCaptionsAndNames();
    OrderTheFocusChain();
    ConnectHandlers();
    setFixedSize(AppInfo::Twips(ClientWidth, this), AppInfo::Twips(4290, this));
    Load();
}

// ---- construction --------------------------------------------------------

namespace {

void Place(QWidget* w, int left, int top, int width, int height)
{
    const QWidget* ref = w->window();
    w->setGeometry(AppInfo::Twips(left, ref), AppInfo::Twips(top, ref),
                   AppInfo::Twips(width, ref), AppInfo::Twips(height, ref));
}

// Qt draws a frame's title above its border rather than in it, which moves
// the border down onto the first check box; the frame's controls move down
// by as much, and the frame grows into the gap above the buttons.
constexpr int FrameTitleDrop = 60;

void PlaceInFrame(QWidget* w, int left, int top, int width, int height)
{
    Place(w, left, top + FrameTitleDrop, width, height);
}

template <typename W, typename... Args>
W* Make(QWidget* parent, const char* name, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text)
{
    auto* label = Make<QLabel>(parent, name, text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLabel* MakeSample(QWidget* parent, const char* name)
{
    auto* sample = Make<QLabel>(parent, name);
    sample->setFrameStyle(QFrame::Box | QFrame::Plain);
    sample->setLineWidth(1);
    sample->setAutoFillBackground(true);
    // Until a style colour is put in, a sample shows the neutral face colour.
    Form2::SetSampleColor(sample, ColorDlg::FromQColor(sample->palette().color(QPalette::Button)));
    return sample;
}

QPushButton* MakePickButton(QWidget* parent, const char* name)
{
    auto* button = Make<QPushButton>(parent, name, QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Выбрать цвет"));
    // Enter on a focused "..." picks a colour, as Space does; it must not
    // commit the whole dialog.
    button->setAutoDefault(true);
    return button;
}

QComboBox* MakeCountCombo(QWidget* parent, const char* name)
{
    // Read by its caption, not by its number.
    auto* combo = Make<CountComboBox>(parent, name);
    for (int n = 1; n <= MaxListedCount; ++n)
        combo->addItem(QString::number(n));
    // No position until the dialog loads, so that loading raises the change.
    combo->setCurrentIndex(-1);
    return combo;
}

} // namespace

void Form2::BuildControls()
{
    Label1 = MakeCaption(this, "Label1", QStringLiteral("&Всего колонок"));
    Place(Label1, 120, 165, 1320, 255);
    Combo1 = MakeCountCombo(this, "Combo1");
    Place(Combo1, 1440, 120, 855, 315);

    List1 = Make<QListWidget>(this, "List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click beside the entries would clear the selection while the frame
    // still shows the column; it is swallowed instead.
    List1->viewport()->installEventFilter(this);
    Place(List1, 120, 600, 2175, 3180);

    Label7 = MakeCaption(this, "Label7", QStringLiteral("&Шаг линий"));
    Place(Label7, 120, 3870, 1080, 255);
    Combo2 = MakeCountCombo(this, "Combo2");
    Place(Combo2, 1200, 3840, 1095, 315);

    BuildColourRows();
    BuildColumnFrame();

    Command8 = Make<QPushButton>(this, "Command8", QStringLiteral("Доб&авить"));
    Command8->setDefault(true);
    Place(Command8, RightEdge - 2055, 3960, 975, 255);
    Command7 = Make<QPushButton>(this, "Command7", QStringLiteral("&Отмена"));
    Command7->setAutoDefault(true);
    Place(Command7, RightEdge - 975, 3960, 975, 255);
}

void Form2::BuildColourRows()
{
    struct Row {
        QLabel** caption;
        const char* captionName;
        const char* text;
        QLabel** sample;
        const char* sampleName;
        int sampleTop;
        QPushButton** button;
        const char* buttonName;
        int top;
    };
    const Row rows[] = {
        {&Label9, "Label9", "Цвет &таблицы", &Label4, "Label4", 105, &Command3, "Command3", 120},
        {&Label10, "Label10", "&Фон 1-вого ряда", &Label2, "Label2", 360, &Command1, "Command1", 360},
        {&Label11, "Label11", "Цвет в&ыделения", &Label3, "Label3", 600, &Command2, "Command2", 600},
        {&Label12, "Label12", "Цвет линии &1", &Label5, "Label5", 840, &Command4, "Command4", 840},
        {&Label13, "Label13", "Цвет линии &2", &Label6, "Label6", 1080, &Command5, "Command5", 1080},
    };
    for (const Row& row : rows) {
        *row.caption = MakeCaption(this, row.captionName, QString::fromUtf8(row.text));
        Place(*row.caption, 2400, row.top, RightEdge - 750 - 2400, 255);
        *row.sample = MakeSample(this, row.sampleName);
        Place(*row.sample, RightEdge - 750, row.sampleTop, 375, 255);
        *row.button = MakePickButton(this, row.buttonName);
        Place(*row.button, RightEdge - 375, row.top, 375, 255);
    }
}

void Form2::BuildColumnFrame()
{
    Frame1 = Make<QGroupBox>(this, "Frame1", QStringLiteral("&Колонка"));
    Place(Frame1, 2400, 1350, RightEdge - 2400, 2535 + FrameTitleDrop);
    QWidget* f = Frame1;

    Check1 = Make<QCheckBox>(f, "Check1", QStringLiteral("В &новом ряду"));
    PlaceInFrame(Check1, 120, 240, 1815, 195);
    Check5 = Make<QCheckBox>(f, "Check5", QStringLiteral("Отступ с&лева"));
    PlaceInFrame(Check5, 120, 495, 1590, 255);
    Text3 = Make<QLineEdit>(f, "Text3", QStringLiteral("0"));
    Text3->setEnabled(false);
    PlaceInFrame(Text3, FrameInner - 600, 480, 600, 285);

    Label14 = MakeCaption(f, "Label14", QStringLiteral("&Цвет шрифта"));
    PlaceInFrame(Label14, 120, 825, 1305, 255);
    Label8 = MakeSample(f, "Label8");
    PlaceInFrame(Label8, FrameInner - 750, 825, 375, 255);
    Command6 = MakePickButton(f, "Command6");
    PlaceInFrame(Command6, FrameInner - 375, 840, 375, 255);

    Check2 = Make<QCheckBox>(f, "Check2", QStringLiteral("&Полужирный"));
    PlaceInFrame(Check2, 120, 1080, 1815, 195);
    Check3 = Make<QCheckBox>(f, "Check3", QStringLiteral("Ку&рсив"));
    PlaceInFrame(Check3, 120, 1320, 1815, 195);
    Check4 = Make<QCheckBox>(f, "Check4", QStringLiteral("Под&чёркнутый"));
    PlaceInFrame(Check4, 120, 1560, 1815, 255);

    Label15 = MakeCaption(f, "Label15", QStringLiteral("В ви&де"));
    PlaceInFrame(Label15, 120, 1830, 660, 255);
    Combo3 = Make<QComboBox>(f, "Combo3");
    const QString types[TypeCount] = {
        QStringLiteral("Строки"), QStringLiteral("Десятичного"), QStringLiteral("16-ричного"),
        QStringLiteral("Двоичного"), QStringLiteral("Восьмеричного"),
    };
    for (int t = 0; t < TypeCount; ++t)
        Combo3->addItem(types[t], t);
    PlaceInFrame(Combo3, 780, 1800, FrameInner - 780, 315);

    Text1 = Make<BracketBox>(f, "Text1");
    Text1->setToolTip(QStringLiteral("Пусто"));
    Text1->setMaxLength(BracketLimit);
    PlaceInFrame(Text1, 120, 2160, 1140, 285);
    Text2 = Make<BracketBox>(f, "Text2");
    Text2->setToolTip(QStringLiteral("Пусто"));
    Text2->setMaxLength(BracketLimit);
    PlaceInFrame(Text2, FrameInner - 1140, 2160, 1140, 285);
}

void Form2::ConnectHandlers()
{
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Form2::Combo1_Click);
    connect(Combo2, &QComboBox::currentIndexChanged, this, &Form2::Combo2_Click);
    connect(List1, &QListWidget::itemSelectionChanged, this, &Form2::List1_Click);

    for (QCheckBox* box : {Check1, Check2, Check3, Check4})
        connect(box, &QCheckBox::clicked, this, &Form2::StoreSelectedColumn);
    connect(Combo3, &QComboBox::currentIndexChanged, this, &Form2::StoreSelectedColumn);
    connect(Text3, &QLineEdit::textChanged, this, &Form2::StoreSelectedColumn);
    connect(Check5, &QCheckBox::clicked, this, &Form2::Check5_Click);
    connect(Text1, &QLineEdit::textChanged, this, &Form2::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &Form2::Text2_Change);

    using KXGRID::ListStyle;
    const auto pick = [this](QPushButton* button, QLabel* sample, Color ListStyle::*field) {
        connect(button, &QPushButton::clicked, this, [=, this] { PickStyleColor(button, sample, field); });
    };
    pick(Command3, Label4, &ListStyle::GridBackColor);
    pick(Command1, Label2, &ListStyle::HdrBackColor);
    pick(Command2, Label3, &ListStyle::SelectionBackColor);
    pick(Command4, Label5, &ListStyle::Line1_Color);
    pick(Command5, Label6, &ListStyle::Line2_Color);
    connect(Command6, &QPushButton::clicked, this, &Form2::Command6_Click);

    connect(Command8, &QPushButton::clicked, this, &Form2::Command8_Click);
    connect(Command7, &QPushButton::clicked, this, &Form2::reject);
}

namespace {

QString WithoutMnemonic(QString caption) { return caption.remove(u'&'); }

// A caption's Alt-letter takes the keyboard to the control it names, and a
// screen reader reads the control by it.
void Caption(QLabel* label, QWidget* control)
{
    label->setBuddy(control);
    control->setAccessibleName(WithoutMnemonic(label->text()));
}

} // namespace

void Form2::LinkCaptionsAndNames()
{
    // A drop-down of counts would be read as its number alone.
    Caption(Label1, Combo1);
    Caption(Label7, Combo2);
    Caption(Label15, Combo3);
    // The caption is read as a text of its own; the drop-down differs from it.
    Combo1->setAccessibleName(QStringLiteral("Всего колонок, число"));
    Combo2->setAccessibleName(QStringLiteral("Шаг линий, число"));
    const std::pair<QLabel*, std::pair<QLabel*, QPushButton*>> colourRows[] = {
        {Label9, {Label4, Command3}}, {Label10, {Label2, Command1}}, {Label11, {Label3, Command2}},
        {Label12, {Label5, Command4}}, {Label13, {Label6, Command5}}, {Label14, {Label8, Command6}},
    };
    for (const auto& [caption, sampleAndButton] : colourRows) {
        const auto [sample, button] = sampleAndButton;
        const QString what = WithoutMnemonic(caption->text());
        caption->setBuddy(button);
        // "..." says nothing to a screen reader; the caption says what it picks.
        button->setAccessibleName(what + QStringLiteral("…"));
        sample->setProperty(SampleOfProperty, what);
        SetSampleColor(sample, SampleColor(sample));
    }
    List1->setAccessibleName(QStringLiteral("Колонки стиля"));
    Text3->setAccessibleName(QStringLiteral("Отступ слева, в пикселях"));
    Text1->setAccessibleName(QStringLiteral("Текст перед значением колонки"));
    Text2->setAccessibleName(QStringLiteral("Текст после значения колонки"));
}

// The column frame follows the column list, so that a chosen column is a
// Tab away from its settings; the colours of the whole style come after.
void Form2::OrderTheFocusChain()
{
    const QWidget* chain[] = {Combo1, List1, Check1, Check5, Text3, Command6, Check2, Check3, Check4,
                              Combo3, Text1, Text2, Combo2, Command3, Command1, Command2, Command4,
                              Command5, Command8, Command7};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(const_cast<QWidget*>(chain[i]), const_cast<QWidget*>(chain[i + 1]));
}

// ---- load ----------------------------------------------------------------

bool Form2::IsNewMode() const { return EditStyle < 0; }

void Form2::Load()
{
    WorkStyle = KXGRID::ListStyle{};
    IsLoading = KXGRID::True16;
    // The samples show what a commit stores, in a new style too: its colours
    // start at 0, black, until the user picks others.
    BackColors_ToForm();
    SetSampleColor(Label8, WorkStyle.Columns[0].ForeColor);

    Combo1->setCurrentIndex(2);
    Combo2->setCurrentIndex(0);

    List1->clear();
    for (int n = 1; n <= Combo1->currentIndex() + 1; ++n)
        List1->addItem(ColumnEntry(n));

    // A change asked for a style the table does not hold would read outside
    // it; the dialog then stays as for a new style and commits nothing.
    if (!IsNewMode() && EditStyle < KXGRID::StylesCount()) {
        Command8->setText(QStringLiteral("&Изменить"));
        setWindowTitle(QStringLiteral("Изменить стиль"));
        KXGRID::GetStyle(WorkStyle, EditStyle);

        IsFilling = KXGRID::True16;
        GridStyle_ToForm();
        BackColors_ToForm();
        List1->clear();
        for (int i = 0; i < WorkStyle.ColsCount; ++i) {
            ItemsStyle_ToForm(uint8_t(i));
            List1->addItem(ColumnEntry(i + 1));
        }
        IsFilling = KXGRID::False16;
        GridStyle_ToForm();
        List1->setCurrentRow(0);
    } else if (!IsNewMode()) {
        Command8->setText(QStringLiteral("&Изменить"));
        setWindowTitle(QStringLiteral("Изменить стиль"));
        Command8->setEnabled(false);
    }

    IsLoading = KXGRID::False16;
    UpdateColumnFrame();
}

// ---- transfer operations ------------------------------------------------

void Form2::Set_GridStyle(uint8_t ColsCount, uint8_t GridLineStep)
{
    WorkStyle.ColsCount = ColsCount;
    WorkStyle.GridLineStep = GridLineStep;
}

void Form2::Set_BackColors(Color GridBackColor, Color HdrBackColor, Color SelectionBackColor,
                           Color Line1_Color, Color Line2_Color)
{
    WorkStyle.GridBackColor = GridBackColor;
    WorkStyle.HdrBackColor = HdrBackColor;
    WorkStyle.SelectionBackColor = SelectionBackColor;
    WorkStyle.Line1_Color = Line1_Color;
    WorkStyle.Line2_Color = Line2_Color;
}

void Form2::Set_ItemsStyle(uint8_t ItemIndex, int16_t SubRow, Color ForeColor, int16_t Bold,
                           int16_t Italic, int16_t UnderLine, const std::string& LeftBracket,
                           const std::string& RightBracket, int32_t TabStop)
{
    KXGRID::ColumnStyle& c = WorkStyle.Columns[ItemIndex];
    c.SubRow = SubRow;
    c.ForeColor = ForeColor;
    c.Bold = Bold;
    c.Italic = Italic;
    c.UnderLine = UnderLine;
    c.LeftBracket = LeftBracket;
    c.RightBracket = RightBracket;
    c.TabStop = TabStop;
}

// A count outside 1 to 254 (possible in a style file) has no entry: the
// drop-down then shows no selection and the count stays as stored.
void Form2::GridStyle_ToForm()
{
    Combo1->setCurrentIndex(int(WorkStyle.ColsCount) - 1);
    Combo2->setCurrentIndex(int(WorkStyle.GridLineStep) - 1);
}

void Form2::BackColors_ToForm()
{
    SetSampleColor(Label4, WorkStyle.GridBackColor);
    SetSampleColor(Label2, WorkStyle.HdrBackColor);
    SetSampleColor(Label3, WorkStyle.SelectionBackColor);
    SetSampleColor(Label5, WorkStyle.Line1_Color);
    SetSampleColor(Label6, WorkStyle.Line2_Color);
}

void Form2::ItemsStyle_ToForm(uint8_t ItemIndex)
{
    const KXGRID::ColumnStyle& c = WorkStyle.Columns[ItemIndex];
    Check2->setChecked(c.Bold != 0);
    SetSampleColor(Label8, c.ForeColor);
    Check3->setChecked(c.Italic != 0);
    ShowFromStart(Text1, QString::fromStdString(c.LeftBracket));
    ShowFromStart(Text2, QString::fromStdString(c.RightBracket));
    Check1->setChecked(c.SubRow != 0);
    Check4->setChecked(c.UnderLine != 0);
    ShowFromStart(Text3, QString::number(c.TabStop));
    const bool indented = c.TabStop > 0;
    Check5->setChecked(indented);
    Text3->setEnabled(indented);
    // A type beyond the five shows no selection and is kept as stored.
    Combo3->setCurrentIndex(c.TypeFlag < TypeCount ? int(c.TypeFlag) : -1);
}

void Form2::FormTo_ItemStyle(uint8_t ItemIndex)
{
    KXGRID::ColumnStyle& c = WorkStyle.Columns[ItemIndex];
    c.Bold = TruthFromBox(Check2, c.Bold);
    c.ForeColor = SampleColor(Label8);
    c.Italic = TruthFromBox(Check3, c.Italic);
    c.LeftBracket = BracketFromBox(Text1, c.LeftBracket);
    c.RightBracket = BracketFromBox(Text2, c.RightBracket);
    c.SubRow = TruthFromBox(Check1, c.SubRow);
    c.UnderLine = TruthFromBox(Check4, c.UnderLine);
    c.TabStop = Check5->isChecked()
                    ? KXGRID::RoundToInt32(KXGRID::ReadNumber(Text3->text().toStdString()))
                    : 0;
    if (Combo3->currentIndex() >= 0)
        c.TypeFlag = uint8_t(Combo3->currentIndex());
}

Form2::Color Form2::SampleColor(const QLabel* sample)
{
    const QVariant stored = sample->property(SampleColorProperty);
    if (stored.isValid())
        return Color(stored.toInt());
    return ColorDlg::FromQColor(sample->palette().color(QPalette::Window));
}

void Form2::SetSampleColor(QLabel* sample, Color color)
{
    // The exact value rides along with the sample, so that what is read back
    // is what was put in, high byte included.
    sample->setProperty(SampleColorProperty, int(color));
    const QColor shown = ColorDlg::ToQColor(color);
    const QString of = sample->property(SampleOfProperty).toString();
    sample->setAccessibleName(QStringLiteral("Образец, %1: красный %2, зелёный %3, синий %4")
                                  .arg(of.isEmpty() ? QStringLiteral("цвет") : of.toLower())
                                  .arg(shown.red())
                                  .arg(shown.green())
                                  .arg(shown.blue()));
    QPalette p = sample->palette();
    p.setColor(QPalette::Window, ColorDlg::ToQColor(color));
    sample->setPalette(p);
}

// ---- handlers -----------------------------------------------------------

void Form2::Combo1_Click(int index)
{
    if (index < 0)
        return;
    WorkStyle.ColsCount = uint8_t(index + 1);
    if (IsLoading)
        return;

    const int count = WorkStyle.ColsCount;
    // Qt moves the current row to a neighbour when the current entry is
    // removed; the column list must instead be left with no selection.
    if (List1->currentRow() >= count)
        List1->selectionModel()->clear();
    for (int n = List1->count() + 1; n <= count; ++n)
        List1->addItem(ColumnEntry(n));
    while (List1->count() > count)
        delete List1->takeItem(List1->count() - 1);
    UpdateColumnFrame();
}

void Form2::Combo2_Click(int index)
{
    if (index >= 0)
        WorkStyle.GridLineStep = uint8_t(index + 1);
}

// The selected entry, not merely the current one: Qt makes the first entry
// current without selecting it when the list gets the focus, and edits made
// then must not land in column 1.
int Form2::SelectedColumn() const
{
    const QListWidgetItem* item = List1->currentItem();
    return item && item->isSelected() ? List1->row(item) : -1;
}

void Form2::List1_Click()
{
    UpdateColumnFrame();
    const int row = SelectedColumn();
    if (row < 0)
        return;
    IsFilling = KXGRID::True16;
    ItemsStyle_ToForm(uint8_t(row));
    IsFilling = KXGRID::False16;
}

// Edits in the column frame are stored into the selected column; with none
// selected they would go nowhere, so the frame takes none.
void Form2::UpdateColumnFrame() { Frame1->setEnabled(SelectedColumn() >= 0); }

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!List1->indexAt(mouse->position().toPoint()).isValid())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Form2::CanStoreColumn() const { return !IsFilling && SelectedColumn() >= 0; }

void Form2::StoreSelectedColumn()
{
    if (CanStoreColumn())
        FormTo_ItemStyle(uint8_t(SelectedColumn()));
}

void Form2::Check5_Click()
{
    if (!CanStoreColumn())
        return;
    Text3->setEnabled(Check5->isChecked());
    StoreSelectedColumn();
}

void Form2::UpdateBracketTip(QLineEdit* box)
{
    const std::string text = box->text().toStdString();
    if (text.empty()) {
        box->setToolTip(QStringLiteral("Пусто"));
        return;
    }
    // A character the code page lacks is written to the style file as "?",
    // so that is the code the user is told.
    int code = Cp1251::FirstCharCode(text);
    if (code < 0)
        code = '?';
    box->setToolTip(QStringLiteral("Код первого символа: %1").arg(code));
}

void Form2::Text1_Change()
{
    UpdateBracketTip(Text1);
    StoreSelectedColumn();
}

void Form2::Text2_Change()
{
    UpdateBracketTip(Text2);
    StoreSelectedColumn();
}

void Form2::PickStyleColor(QPushButton* button, QLabel* sample, Color KXGRID::ListStyle::*field)
{
    const int32_t picked = ColorDlg::ShowColorDlg(this, SampleColor(sample));
    if (picked == -1)
        return;
    SetSampleColor(sample, picked);
    WorkStyle.*field = picked;
    MoveOnAfterPick(button);
}

void Form2::Command6_Click()
{
    const int32_t picked = ColorDlg::ShowColorDlg(this, SampleColor(Label8));
    if (picked == -1)
        return;
    SetSampleColor(Label8, picked);
    StoreSelectedColumn();
    MoveOnAfterPick(Command6);
}

// The colour is chosen: the focus moves on along the Tab chain, past the
// other "..." buttons, so that Enter or Space opens no picker again.
void Form2::MoveOnAfterPick(QWidget* from)
{
    const QWidget* picks[] = {Command3, Command1, Command2, Command4, Command5, Command6};
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        const bool pick = std::find(std::begin(picks), std::end(picks), w) != std::end(picks);
        if (!pick && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) && w->window() == this) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form2::Command8_Click()
{
    if (IsNewMode()) {
        KXGRID::AddStyleRecord(WorkStyle);
        if (StyleCombo) {
            StyleCombo->addItem(QStringLiteral("Новый стиль %1").arg(StyleCombo->count()));
            StyleCombo->setCurrentIndex(StyleCombo->count() - 1);
        }
    } else if (EditStyle < KXGRID::StylesCount()) {
        KXGRID::PutStyle(WorkStyle, EditStyle);
    }
    accept();
}
