#include "ColorListWidgetPlugin.h"

#include "colorlist/widget/ColorListWidget.h"

#include <QIcon>

namespace colorlist {

ColorListWidgetPlugin::ColorListWidgetPlugin(QObject* parent) : QObject(parent) {}

// The class name with its namespace is what forms store and what uic writes
// after "new", so a generated form compiles against the installed header.
QString ColorListWidgetPlugin::name() const { return QStringLiteral("colorlist::ColorListWidget"); }

QString ColorListWidgetPlugin::group() const { return QStringLiteral("ColorList"); }

QString ColorListWidgetPlugin::toolTip() const
{
    return QStringLiteral("A coloured multi-column list drawn in a style of the program's style table");
}

QString ColorListWidgetPlugin::whatsThis() const
{
    return QStringLiteral("Shows rows of text as a coloured list of columns. Build a style "
                          "(colorlist::addStyle) and give it rows (setRows) in code; the form sets "
                          "the separator, the current style and the wheel switches.");
}

QString ColorListWidgetPlugin::includeFile() const { return QStringLiteral("colorlist/ColorListWidget.h"); }

QIcon ColorListWidgetPlugin::icon() const { return QIcon::fromTheme(QStringLiteral("view-list-details")); }

bool ColorListWidgetPlugin::isContainer() const { return false; }

// No style is made here: the style table belongs to the program that loads
// the form, and a style added behind its back would shift its indices.
QWidget* ColorListWidgetPlugin::createWidget(QWidget* parent) { return new ColorListWidget(parent); }

bool ColorListWidgetPlugin::isInitialized() const { return initialized_; }

void ColorListWidgetPlugin::initialize(QDesignerFormEditorInterface*) { initialized_ = true; }

QString ColorListWidgetPlugin::domXml() const
{
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"colorlist::ColorListWidget\" name=\"colorList\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>\n"
        " </widget>\n"
        "</ui>\n");
}

} // namespace colorlist
