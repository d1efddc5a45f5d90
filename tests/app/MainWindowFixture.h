// A fresh main window on the offscreen platform for every test, with its
// messages captured, and small helpers that play the user: mouse, keys,
// wheel, and answering the modal dialogs the window opens.
#pragma once

#include "app/MainWindow.h"
#include "colorlist/engine/KXGRID.h"
#include "colorlist/platform/PictureBox.h"
#include "colorlist/platform/VScrollBar.h"
#include "colorlist/engine/StyleTesting.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace colorlist;

namespace apptest {

inline const std::string ESC = "\x1b";

// Runs act on the first visible top-level widget of type Dialog, from a
// polling timer inside the dialog's own event loop. If no such dialog turns
// up while another modal dialog waits, that one is rejected after a while,
// so that a wrong dialog fails the test instead of hanging it.
template <class Dialog>
class WhenShown {
public:
    explicit WhenShown(std::function<void(Dialog&)> act)
        : act_(std::move(act))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    bool ran() const { return ran_; }
    bool rejectedOther() const { return rejectedOther_; }

private:
    void Poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<Dialog*>(w);
            if (dialog && dialog->isVisible()) {
                timer_.stop();
                ran_ = true;
                act_(*dialog);
                return;
            }
        }
        if (++polls_ < 500)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* other = qobject_cast<QDialog*>(w); other && other->isVisible()) {
                rejectedOther_ = true;
                other->reject();
            }
        }
    }

    std::function<void(Dialog&)> act_;
    QTimer timer_;
    bool ran_ = false;
    bool rejectedOther_ = false;
    int polls_ = 0;
};

struct Message {
    QMessageBox::Icon icon;
    QString text;
};

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every window builds its seven styles into the one table of the
        // program; start each test from an empty table.
        KXGRID::ResetStylesForTesting();
        form = std::make_unique<Form1>();
        form->ShowMessage = [this](QMessageBox::Icon icon, const QString& text) {
            messages.push_back({icon, text});
        };
        form->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        form.reset();
        KXGRID::SetPrinter(nullptr);
    }

    KXGRID::Surface& surface() { return *form->Picture1; }
    KXGRID::ScrollBar& scrollBar() { return *form->VScroll1; }

    // Height of one text line of the list, as the list measures it.
    int lineHeight() { return int(surface().TextHeight(form->Rows[0]) + 0.5f); }
    // A point well inside slot k of a style with one text line per item.
    QPoint slotCentre(int k, int x = 40) { return QPoint(x, k * lineHeight() + lineHeight() / 2); }

    void selectStyle(int index)
    {
        form->Combo1->setCurrentIndex(index);
        QApplication::processEvents();
    }

    static void sendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button,
                          Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void moveTo(QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
    {
        sendMouse(form->Picture1, QEvent::MouseMove, p, Qt::NoButton, buttons);
    }
    void press(QPoint p)
    {
        sendMouse(form->Picture1, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    }
    void release(QPoint p)
    {
        sendMouse(form->Picture1, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void click(QPoint p)
    {
        press(p);
        release(p);
    }

    static void sendKey(QWidget* w, int key, const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &up);
    }

    static void sendWheel(QWidget* w, int delta)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, QPointF(w->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<Form1> form;
    std::vector<Message> messages;
};

} // namespace apptest
