// An edit box for the texts printed before and after a column value. Blanks
// and tabs at its start would show as nothing (a tab even pushes the text
// out of the narrow box), so they get a faint mark; the text stays as typed.
#pragma once

#include <QLineEdit>

class BracketBox : public QLineEdit {
public:
    explicit BracketBox(QWidget* parent = nullptr);

    // Where the marks of the leading blanks and tabs go, as the box shows
    // them now: the middle of each such character, in the box's pixels.
    QList<int> LeadingBlankCentres();

protected:
    void paintEvent(QPaintEvent* event) override;
};
