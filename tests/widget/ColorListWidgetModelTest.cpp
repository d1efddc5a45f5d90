/*
 * Checks that a list fed from a Qt item model looks exactly like one given the same rows as a
 * vector. Most tests build a Twins pair, change the model step by step, and hand Expect the rows
 * the model should now show. Expect loads them into the second list, copies the scroll position
 * and compares counts, scroll range and the painted image. So the model side is tested only
 * through what it shows, and the vector side serves as the reference. The remaining checks cover
 * how little is read, how models and lists part, and a change of separator.
 */
#include "colorlist/widget/ColorListWidget.h"

#include "colorlist/engine/KXGRID.h"
#include "colorlist/engine/StyleTesting.h"

#include <QImage>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

namespace {

// Two items to a group, two columns.
int MakeStyle()
{
    // The style outlives this scratch list: the number returned is set on other lists after
    // scratch is gone, until the fixture resets the styles.
    ColorList scratch;
    scratch.CreateStyle(2, 2);
    scratch.AddStyleColors(0xFFFFFF, 0xE0F0FF, 0xFFFF00, 0x808080, 0xC0C0C0);
    scratch.AddItemStyle(0, false, 0x800000, true, false, false);
    scratch.AddItemStyle(1, false, 0x000080, false, false, false, "", " km", 140);
    return scratch.CurrentStyle();
}

std::vector<std::string> Numbered(int count, const std::string& name = "row")
{
    // Each row is already joined at the bar, as a list with that separator reads it: Numbered(30)
    // gives "row 3|39" at index 3, since 3 * 13 is 39.
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(name + " " + std::to_string(i) + "|" + std::to_string(i * 13));
    return rows;
}

QStringList ToQt(const std::vector<std::string>& rows)
{
    QStringList list;
    for (const std::string& row : rows)
        list << QString::fromStdString(row);
    return list;
}

// A list shown from a model beside one given the same rows as a vector:
// after every change of the model both must look alike.
class Twins {
public:
    // Follows the model by itself; the tests change the model and leave this list's rows alone.
    ColorListWidget fromModel;
    // The reference: it gets its rows and its scroll position anew in each Expect.
    ColorListWidget fromArray;

    // Separator and style must match on both lists, or the images would differ for reasons that
    // have nothing to do with the model.
    explicit Twins(int style)
    {
        for (ColorListWidget* view : {&fromModel, &fromArray}) {
            view->setSeparator(QStringLiteral("|"));
            view->setCurrentStyle(style);
        }
    }

    // A page of six whole items, shown.
    void Show()
    {
        for (ColorListWidget* view : {&fromModel, &fromArray}) {
            // Both heights come from fromModel's item height, so the two surfaces have the same
            // size. Images of different sizes compare unequal whatever is drawn on them.
            view->resize(300, int(fromModel.list().ShownItemHeight()) * 6 + 3);
            view->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        }
    }

    // Call this after the model has finished changing. The step text goes into each failure
    // message, as the same checks run many times in one test.
    void Expect(const std::vector<std::string>& rows, const std::string& step)
    {
        // Rows go in before the position, because the position has to lie within the range those
        // rows give. Refresh comes last, so that the image compared below is drawn from both.
        fromArray.setRows(rows);
        fromArray.scrollBar().Value(fromModel.scrollBar().Value());
        fromArray.list().Refresh();
        EXPECT_EQ(fromModel.rowCount(), int(rows.size())) << step;
        EXPECT_EQ(fromModel.scrollBar().Max(), fromArray.scrollBar().Max()) << step;
        // The value was copied over above, so a difference here means fromArray's bar did not keep
        // it for these rows.
        EXPECT_EQ(fromModel.scrollBar().Value(), fromArray.scrollBar().Value()) << step;
        EXPECT_TRUE(fromModel.surface().PersistentImage() == fromArray.surface().PersistentImage()) << step;
    }
};

// Counts the rows the list reads from the model.
class CountingModel : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Mutable because data() is const and still has to count.
    mutable int reads = 0;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only requests for the displayed text count; the other roles are passed on uncounted.
        if (role == Qt::DisplayRole)
            ++reads;
        return QStringListModel::data(index, role);
    }
};

