// A drop-down list that shortens a current entry too long for its box with
// an ellipsis in the middle, so that both the start of a style's name and
// the end of a loaded file's path stay readable; the whole entry is its
// tool tip.
#pragma once

#include <QComboBox>

class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidingComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowWholeEntryAsToolTip();
};
