// The row edit dialog: shows the column values of one row in ten boxes,
// lets the user change those the main window enables, and on "Ok" joins the
// pieces again into the owner's EditedRow.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

class RowEdit : public QDialog {
    Q_OBJECT
public:
    // EditedRow is the owner's variable: "Ok" appends the rejoined row to it,
    // "Отмена" empties it. It must outlive the dialog.
    RowEdit(QWidget* owner, std::string& EditedRow);

    // Why a row cannot be edited here, or an empty text when it can: a value
    // too long for an edit box would take gigabytes once shown.
    static QString RefusalFor(const std::string& Row, const std::string& Separator);

    // The dialog opens beside the row it edits (given in screen pixels),
    // above or below it, within the screen; an empty row centres it.
    void PlaceBeside(QWidget* list, const QRect& rowOnScreen);

    // Cuts Row at every Separator into RowCols; an empty Row gives no pieces.
    void SetCols(const std::string& Row, const std::string& Separator);

    std::vector<std::string> RowCols;
    std::string RowSeparator;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1[10] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void Text1_Change(size_t index);
    void Command1_Click();
    void Command2_Click();

    void MoveBesideRow();

    std::string& EditedRow;
    QRect rowOnScreen_;
};