// Styles belong to the whole program and not to one list. Resetting them before and after each
// test keeps styles made in one test out of the next.
class ColorListWidgetModel : public ::testing::Test {
protected:
    void SetUp() override { KXGRID::ResetStylesForTesting(); }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }
};

} // namespace

// Runs each kind of change a string list model can report, one after another on the same shown
// list: insert, edit, remove, move, sort and reset. The steps build on each other, so a wrong row
// count or position left by one also fails the later ones.
TEST_F(ColorListWidgetModel, StringListModelChangesWhileShownLookAsTheSameRowsInAVector)
{
    Twins twins(MakeStyle());
    auto model = std::make_unique<QStringListModel>(ToQt(Numbered(30)));
    twins.fromModel.setModel(model.get());
    twins.Show();
    twins.fromModel.scrollBar().Value(3); // rows 6 to 11
    // The expected rows are read back from the model itself, so no second copy has to be kept in
    // step with the changes.
    const auto expect = [&](const std::string& step) {
        std::vector<std::string> rows;
        for (const QString& row : model->stringList())
            rows.push_back(row.toStdString());
        twins.Expect(rows, step);
    };
    expect("shown");

    // insertRows adds two empty rows at 7 and 8, and the two setData calls fill them. The list
    // hears of three changes before it is compared.
    model->insertRows(7, 2);
    model->setData(model->index(7), QStringLiteral("new 7|700"));
    model->setData(model->index(8), QStringLiteral("new 8|800"));
    expect("inserted on the page");
    // The model shrinks from 32 rows to 29, and the rows on the page get new indexes although none
    // of them was edited.
    model->removeRows(0, 3);
    expect("removed above the page");
    model->insertRows(model->rowCount(), 5);
    expect("appended below the page");
    // Rows 20 and 21 land at 7 and 8; the row count stays the same.
    model->moveRows(QModelIndex(), 20, 2, QModelIndex(), 7);
    expect("moved onto the page");
    model->sort(0, Qt::DescendingOrder);
    expect("sorted");
    // Everything is replaced at once, and the list has to settle on a position that exists among
    // nine rows.
    model->setStringList(ToQt(Numbered(9, "reset")));
    expect("reset to fewer rows");
    model->removeRows(0, 9);
    expect("emptied");
}

// A third column the list does not show, and a tree's children, change
// nothing that is read.
TEST_F(ColorListWidgetModel, StandardItemModelShowsTheChosenColumnsInTheirOrder)
{
    Twins twins(MakeStyle());
    QStandardItemModel model;
    std::vector<std::string> rows;
    // Puts a row into the model and its expected text into the vector at the same index. The
    // model's columns are value, hidden, name, while the text is name then value, which is the
    // order setModel is given below. Despite its name it inserts at any index.
    const auto append = [&](int at, const QString& name, const QString& value) {
        model.insertRow(at, {new QStandardItem(value), new QStandardItem(QStringLiteral("hidden")),
                             new QStandardItem(name)});
        rows.insert(rows.begin() + at, (name + "|" + value).toStdString());
    };
    for (int i = 0; i < 25; ++i)
        append(i, QStringLiteral("Имя %1").arg(i), QString::number(i * 3));
    // Column 2 comes first and column 0 second, so row 4 reads "Имя 4|12"; column 1 is left out.
    twins.fromModel.setModel(&model, {2, 0});
    twins.Show();
    twins.fromModel.scrollBar().Value(2);
    twins.Expect(rows, "shown");

    append(5, QStringLiteral("вставка"), QStringLiteral("55"));
    twins.Expect(rows, "inserted on the page");
    // Both lines drop rows 4, 5 and 6, the inserted row among them: removeRows takes a count,
    // erase an end that is not included. The page began at row 4, position 2 times two items.
    model.removeRows(4, 3);
    rows.erase(rows.begin() + 4, rows.begin() + 7);
    twins.Expect(rows, "removed across the page's top");
    // Row 6 now holds what was appended as number 8, so its value goes from 24 to 66 and the name
    // stays.
    model.item(6, 0)->setText(QStringLiteral("66"));
    rows[6] = model.item(6, 2)->text().toStdString() + "|66";
    twins.Expect(rows, "edited on the page");
    // The first change is reported for column 1, the second as a row inserted under a parent item.
    // The expected rows stay as they were, so neither may alter the list's count or picture.
    model.item(6, 1)->setText(QStringLiteral("unseen"));
    model.item(6, 0)->appendRow(new QStandardItem(QStringLiteral("child")));
    twins.Expect(rows, "hidden column and a child");
    append(int(rows.size()), QStringLiteral("last"), QStringLiteral("9"));
    twins.Expect(rows, "appended below the page");

    // clear() takes the columns away along with the rows. When rows come back below, the choice of
    // columns 2 and 0 must still hold.
    model.clear();
    rows.clear();
    twins.Expect(rows, "cleared");
    for (int i = 0; i < 4; ++i)
        append(i, QStringLiteral("again %1").arg(i), QString::number(i));
    twins.Expect(rows, "filled again");
}

