// The ColorList component as one Qt widget.
#pragma once

#include "colorlist/control/ColorList.h"
#include "colorlist/platform/PagePrinter.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemModel;
class QPrinter;
class QEvent;
class QResizeEvent;

namespace colorlist {

class ModelRows;

/**
 * @brief A coloured multi-column list in one QWidget: a drawing surface, a
 * vertical scroll bar beside it, the list control bound to both, and a page
 * printer.
 * @headerfile ColorListWidget.h <colorlist/ColorListWidget.h>
 *
 * The widget makes a colorlist::PictureBox (the surface) and a
 * colorlist::VScrollBar, lays them out side by side (the scroll bar on the
 * right, one pixel apart, both the full height of the widget), and binds a
 * ColorList to them and to a row array of its own (rows()). Everything the
 * list offers is reached through list(): separator, styles, the current
 * style, printing, the wheel switches.
 *
 * The list's five events come out as Qt signals, synchronously and in the
 * order the control raises them: clicked(), keyPressed(), keyDown(),
 * hovered() and scrolled(). The widget uses the control's event members for
 * that (ColorList::Click and the others): a program that assigns one of them
 * itself takes that event away from the signal.
 *
 * Typical use:
 * @code
 * auto* view = new colorlist::ColorListWidget;
 * layout->addWidget(view);
 * ColorList& list = view->list();
 * list.ColsSeparator("|");
 * list.CreateStyle(1, 2);                  // one item to a group, two columns
 * list.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
 * list.AddItemStyle(0, false, 0x800000, true, false, false);
 * list.AddItemStyle(1, false, 0x000000, false, false, false, "", "", 120);
 * view->setRows({"Mercury|0.39", "Venus|0.72"}); // shows them in the new style
 * QObject::connect(view, &colorlist::ColorListWidget::clicked,
 *                  [](int row, int column) { });
 * @endcode
 *
 * @par Signals and their order
 * Every signal is emitted synchronously, from inside the input that raises
 * it. currentRowChanged() comes first of the signals of one input, so that
 * their receivers read the new currentRow:
 * | Input | Signals, in order |
 * |---|---|
 * | pointer onto another item | currentRowChanged(), hovered() |
 * | arrow or page key, on the page | currentRowChanged(), keyDown() |
 * | the same at the page's edge (the list scrolls) | currentRowChanged(), scrolled(), keyDown(); Page keys may emit currentRowChanged() again before keyDown() |
 * | any other key | keyDown() |
 * | Enter or Space | keyDown(), keyPressed(), activated() |
 * | left click on an item | clicked() (at the release) |
 * | double click on an item | clicked(), activated() (at the second press), clicked() |
 * | scroll bar moved, by the user or code | currentRowChanged(), scrolled() |
 * | setCurrentRow() | currentRowChanged() and scrolled() when it scrolls, then currentRowChanged() |
 * | setRows(), updateRows(), setModel(), a change of the model | rowCountChanged(), currentRowChanged() |
 * | setCurrentStyle() | currentStyleChanged(), currentRowChanged() |
 * currentRowChanged() is left out where the row stays the same.
 *
 * @par Rows from a model
 * @code
 * auto* towns = new QStringListModel({"Москва|12600", "Казань|1300"}, view);
 * view->setModel(towns);                      // one item per model row
 * towns->insertRows(0, 1);                    // shown at once
 * towns->setData(towns->index(0), "Тверь|420");
 *
 * QSqlQueryModel query;                       // two columns joined at the separator
 * query.setQuery("SELECT name, people FROM towns ORDER BY name");
 * view->setModel(&query, {0, 1});
 * connect(view, &colorlist::ColorListWidget::activated, [&](int row) {
 *     qDebug() << query.record(row).value("name");
 * });
 * view->setCurrentRow(42);                    // scrolled to and highlighted
 * view->scrollToRow(100, colorlist::ColorListWidget::PositionAtCenter);
 * @endcode
 *
 * @par Forms from Qt Designer
 * Designer shows the widget through its plugin (colorlistwidgetplugin in
 * Qt's designer plugin folder). uic's generated code makes the program's own
 * ColorListWidget, so a form compiled into the program (AUTOUIC) needs
 * nothing more. The plugin module holds a copy of the component of its own,
 * with its own style table and printer: a program that loads forms at run
 * time must therefore make the list itself rather than through the plugin,
 * or its styles would not reach the list.
 * @code
 * class ListUiLoader : public QUiLoader {
 * public:
 *     QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
 *     {
 *         if (className != "colorlist::ColorListWidget")
 *             return QUiLoader::createWidget(className, parent, name);
 *         auto* list = new colorlist::ColorListWidget(parent);
 *         list->setObjectName(name);
 *         return list;
 *     }
 * };
 * ListUiLoader loader;
 * loader.clearPluginPaths();                  // never the plugin's copy
 * QFile form("list.ui");
 * form.open(QIODevice::ReadOnly);
 * QWidget* window = loader.load(&form);
 * auto* list = window->findChild<colorlist::ColorListWidget*>("planets");
 * @endcode
 *
 * @par The wheel
 * The wheel works from the start: the widget switches the surface's and the
 * scroll bar's wheel hook on (ColorList::List_MouseWheel and
 * ColorList::ScrollBar_MouseWheel) and off again when it is destroyed. The
 * hook itself is program-wide: at most one surface and one scroll bar are
 * hooked at a time. So that several widgets side by side all answer the
 * wheel, each widget takes the hook over for its own surface or scroll bar
 * when a wheel event reaches it while its wheel is enabled (see
 * setListWheelEnabled()). A list that is not a ColorListWidget keeps the hook
 * only until the wheel turns over a widget.
 *
 * @par Program-wide state
 * The style table and the highlight are shared by every list of the program.
 * A style built through one widget's list() exists for all of them, with the
 * same index; ColorList::AddStyleColors and ColorList::AddItemStyle change the
 * table's last style, whichever widget calls them. The highlight band is
 * drawn by the list under the pointer; moving to another list moves it there.
 *
 * @par The font
 * The widget's font() is the list's font, on the screen and on paper: it
 * starts as the list font (DejaVu Sans at 9.75 pt, see ListFont()), and
 * setFont() on the widget goes to the surface and to the printer, and the list is laid out and
 * drawn anew, its item height following the font's text height. The
 * colours come from the style alone (ColorList::AddStyleColors,
 * ColorList::AddItemStyle); the widget's palette does not colour the list.
 * A font set on surface() itself becomes the widget's the same way.
 *
 * @par Accessibility
 * A screen reader reads the list as a list with one item per row, each named
 * with its text as shown (see colorlist::ListAccessible). The list takes the
 * widget's accessible name and description: set them with
 * setAccessibleName() and setAccessibleDescription() on the widget.
 *
 * @par Printing
 * All widgets share one colorlist::PagePrinter on the print system's default
 * printer (PDF files in the user's documents folder when the system has
 * none). It becomes the engine's printer (KXGRID::SetPrinter) when the first
 * widget is made, unless the program has set a printer of its own before;
 * it is taken away from the engine again when the last widget goes. The
 * shared printer prints in the font last given to a widget (see The font):
 * widgets side by side in different fonts print in the one set last.
 */
class ColorListWidget : public QWidget {
    Q_OBJECT
    /// @brief The list's current style: an index into the program's style
    /// table (ColorList::CurrentStyle). Writing it redraws the list in that
    /// style; an index the table does not have yet is kept until it exists.
    Q_PROPERTY(int currentStyle READ currentStyle WRITE setCurrentStyle NOTIFY currentStyleChanged)
    /// @brief The text between the column values of a row
    /// (ColorList::ColsSeparator); ESC (0x1B) in the workbench.
    Q_PROPERTY(QString separator READ separator WRITE setSeparator NOTIFY separatorChanged)
    /// @brief The number of rows shown, as of the last setRows() or updateRows().
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged)
    /// @brief See setListWheelEnabled().
    Q_PROPERTY(bool listWheelEnabled READ isListWheelEnabled WRITE setListWheelEnabled NOTIFY listWheelEnabledChanged)
    /// @brief See setScrollBarWheelEnabled().
    Q_PROPERTY(bool scrollBarWheelEnabled READ isScrollBarWheelEnabled WRITE setScrollBarWheelEnabled
                   NOTIFY scrollBarWheelEnabledChanged)
    /// @brief The selected item, the one the highlight band marks and Enter
    /// reports (ColorList::SelectedIndex), or -1 when it names no row.
    /// Writing it moves the highlight there (see setCurrentRow()).
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
public:
    /// @brief Where scrollToRow() puts the row, as QAbstractItemView::ScrollHint.
    enum ScrollHint {
        EnsureVisible,    ///< scroll only as far as the row needs to be shown wholly
        PositionAtTop,    ///< the row's group at the top of the page
        PositionAtBottom, ///< the row as near the bottom of the page as whole groups allow
        PositionAtCenter  ///< the row as near the middle of the page as whole groups allow
    };
    Q_ENUM(ScrollHint)

