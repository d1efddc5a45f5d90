// The style dialog: builds a new style or changes an existing one through a
// working copy of one ListStyle. Nothing reaches the style table before the
// user commits with Command8.
#pragma once

#include "colorlist/engine/Style.h"

#include <QDialog>

#include <cstdint>
#include <string>

using namespace colorlist;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Form2 : public QDialog {
    Q_OBJECT
public:
    using Color = KXGRID::Color;

    // EditStyle is the owner's variable: negative means a new style, 0 or
    // more the index of the style to change. It is read when the dialog loads
    // and again at commit, never written. StyleCombo is the owner's style
    // drop-down, which a new style joins on commit.
    Form2(QWidget* owner, int32_t& EditStyle, QComboBox* StyleCombo);

    KXGRID::ListStyle WorkStyle;
    int16_t IsLoading = 0;
    int16_t IsFilling = 0;

    // Write into WorkStyle only; the controls are not updated.
    void Set_GridStyle(uint8_t ColsCount, uint8_t GridLineStep);
    void Set_BackColors(Color GridBackColor, Color HdrBackColor, Color SelectionBackColor,
                        Color Line1_Color, Color Line2_Color);
    void Set_ItemsStyle(uint8_t ItemIndex, int16_t SubRow, Color ForeColor, int16_t Bold,
                        int16_t Italic, int16_t UnderLine, const std::string& LeftBracket,
                        const std::string& RightBracket, int32_t TabStop);

    // WorkStyle into the controls and back.
    void GridStyle_ToForm();
    void BackColors_ToForm();
    void ItemsStyle_ToForm(uint8_t ItemIndex);
    void FormTo_ItemStyle(uint8_t ItemIndex);

    // The colour a sample label shows, 0xBBGGRR.
    static Color SampleColor(const QLabel* sample);
    static void SetSampleColor(QLabel* sample, Color color);

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* Combo2 = nullptr;

    QLabel* Label9 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Command5 = nullptr;

    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check5 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* Command6 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QLabel* Label15 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;

    QPushButton* Command8 = nullptr;
    QPushButton* Command7 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void UpdateColumnFrame();
    void BuildColourRows();
    void BuildColumnFrame();
    void LinkCaptionsAndNames();
    void OrderTheFocusChain();
    void ConnectHandlers();
    void Load();

    bool IsNewMode() const;
    int SelectedColumn() const;
    bool CanStoreColumn() const;
    void StoreSelectedColumn();
    void UpdateBracketTip(QLineEdit* box);
    void PickStyleColor(QPushButton* button, QLabel* sample, Color KXGRID::ListStyle::*field);
    void MoveOnAfterPick(QWidget* from);

    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void List1_Click();
    void Check5_Click();
    void Text1_Change();
    void Text2_Change();
    void Command6_Click();
    void Command8_Click();

    int32_t& EditStyle;
    QComboBox* StyleCombo;
};
