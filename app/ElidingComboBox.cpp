#include "ElidingComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>

ElidingComboBox::ElidingComboBox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { ShowWholeEntryAsToolTip(); });
}

// Entries are plain text (a file's path may hold "<"), never markup.
void ElidingComboBox::ShowWholeEntryAsToolTip()
{
    setToolTip(currentText().isEmpty() ? QString()
                                       : Qt::convertFromPlainText(currentText(), Qt::WhiteSpaceNoWrap));
    // A screen reader takes the tool tip for the description, markup and all.
    setAccessibleDescription(currentText());
}

void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
