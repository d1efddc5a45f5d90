// Screen readers on Linux read a Qt drop-down by its current entry alone, so
// the style dialog's drop-downs of counts would be read as "3" or "1". This
// drop-down is read by its own accessible name, its entry as its value.
#pragma once

#include <QComboBox>

class CountComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CountComboBox(QWidget* parent = nullptr);
};