// SQLite through Qt's own driver; more rows than the model fetches at once.
TEST_F(ColorListWidgetModel, SqlQueryModelOnSqliteIsFetchedWholeAndFollowsItsQueries)
{
    const QString connection = QStringLiteral("colorlist-model-test");
    {
        // The inner block ends the life of the database handle, queries and model before
        // removeDatabase is called; Qt requires that nothing uses the connection by then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE towns (id INTEGER PRIMARY KEY, name TEXT, km INTEGER)")));
        // One transaction around all 700 inserts spares SQLite a commit for each row.
        db.transaction();
        query.prepare(QStringLiteral("INSERT INTO towns (id, name, km) VALUES (?, ?, ?)"));
        for (int i = 0; i < 700; ++i) {
            query.addBindValue(i);
            query.addBindValue(QStringLiteral("Город %1").arg(i));
            query.addBindValue(i * 11);
            ASSERT_TRUE(query.exec());
        }
        db.commit();

        // What the rows must read, joined by SQLite itself.
        const auto expected = [&] {
            // The query runs anew on each call, so the result follows the inserts and deletes made
            // below. It sorts by km and id like the model's query, which keeps the two row orders
            // comparable.
            std::vector<std::string> rows;
            QSqlQuery joined(QStringLiteral("SELECT name || '|' || km FROM towns ORDER BY km, id"), db);
            while (joined.next())
                rows.push_back(joined.value(0).toString().toStdString());
            return rows;
        };
        const QString select = QStringLiteral("SELECT name, km FROM towns ORDER BY km, id");

        Twins twins(MakeStyle());
        QSqlQueryModel model;
        model.setQuery(select, db);
        // The model fetches its rows in batches, so row 400 and the full count of 700 are there
        // only if the list has it fetch the rest.
        twins.fromModel.setModel(&model);
        twins.Show();
        twins.fromModel.scrollBar().Value(200); // rows 400 to 405
        twins.Expect(expected(), "shown");
        EXPECT_EQ(twins.fromModel.rowCount(), 700);

        // The row with km -5 sorts first and shifts all others down by one. 4412 follows 4411, the
        // town with id 401, and so lands at index 403. The model shows none of this until setQuery
        // runs again.
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO towns (id, name, km) VALUES (800, 'вставка', 4412), (-1, 'первый', -5)")));
        model.setQuery(select, db);
        twins.Expect(expected(), "inserted and queried again");
        // 300 * 11 is 3300, so ids 0 to 299 stay, along with the row at -5: 301 rows. Position 200
        // would start at row 400, which is gone, so the list has to come back into range.
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM towns WHERE km >= 3300")));
        model.setQuery(select, db);
        twins.Expect(expected(), "removed past the page, queried again");
        EXPECT_EQ(twins.fromModel.rowCount(), 301);
    }
    QSqlDatabase::removeDatabase(connection);
}

