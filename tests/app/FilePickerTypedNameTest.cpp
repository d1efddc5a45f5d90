// The file picker as a user drives it: the name typed into its focused name
// box and confirmed with Enter. The box has the keyboard focus then, which
// QFileDialog::selectFile takes as a sign not to touch its text.
#include "app/OpenDlg.h"
#include "ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FilePickerTypedName : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void Touch(const QString& name) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString previous;
};

struct Typing {
    bool focused = false;
    bool refused = false;
};

// Types the name into the picker's name box, which holds the focus, as a
// user does, and presses Enter there. A refusal is noted and closed, as the
// user does with its OK; the picker stays under it and is then cancelled.
// The watch lives only as long as the test's picker.
void TypeAndPressEnter(const QString& typed, Typing* seen)
{
    WhenShown<QFileDialog>([=](QFileDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        d->activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
        seen->focused = QTest::qWaitFor([&] { return edit->hasFocus(); });
        QTest::keyClicks(edit, typed);
        QTimer refusals;
        refusals.setInterval(5);
        QObject::connect(&refusals, &QTimer::timeout, [seen] {
            if (auto* box = VisibleTopLevel<QMessageBox>()) {
                seen->refused = true;
                box->close();
            }
        });
        refusals.start();
        QTest::keyClick(edit, Qt::Key_Return);
        if (d->isVisible())
            d->reject();
    });
}

TEST_F(FilePickerTypedName, EnterOnANameWithoutExtensionOpensTheFileThatSavingItWrote)
{
    Touch(QStringLiteral("mystyle.CTS"));
    Typing seen;
    TypeAndPressEnter(QStringLiteral("mystyle"), &seen);
    const QString opened = OpenDlg::ShowFileDlg(nullptr, 1, QString());
    ASSERT_TRUE(seen.focused) << "the name box never had the focus, so this is not the user's path";
    EXPECT_FALSE(seen.refused) << "the picker said the file was not found";
    EXPECT_EQ(opened.toStdString(), Path(QStringLiteral("mystyle.CTS")).toStdString());
}

TEST_F(FilePickerTypedName, EnterOnANameThatIsNowhereIsStillRefused)
{
    Typing seen;
    TypeAndPressEnter(QStringLiteral("nothing"), &seen);
    EXPECT_EQ(OpenDlg::ShowFileDlg(nullptr, 1, QString()).toStdString(), "");
    ASSERT_TRUE(seen.focused);
    EXPECT_TRUE(seen.refused);
}

} // namespace
