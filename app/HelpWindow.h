// The help window: one fixed page on how the list works and how a program
// builds a style, centred line by line, to read, scroll and copy from.
#pragma once

#include <QDialog>
#include <QStringList>

class QTextEdit;

class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* owner);

    // The page, one entry per line, the title first.
    static QStringList PageLines();

    QTextEdit* Text1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
