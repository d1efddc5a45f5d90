// The row tip as the screen shows it: the label Qt puts up on a tool-tip
// event, measured by its height and width.
#include "MainWindowFixture.h"

#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>

#include <string>

using namespace colorlist;

using apptest::ESC;
using apptest::MainWindowFixture;

namespace {

// TipOver() sends the tool-tip event itself rather than waiting for the hover delay, then finds
// the label Qt made. Tests change form->Rows directly and hover again to see the new text.
class RowToolTip : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // The tip is a top-level widget outside the form, so it is dismissed before the base
        // fixture is torn down.
        QToolTip::hideText();
        QApplication::processEvents();
        MainWindowFixture::TearDown();
    }

    // Hovers slot k, asks for the tip as the resting pointer does, and
    // returns the label that shows it.
    QLabel* TipOver(int k)
    {
        const QPoint at = slotCentre(k, 60);
        moveTo(at);
        QHelpEvent help(QEvent::ToolTip, at, form->Picture1->mapToGlobal(at));
        QApplication::sendEvent(form->Picture1, &help);
        QApplication::processEvents();
        // Qt gives no access to its tip label, so it is recognised by object name among the
        // visible top-level widgets. The result is null when no tip is up, which callers check
        // first.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
                return qobject_cast<QLabel*>(w);
        return nullptr;
    }

    // Text lines the label takes on screen.
    static int ShownLines(QLabel* tip)
    {
        // Adding half a line before dividing rounds to the nearest count: with 16-pixel lines, 35
        // pixels of content give (35 + 8) / 16 = 2.
        const int line = QFontMetrics(tip->font()).lineSpacing();
        const int frame = tip->height() - tip->contentsRect().height();
        return (tip->height() - frame + line / 2) / line;
    }

    QRect Screen() const { return form->Picture1->screen()->availableGeometry(); }
};

// The separator also follows the last piece, which is why the tip texts end with a bar.
std::string Joined(const std::vector<std::string>& pieces)
{
    std::string row;
    for (const std::string& p : pieces)
        row += p + ESC;
    return row;
}

} // namespace

TEST_F(RowToolTip, ARowThatFitsTheScreenShowsOnOneLine)
{
    QLabel* tip = TipOver(4);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(ShownLines(tip), 1) << "height " << tip->height();
    EXPECT_EQ(form->Picture1->ToolTipPlainText(), "РЯД:4 │ КОЛОНКА:2 │ КОЛОНКА:3 │ КОЛОНКА_4 │ КОЛОНКА_5 │ ");
    // Wider than Qt's own wrapping width of a rich tip, still one line.
    form->Rows[3] = Joined({"значение с пробелами внутри", "ещё одно длинное значение колонки",
                            "третье: 12 345 678", "и четвёртое значение"});
    tip = TipOver(3);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(ShownLines(tip), 1) << form->Picture1->ToolTipPlainText().toStdString();
    EXPECT_LE(tip->width(), Screen().width());
}

TEST_F(RowToolTip, AWiderRowBreaksOnlyBetweenColumns)
{
    std::vector<std::string> pieces;
    for (int i = 0; i < 12; ++i)
        pieces.push_back("колонка " + std::to_string(i) + " со значением из нескольких слов");
    form->Rows[2] = Joined(pieces);
    QLabel* tip = TipOver(2);
    ASSERT_NE(tip, nullptr);
    const QStringList lines = form->Picture1->ToolTipPlainText().split('\n');
    ASSERT_GT(lines.size(), 1);
    // Equal counts mean that Qt added no wrapping of its own to the breaks already in the text.
    EXPECT_EQ(ShownLines(tip), lines.size());
    EXPECT_LE(tip->width(), Screen().width());
    // The values contain spaces, so a break inside one would leave a line that does not begin with
    // a column's first word or end with the bar.
    for (const QString& line : lines) {
        EXPECT_TRUE(line.startsWith("колонка ")) << line.toStdString();
        EXPECT_TRUE(line.endsWith(" │ ")) << line.toStdString();
    }
    // Every value is there, whole, in its order.
    std::string whole;
    for (const std::string& p : pieces)
        whole += p + " │ ";
    EXPECT_EQ(lines.join(QString()).toStdString(), whole);
}

TEST_F(RowToolTip, AHugeRowShowsItsStartAndSaysHowLongItIs)
{
    struct Case {
        const char* what;
        std::string row;
        const char* count;
    };
    // 8 << 20 is 8388608. The second row has 300000 letters, each with a separator, so 600000
    // characters; the letter takes two bytes in UTF-8, so a byte count would differ.
    const Case cases[] = {
        {"one value of 8 MiB", std::string(size_t(8) << 20, 'x'), "8388608 символов"},
        {"300,000 short values", [] {
             std::string row;
             for (int i = 0; i < 300000; ++i)
                 row += "я" + ESC;
             return row;
         }(), "600000 символов"},
    };
    for (const Case& c : cases) {
        form->Rows[1] = c.row;
        QLabel* tip = TipOver(1);
        ASSERT_NE(tip, nullptr) << c.what;
        const QString text = form->Picture1->ToolTipPlainText();
        EXPECT_LT(text.size(), 200000) << c.what << ": only what the screen can show is read";
        EXPECT_TRUE(text.endsWith(QStringLiteral("показано начало: в строке ") + QString::fromUtf8(c.count)))
            << c.what << ": " << text.right(80).toStdString();
        EXPECT_LE(tip->height(), Screen().height()) << c.what;
        EXPECT_LE(tip->width(), Screen().width()) << c.what;
        // The huge row is replaced and the pointer moved to slot 0, so the next case enters slot 1
        // afresh.
        form->Rows[1] = "x";
        TipOver(0);
    }
}