    /**
     * @brief Makes the surface, the scroll bar and the list, binds them to an
     * empty row array and starts the list (persistent drawing, pixels).
     *
     * Nothing is shown until a style exists and is made current: build one
     * through list() and call setRows() or ColorList::CurrentStyle.
     * @param parent The usual Qt parent; may be null.
     */
    explicit ColorListWidget(QWidget* parent = nullptr);

    /**
     * @brief Switches the wheel hooks off where this widget holds them and
     * gives the engine's printer back when this was the last widget.
     *
     * The list control goes before the surface and the scroll bar.
     */
    ~ColorListWidget() override;

    ColorListWidget(const ColorListWidget&) = delete;
    ColorListWidget& operator=(const ColorListWidget&) = delete;

    /// @brief The list control with its designed members; bound to surface(),
    /// scrollBar() and rows() already.
    ColorList& list();
    /// @copydoc list()
    const ColorList& list() const;

    /**
     * @brief The rows the list shows, one item each, columns separated by
     * ColorList::ColsSeparator. UTF-8 text.
     *
     * The list reads this array each time it draws, hit-tests or prints.
     * After changing it directly, call updateRows() (or setRows()) so that the
     * scroll range and the picture follow.
     */
    std::vector<std::string>& rows();
    /// @copydoc rows()
    const std::vector<std::string>& rows() const;

