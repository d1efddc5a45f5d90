// Small helpers of the widget tests: pixels of an image in 0xBBGGRR, the
// surface's and the scroll bar's notifications as readable lines, and real
// Qt input events delivered to a widget.
#pragma once

#include "colorlist/engine/Surface.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

using namespace colorlist;

namespace platform_test {

// The colour at logical pixel (x, y) of an image, as 0xBBGGRR.
inline KXGRID::Color PixelAt(const QImage& image, int x, int y)
{
    const qreal ratio = image.devicePixelRatio();
    const QRgb c = image.pixel(int(std::floor(x * ratio)), int(std::floor(y * ratio)));
    return KXGRID::Color(uint32_t(qRed(c)) | (uint32_t(qGreen(c)) << 8) | (uint32_t(qBlue(c)) << 16));
}

inline std::string Num(float v)
{
    if (v == std::floor(v))
        return std::to_string(long(v));
    return std::to_string(v);
}

struct SurfaceLog : KXGRID::SurfaceEvents {
    std::vector<std::string> calls;
    void OnKeyDown(int16_t key, int16_t shift) override
    {
        calls.push_back("down " + std::to_string(key) + " " + std::to_string(shift));
    }
    void OnKeyPress(int16_t ascii) override { calls.push_back("press " + std::to_string(ascii)); }
    void OnMouseMove(int16_t button, int16_t shift, float x, float y) override
    {
        calls.push_back("move " + std::to_string(button) + " " + std::to_string(shift) + " " + Num(x) + " " + Num(y));
    }
    void OnMouseUp(int16_t button, int16_t shift, float x, float y) override
    {
        calls.push_back("up " + std::to_string(button) + " " + std::to_string(shift) + " " + Num(x) + " " + Num(y));
    }
    void OnResize() override { calls.push_back("resize"); }
};

inline void SendKey(QWidget* target, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

inline void SendMouse(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// One wheel message with the given vertical angle delta (120 per notch).
inline bool SendWheel(QWidget* target, int deltaY)
{
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

} // namespace platform_test
