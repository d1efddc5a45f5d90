// The peer of the workbench's start: a minimal QListView program showing the
// same 302 sample rows in a window of the workbench's size, until its
// viewport has been painted on the window (see FirstFrame.h).
//
//   bench_first_frame_listview      (QT_QPA_PLATFORM picks offscreen or xcb)
#include "FirstFrame.h"
#include "SampleRows.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>

int main(int argc, char** argv)
{
    const bench::FrameClock::time_point started = bench::FrameClock::now();
    QApplication app(argc, argv);
    QStringList rows;
    for (const std::string& row : bench::SampleRows(302))
        rows.append(QString::fromStdString(row));
    QStringListModel model(rows);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(399, 303); // the workbench's client area at 96 dpi
    bench::FirstFrame frame(*view.viewport(), started);
    view.show();
    return bench::WaitForFirstFrame(frame, "bench_first_frame_listview");
}