    /**
     * @brief Replaces the rows and shows them: the current style is applied
     * again (see updateRows()).
     * @param rows UTF-8 texts, one item each; may be empty (nothing is shown).
     */
    void setRows(std::vector<std::string> rows);
    /// @brief Replaces the rows by these UTF-8 texts: what setRows({"a|1", "b|2"})
    /// picks, beside the std::string and the QStringList forms.
    void setRows(std::initializer_list<const char*> rows);

    /**
     * @brief Makes the scroll range and the picture follow the rows after
     * they were changed through rows(): writes ColorList::CurrentStyle with
     * the current style, which sets the scroll bar's maximum to the last
     * scroll step of the rows, fits the page size to the height and redraws.
     *
     * Does nothing while the current style does not exist yet.
     */
    void updateRows();

    /// @brief The drawing surface: a QWidget that the list draws on and
    /// that reports its mouse and keys to the list.
    colorlist::PictureBox& surface();
    /// @brief The vertical scroll bar beside the surface; its value counts
    /// groups of ListStyle::GridLineStep items from the top.
    colorlist::VScrollBar& scrollBar();
    /**
     * @brief The page printer the widgets share; where its PDF files go and
     * what went wrong with a job are read and set here.
     *
     * It prints only while it is the engine's printer (see the class
     * description).
     */
    colorlist::PagePrinter& printer();

