// A row file too large to read before it is shown: indexed on worker
// threads while the list already shows its first rows, with a progress
// indicator and Отмена in the window. The window answers throughout.
#pragma once

#include "IndexedRows.h"
#include "RegularFile.h"
#include "colorlist/files/RowFileIndex.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace colorlist {

class RowFileLoad : public QObject {
public:
    // What the window is told, always on its own thread.
    struct Events {
        std::function<void(bool reread)> grew;          // more rows; reread: their encoding changed
        std::function<void()> done;                     // every row found
        std::function<void()> cancelled;                // Отмена, while indexing
        std::function<void(std::exception_ptr)> failed; // could not be read, or changed on disk
    };

    // Starts indexing file at once; the indicator shows over the bottom of
    // over (a child of window) when the indexing takes longer than a moment.
    RowFileLoad(QWidget* window, QWidget* over, RegularFile file, Events events);
    // Stops the indexing and waits for its threads.
    ~RowFileLoad() override;

    const RowSource& Rows() const { return *rows_; }
    const RowFile::Index& Index() const { return *index_; }
    QWidget* Indicator() const { return indicator_; }
    // As Отмена does.
    void Cancel();

private:
    void Poll();
    void PlaceIndicator();
    void Fail(std::exception_ptr failure);
    bool FileUnchanged() const;

    RegularFile file_;
    Events events_;
    QPointer<QWidget> over_;
    int64_t openedSize_ = 0;
    int64_t openedModified_ = 0;
    std::unique_ptr<RowFile::Index> index_;
    std::unique_ptr<IndexedRows> rows_;
    QTimer poll_;
    QTimer showIndicator_;
    QTimer watch_;
    QPointer<QWidget> indicator_;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    size_t toldCount_ = 0;
    uint64_t toldVersion_ = 0;
    bool ended_ = false;
    bool failedTold_ = false;
};

} // namespace colorlist
