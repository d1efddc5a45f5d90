// The last guard: an exception that escapes an event handler is told and the
// window with its styles stays, instead of Qt ending the program.
#include "MainWindowFixture.h"

#include "app/GuardedApplication.h"

#include <QPainter>
#include <QPushButton>

#include <new>
#include <stdexcept>
#include <system_error>

using namespace colorlist;

namespace {

class GuardedApplicationTest : public apptest::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr);
        previous = app->SetReport([this](const QString& sentence) { told << sentence; });
    }
    void TearDown() override
    {
        if (app)
            app->SetReport(previous);
        MainWindowFixture::TearDown();
    }
    // The report comes after the failed event was left.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    GuardedApplication* app = nullptr;
    GuardedApplication::Report previous;
    QStringList told;
};

// A widget in the window whose paint fails every time.
class FailingPainter : public QWidget {
public:
    using QWidget::QWidget;
    int attempts = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++attempts;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::red);
        throw std::bad_alloc();
    }
};

// An object whose event handler fails. Qt's own code is built without
// exception support, so whatever Qt holds in the frames an exception passes
// through is never freed: the handler is reached straight from the event
// dispatch, with no widget code of Qt's in between, so that the sanitizer
// runs see only what the guard itself does.
class FailingHandler : public QObject {
public:
    explicit FailingHandler(std::function<void()> fail) : fail_(std::move(fail)) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        fail_();
        return true;
    }

private:
    std::function<void()> fail_;
};

TEST_F(GuardedApplicationTest, AnExceptionFromAHandlerIsToldAndTheWindowAndStylesStay)
{
    const int32_t styles = KXGRID::StylesCount();
    const int entries = form->Combo1->count();
    const std::vector<std::string> rows = form->Rows;

    const struct {
        const char* name;
        std::function<void()> fail;
        QString cause;
    } cases[] = {
        {"logic error", [] { throw std::logic_error("index"); }, QStringLiteral("непредвиденная ошибка в программе")},
        {"length error", [] { throw std::length_error("vector::reserve"); }, QStringLiteral("не хватает памяти")},
        {"system error", [] { throw std::system_error(ENOSPC, std::generic_category()); },
         QStringLiteral("на диске не осталось места")},
        {"not a std::exception", [] { throw 7; }, QStringLiteral("непредвиденная ошибка в программе")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        // Through the event dispatch, as every handler is reached.
        FailingHandler handler(c.fail);
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        settle();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0], QStringLiteral("Действие не выполнено: %1. Окно и стили остались как были.").arg(c.cause));
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(KXGRID::StylesCount(), styles);
    EXPECT_EQ(form->Combo1->count(), entries);
    EXPECT_EQ(form->Rows, rows);

    // The window still works: a style switch redraws the list.
    told.clear();
    selectStyle(2);
    EXPECT_EQ(form->MyList.CurrentStyle(), 2);
    EXPECT_TRUE(told.isEmpty());
}

// A paint that fails fails again at every paint, the message box's own
// among them: it is told once, after the paint (a box cannot open inside
// one), until the user acts again.
TEST_F(GuardedApplicationTest, AFailingPaintIsToldOnceAfterwards)
{
    auto* painter = new FailingPainter(form.get());
    painter->setGeometry(0, 0, 20, 20);
    painter->show();
    painter->repaint();
    EXPECT_EQ(told.size(), 0);
    settle();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], GuardedApplication::Sentence(QStringLiteral("не хватает памяти")));
    for (int i = 0; i < 3; ++i)
        painter->repaint();
    settle();
    EXPECT_GE(painter->attempts, 4);
    EXPECT_EQ(told.size(), 1);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &key);
    painter->repaint();
    settle();
    EXPECT_EQ(told.size(), 2);

    delete painter;
    form->repaint();
    settle();
    EXPECT_EQ(told.size(), 2);
    EXPECT_TRUE(form->isVisible());
}

} // namespace