    /**
     * @brief Whether a wheel notch over the surface moves the highlight (one
     * item per notch, scrolling at the edge of the page). On by default.
     *
     * Switching it off unhooks the surface when it holds the program's hook.
     */
    void setListWheelEnabled(bool on);
    /// @brief See setListWheelEnabled().
    bool isListWheelEnabled() const;
    /**
     * @brief Whether a wheel notch over the scroll bar moves it by one step.
     * On by default.
     *
     * Switching it off unhooks the scroll bar when it holds the program's
     * hook; the bar then scrolls by Qt's own wheel handling.
     */
    void setScrollBarWheelEnabled(bool on);
    /// @brief See setScrollBarWheelEnabled().
    bool isScrollBarWheelEnabled() const;

    /// @brief The current style's index (see the currentStyle property).
    int currentStyle() const;
    /// @brief The separator as text (see the separator property).
    QString separator() const;
    /// @brief The rows shown (see the rowCount property).
    int rowCount() const;
    /// @brief The selected item (see the currentRow property).
    int currentRow() const;

    /**
     * @brief Shows the rows of model: each top-level model row is one item,
     * the DisplayRole texts of columns joined at the separator.
     *
     * The list reads only the rows it draws, measures, hits or prints, and
     * follows the model's dataChanged, rowsInserted, rowsRemoved, rowsMoved,
     * layoutChanged and modelReset: the scroll range follows the rows, and
     * the list is drawn again only when a change touches the page shown.
     * The widget does not own the model; a model destroyed while shown
     * leaves the list empty. A model that fetches its rows in portions
     * (QSqlQueryModel) is fetched to its end when shown, reset or laid out
     * anew. setRows() lets go of the model; so does a null model, after which
     * rows() is shown again.
     * @param model The rows; null shows rows() again.
     * @param columns Model columns in the order the list shows them, so
     * column n of the style shows columns[n]; empty (the default): every
     * model column in its order. A text holding the separator is cut there.
     */
    void setModel(QAbstractItemModel* model, QList<int> columns = {});
    /// @brief The model shown, or null (none, or it was destroyed).
    QAbstractItemModel* model() const;

    /**
     * @brief Prints every row, from the first, in the current style onto
     * printer: the pages the print members make, one after another in one
     * document (a PDF file when printer is set to one).
     *
     * The engine's printer (KXGRID::SetPrinter) is the given one only during
     * the call and is given back afterwards, so the program-wide printer is
     * not touched. Pages are laid out in the printer's own resolution; a
     * QPrinter made with QPrinter::ScreenResolution places the columns as
     * printer() does. The font is printer()'s. A page range set on printer
     * (QPrinter::setPageRanges, as a QPrintDialog does) prints only those
     * pages, counted from 1, each where it would lie in the whole list.
     * @code
     * QPrinter pdf(QPrinter::ScreenResolution);
     * pdf.setOutputFormat(QPrinter::PdfFormat);
     * pdf.setOutputFileName("planets.pdf");
     * if (!view->print(pdf))
     *     qWarning() << "not printed";
     * @endcode
     * @return True when at least one page was printed and the document was
     * finished; false without rows or an existing current style, or when
     * the printer could not begin or finish it.
     */
    bool print(QPrinter& printer);

