#include "colorlist/engine/Style.h"
#include "colorlist/engine/StyleTesting.h"
#include "colorlist/widget/ColorListWidget.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>

using namespace colorlist;

namespace {

class DesignerPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXGRID::ResetStylesForTesting();
        KXGRID::AddStyle(1, 2);
        KXGRID::AddStyle(2, 3);
    }
    void TearDown() override { KXGRID::ResetStylesForTesting(); }
};

} // namespace

TEST_F(DesignerPlugin, LoadsAsAPluginAndMakesTheWidget)
{
    QPluginLoader loader(QStringLiteral(COLORLIST_DESIGNER_PLUGIN));
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), QStringLiteral("colorlist::ColorListWidget"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("colorlist/ColorListWidget.h"));
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_TRUE(plugin->domXml().contains(plugin->name()));

    // The module holds its own copy of the component, so its widget is a
    // ColorListWidget by name, not by this program's meta-object.
    std::unique_ptr<QWidget> made(plugin->createWidget(nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "colorlist::ColorListWidget");
    EXPECT_GE(made->metaObject()->indexOfProperty("currentStyle"), 0);
    EXPECT_EQ(KXGRID::StylesCount(), 2); // the program's style table is left alone
}

// Designer's property editor lists what the meta-object declares as
// designable and writable.
TEST_F(DesignerPlugin, TheWidgetsPropertiesAreEditable)
{
    const QMetaObject& meta = ColorListWidget::staticMetaObject;
    for (const char* name : {"currentStyle", "separator", "listWheelEnabled", "scrollBarWheelEnabled", "currentRow"}) {
        SCOPED_TRACE(name);
        const int index = meta.indexOfProperty(name);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(meta.property(index).isWritable());
        EXPECT_TRUE(meta.property(index).isDesignable());
        EXPECT_TRUE(meta.property(index).hasNotifySignal());
    }
    EXPECT_FALSE(meta.property(meta.indexOfProperty("rowCount")).isWritable());
}

// A program that loads forms at run time makes the list itself, so that the
// list shares the program's style table and printer; the plugin is for
// Designer, and uic's generated code also calls the program's own class.
class ListUiLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        if (className != QStringLiteral("colorlist::ColorListWidget"))
            return QUiLoader::createWidget(className, parent, name);
        auto* list = new ColorListWidget(parent);
        list->setObjectName(name);
        return list;
    }
};

TEST_F(DesignerPlugin, AFormHoldingTheListLoadsWithItsProperties)
{
    ListUiLoader loader;
    loader.clearPluginPaths();
    QFile form(QStringLiteral(COLORLIST_TEST_FORMS "/list.ui"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> root(loader.load(&form));
    ASSERT_NE(root, nullptr) << loader.errorString().toStdString();
    auto* list = root->findChild<ColorListWidget*>(QStringLiteral("planets"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->separator(), QStringLiteral("|"));
    EXPECT_EQ(list->list().ColsSeparator(), "|");
    EXPECT_EQ(list->currentStyle(), 1);
    EXPECT_FALSE(list->isScrollBarWheelEnabled());

    int notified = -1;
    QObject::connect(list, &ColorListWidget::currentStyleChanged, [&](int index) { notified = index; });
    EXPECT_TRUE(list->setProperty("currentStyle", 0));
    EXPECT_EQ(list->list().CurrentStyle(), 0);
    EXPECT_EQ(notified, 0);
}

// Designer itself loads the module from its plugin folder.
TEST_F(DesignerPlugin, QUiLoaderFindsTheModuleInItsPluginFolder)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(QStringLiteral(COLORLIST_DESIGNER_PLUGIN)).absolutePath());
    EXPECT_TRUE(loader.availableWidgets().contains(QStringLiteral("colorlist::ColorListWidget")));
}