// The list reads only what it shows: a change below the page reads and
// draws nothing, and is shown once scrolled to.
TEST_F(ColorListWidgetModel, OnlyChangesOnThePageAreDrawnAndRead)
{
    Twins twins(MakeStyle());
    CountingModel model(ToQt(Numbered(100000)));
    twins.fromModel.setModel(&model);
    twins.Show();
    EXPECT_LT(model.reads, 200) << "a page is far fewer rows than the model has";

    // The reads made for the first page are dropped, so the count below belongs to the three
    // changes alone.
    model.reads = 0;
    // A deep copy, since later drawing goes into the surface's own image.
    const QImage before = twins.fromModel.surface().PersistentImage().copy();
    QSignalSpy scrolled(&twins.fromModel, &ColorListWidget::scrolled);
    // All three changes lie far below rows 0 to 5, which are on the page. The row count changes,
    // yet there must be no read, no new picture and no scroll signal.
    model.setData(model.index(500), QStringLiteral("changed|5"));
    model.insertRows(900, 10);
    model.removeRows(2000, 5);
    EXPECT_EQ(model.reads, 0);
    EXPECT_EQ(twins.fromModel.surface().PersistentImage(), before);
    EXPECT_EQ(scrolled.count(), 0);

    // The opposite case: row 3 is on the page, so the edit has to be read and drawn at once.
    model.setData(model.index(3), QStringLiteral("shown|3"));
    EXPECT_GT(model.reads, 0);
    EXPECT_NE(twins.fromModel.surface().PersistentImage(), before);

    // Row 500 is the first of group 250, so it comes to the very top. The insert at 900 and the
    // removal at 2000 came after it and left its index alone.
    twins.fromModel.scrollToRow(500, ColorListWidget::PositionAtTop);
    std::vector<std::string> rows;
    for (const QString& row : model.stringList())
        rows.push_back(row.toStdString());
    twins.Expect(rows, "scrolled to the changed row");
}

// Covers each way a list and its model can part: the model is destroyed first, another model takes
// over, setRows takes over, or the list is destroyed first.
TEST_F(ColorListWidgetModel, ADestroyedModelIsLetGoAndSetRowsReplacesAModel)
{
    Twins twins(MakeStyle());
    auto model = std::make_unique<QStringListModel>(ToQt(Numbered(40)));
    twins.fromModel.setModel(model.get());
    twins.Show();
    twins.fromModel.scrollBar().Value(5);
    // The spy starts after the rows are in, so the one signal expected below is the drop from 40
    // to 0.
    QSignalSpy count(&twins.fromModel, &ColorListWidget::rowCountChanged);

    model.reset();
    EXPECT_EQ(twins.fromModel.model(), nullptr);
    EXPECT_EQ(twins.fromModel.rowCount(), 0);
    ASSERT_EQ(count.count(), 1);
    twins.Expect({}, "destroyed");
    // Input over the empty list reads nothing.
    QTest::mouseMove(&twins.fromModel.surface(), QPoint(10, 10));
    // With no rows there is no last row for End to go to, and the current row stays -1.
    QTest::keyClick(&twins.fromModel.surface(), Qt::Key_End);
    EXPECT_EQ(twins.fromModel.currentRow(), -1);

    QStringListModel second(ToQt(Numbered(12, "second")));
    twins.fromModel.setModel(&second);
    EXPECT_EQ(twins.fromModel.model(), &second);
    twins.Expect(Numbered(12, "second"), "a second model");
    twins.fromModel.setRows({"own|1", "rows|2"});
    EXPECT_EQ(twins.fromModel.model(), nullptr);
    // The second model is still alive and changing; the list must have stopped listening to it
    // when setRows was called.
    second.setStringList({QStringLiteral("not|shown")});
    twins.Expect({"own|1", "rows|2"}, "rows after the model");

    // A list that goes first leaves the model nothing to tell it.
    auto gone = std::make_unique<ColorListWidget>();
    // Here the model outlives its list. The changes that follow must not reach the destroyed
    // widget, and the model's own count still comes out as 1 + 3.
    gone->setModel(&second);
    gone.reset();
    second.setStringList({QStringLiteral("after|1")});
    second.insertRows(0, 3);
    EXPECT_EQ(second.rowCount(), 4);
}

// The model's texts are joined at the separator the list has now.
TEST_F(ColorListWidgetModel, AChangedSeparatorJoinsTheColumnsAnew)
{
    Twins twins(MakeStyle());
    QStandardItemModel model(3, 2);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("%1.%2").arg(row).arg(column)));
    twins.fromModel.setModel(&model);
    twins.Show();
    twins.Expect({"0.0|0.1", "1.0|1.1", "2.0|2.1"}, "bar");
    // The model is not set again and its items do not change, so the new joins must come from
    // setSeparator alone. The expected rows are spelled out with the semicolon, as the vector side
    // takes its texts already joined.
    twins.fromModel.setSeparator(QStringLiteral(";"));
    twins.fromArray.setSeparator(QStringLiteral(";"));
    twins.Expect({"0.0;0.1", "1.0;1.1", "2.0;2.1"}, "semicolon");
}