    /// @brief About 40 average characters of the list font wide (with the
    /// scroll bar) and 12 text lines high, in logical pixels.
    QSize sizeHint() const override;
    /// @brief The scroll bar's width plus 8 characters, and 3 text lines.
    QSize minimumSizeHint() const override;

public slots:
    /// @brief Makes style index current and redraws (see the currentStyle property).
    void setCurrentStyle(int index);
    /// @brief Sets the separator and redraws (see the separator property).
    void setSeparator(const QString& separator);
    /// @brief Replaces the rows by these texts and shows them, as setRows()
    /// with UTF-8 texts does.
    void setRows(const QStringList& rows);
    /**
     * @brief Makes row the selected item: scrolls by whole groups until it is
     * shown (as scrollToRow() with EnsureVisible) and draws the highlight
     * band on it, as an arrow key does; emits scrolled() when it scrolls and
     * then currentRowChanged(). Nothing happens for a row that does not
     * exist or while nothing is shown.
     */
    void setCurrentRow(int row);
    /**
     * @brief Scrolls so that row is shown where hint says, by whole groups as
     * the list scrolls and within the scroll bar's range; emits scrolled()
     * when the list moved.
     *
     * The selected item keeps its place on the page (as it does when the
     * scroll bar moves), so a scroll changes currentRow. Nothing happens for
     * a row that does not exist, while nothing is shown, or for a style that
     * cannot scroll (a group of 0 items).
     */
    void scrollToRow(int row, colorlist::ColorListWidget::ScrollHint hint = EnsureVisible);

signals:
    /// @brief The currentStyle property changed.
    void currentStyleChanged(int index);
    /// @brief The separator property changed.
    void separatorChanged(const QString& separator);
    /// @brief The rowCount property changed.
    void rowCountChanged(int count);
    /// @brief The listWheelEnabled property changed.
    void listWheelEnabledChanged(bool on);
    /// @brief The scrollBarWheelEnabled property changed.
    void scrollBarWheelEnabledChanged(bool on);
    /// @brief The currentRow property changed: emitted before the signal of
    /// the input that moved it (see the class description for the order).
    void currentRowChanged(int row);
    /**
     * @brief The user chose a row: Enter or Space on the selected item (just
     * after keyPressed()), or a double click with the left button on an item.
     * @param row The item's index in the rows.
     */
    void activated(int row);

    /**
     * @brief The left button was released over an existing item while no
     * column boundary was being dragged.
     * @param row The item's index in rows(), from 0.
     * @param column The column under the pointer counted from 1, or 0 when
     * the pointer lies in no column.
     */
    void clicked(int row, int column);
    /**
     * @brief Enter or Space was typed on the surface while the selected item
     * exists.
     * @param row The selected item's index in rows().
     */
    void keyPressed(int row);
    /**
     * @brief A key went down on the surface, after the arrow keys (and the
     * wheel's notches) have moved the selection.
     * @param row The selected item's index; not checked against the rows, so
     * it may lie beyond the last row.
     */
    void keyDown(int row);
    /**
     * @brief The pointer moved onto an item other than the highlighted one
     * and the highlight followed it (not while a boundary is dragged).
     * @param row The newly highlighted item's index in rows().
     */
    void hovered(int row);
    /**
     * @brief The scroll bar's value changed (by the user, the keys, the wheel
     * or code) or its thumb is being dragged; the list has been redrawn.
     * @param topRow The index of the first visible item.
     */
    void scrolled(int topRow);

protected:
    /// @brief Takes the wheel hook over when a wheel event reaches the
    /// surface or the scroll bar of this widget, and takes a font set on the
    /// surface for the widget's.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// @brief Lays the surface and the scroll bar out anew.
    void resizeEvent(QResizeEvent* event) override;
    /// @brief Gives a new font of the widget to the surface and the printer
    /// and shows the list in it.
    void changeEvent(QEvent* event) override;

private:
    void ConnectEvents();
    void NoteCurrentRow();
    void ActivateAt(QObject* watched, QEvent* event);
    void FollowModel(int first, int last);
    bool TouchesPage(int first, int last) const;
    void LetGoOfModel();
    void NoteRowCount();
    void LayOut();
    void UseFont();
    bool TakeWheelFor(QObject* watched);
    void ReleaseWheel();
    void UsePrinter();
    void ReturnPrinter();

    colorlist::PictureBox* surface_;
    colorlist::VScrollBar* scrollBar_;
    std::vector<std::string> rows_;
    ColorList list_;
    std::shared_ptr<colorlist::PagePrinter> printer_;
    bool listWheel_ = true;
    bool scrollBarWheel_ = true;
    bool redelivering_ = false;
    int shownRows_ = 0;
    int currentRow_ = -1;
    std::unique_ptr<ModelRows> modelRows_;
};

} // namespace colorlist
