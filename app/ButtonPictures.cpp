#include "ButtonPictures.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <utility>

#include <functional>

namespace ButtonPictures {

namespace {

// Every picture is drawn on a 32 x 32 grid and scaled to the pixmap size.
constexpr double Grid = 32.0;

using Painting = std::function<void(QPainter&)>;

const QColor Outline(60, 60, 70);
const QColor BandGreen(0, 200, 0);
const QColor RowNavy(0, 0, 128);
const QColor RowBlue(0, 0, 255);
const QColor RowGreen(0, 128, 0);
const QColor SeparatorGrey(150, 150, 150);

// The sizes the pictures say they come in: up to 256 pixels, the buttons'
// 24-pixel pictures on a screen of four device pixels to the logical one and
// the largest window icon a desktop asks for.
const QList<int> OfferedSizes = {16, 20, 24, 32, 48, 64, 96, 128, 256};
// A title bar's sizes: a hundredth of the pixels of all the sizes.
const QList<int> TitleBarSizes = {16, 24, 32};

// A picture painted when a size of it is first asked for, at exactly that
// size, and kept. Painting all the sizes of all the pictures up front was
// nearly half of the work of opening the main window, for pictures of which
// a window shows one size.
class PaintedIconEngine : public QIconEngine {
public:
    PaintedIconEngine(Painting paint, QList<int> sizes) : paint_(std::move(paint)), sizes_(std::move(sizes)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return QPixmap();
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto it = painted_.constFind(key); it != painted_.constEnd())
            return *it;
        QPixmap picture = mode == QIcon::Normal || mode == QIcon::Active ? Painted(side)
                                                                         : Generated(mode, pixmap(size, QIcon::Normal, state));
        painted_.insert(key, picture);
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : sizes_)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new PaintedIconEngine(*this); }
    QString key() const override { return QStringLiteral("ButtonPictures"); }

private:
    QPixmap Painted(int side) const
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(side / Grid, side / Grid);
        paint_(p);
        p.end();
        return pixmap;
    }

    // A disabled or selected button greys or tints its picture the way the
    // style does it for any icon.
    static QPixmap Generated(QIcon::Mode mode, const QPixmap& normal)
    {
        const QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
        if (!style)
            return normal;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return style->generatedIconPixmap(mode, normal, &option);
    }

    Painting paint_;
    QList<int> sizes_;
    QHash<quint64, QPixmap> painted_;
};

QIcon IconFrom(Painting paint, QList<int> sizes = OfferedSizes)
{
    return QIcon(new PaintedIconEngine(std::move(paint), std::move(sizes)));
}

// The workbench's emblem: a white card with the green first-group band and
// three coloured rows under grey separator lines.
void ListCard(QPainter& p, const QRectF& card)
{
    const double u = card.width() / 22.0; // the card is designed 22 units wide
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 2 * u, 2 * u);

    const double left = card.left() + 3 * u;
    const double right = card.right() - 3 * u;
    const double rowHeight = (card.height() - 4 * u) / 4.0;
    double y = card.top() + 2 * u;

    p.setPen(Qt::NoPen);
    p.setBrush(BandGreen);
    p.drawRect(QRectF(card.left() + 1.2 * u, y - 0.6 * u, card.width() - 2.4 * u, rowHeight));

    const QColor rowColours[] = {RowNavy, RowBlue, RowGreen, RowNavy};
    for (int row = 0; row < 4; ++row) {
        const double mid = y + rowHeight / 2.0 - 0.6 * u;
        const double width = (row % 2 == 0) ? (right - left) * 0.75 : (right - left);
        p.setPen(QPen(rowColours[row], 2.0 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(left, mid), QPointF(left + width * 0.45, mid));
        p.drawLine(QPointF(left + width * 0.6, mid), QPointF(left + width, mid));
        y += rowHeight;
        if (row < 3) {
            p.setPen(QPen(SeparatorGrey, 0.8 * u));
            p.drawLine(QPointF(card.left() + 1.2 * u, y - 0.6 * u),
                       QPointF(card.right() - 1.2 * u, y - 0.6 * u));
        }
    }
}

void PlusBadge(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(QPen(QColor(0, 100, 0), 1.0));
    p.setBrush(QColor(40, 170, 40));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::white, radius * 0.45, Qt::SolidLine, Qt::RoundCap));
    const double arm = radius * 0.55;
    p.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    p.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

void Pencil(QPainter& p)
{
    p.save();
    p.translate(22, 22);
    p.rotate(-45);
    // Body from the tip (x = -11) to the eraser (x = +10).
    p.setPen(QPen(QColor(120, 80, 0), 0.8));
    p.setBrush(QColor(250, 200, 40));
    p.drawRect(QRectF(-6, -2.6, 13, 5.2));
    p.setBrush(QColor(235, 120, 140));
    p.drawRect(QRectF(7, -2.6, 3.5, 5.2));
    QPainterPath tip;
    tip.moveTo(-6, -2.6);
    tip.lineTo(-11, 0);
    tip.lineTo(-6, 2.6);
    tip.closeSubpath();
    p.setBrush(QColor(240, 215, 170));
    p.drawPath(tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    QPainterPath lead;
    lead.moveTo(-9.2, -0.95);
    lead.lineTo(-11, 0);
    lead.lineTo(-9.2, 0.95);
    lead.closeSubpath();
    p.drawPath(lead);
    p.restore();
}

void Folder(QPainter& p)
{
    p.setPen(QPen(QColor(140, 100, 0), 1.0));
    p.setBrush(QColor(230, 180, 50));
    QPainterPath back;
    back.moveTo(2, 9);
    back.lineTo(10, 9);
    back.lineTo(12.5, 11.5);
    back.lineTo(27, 11.5);
    back.lineTo(27, 28);
    back.lineTo(2, 28);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 210, 90));
    QPainterPath front;
    front.moveTo(2, 28);
    front.lineTo(6.5, 16);
    front.lineTo(31, 16);
    front.lineTo(27, 28);
    front.closeSubpath();
    p.drawPath(front);
}

void UpArrow(QPainter& p, const QPointF& top, double size, const QColor& colour)
{
    QPainterPath arrow;
    arrow.moveTo(top);
    arrow.lineTo(top + QPointF(size * 0.6, size * 0.55));
    arrow.lineTo(top + QPointF(size * 0.22, size * 0.55));
    arrow.lineTo(top + QPointF(size * 0.22, size));
    arrow.lineTo(top + QPointF(-size * 0.22, size));
    arrow.lineTo(top + QPointF(-size * 0.22, size * 0.55));
    arrow.lineTo(top + QPointF(-size * 0.6, size * 0.55));
    arrow.closeSubpath();
    p.setPen(QPen(colour.darker(160), 0.9));
    p.setBrush(colour);
    p.drawPath(arrow);
}

void WindowIconPainting(QPainter& p) { ListCard(p, QRectF(4, 3, 24, 26)); }

void NewStylePainting(QPainter& p)
{
    ListCard(p, QRectF(2, 2, 21, 24));
    PlusBadge(p, QPointF(24, 24), 7);
}

void ChangeStylePainting(QPainter& p)
{
    ListCard(p, QRectF(2, 2, 21, 24));
    Pencil(p);
}

void LoadStylePainting(QPainter& p)
{
    Folder(p);
    UpArrow(p, QPointF(19, 1), 12, QColor(40, 170, 40));
}

void SaveStylePainting(QPainter& p)
{
    // A diskette: blue case, metal shutter at the top, a label showing the
    // list card's coloured rows.
    p.setPen(QPen(QColor(20, 40, 110), 1.0));
    p.setBrush(QColor(50, 90, 190));
    QPainterPath body;
    body.moveTo(3, 3);
    body.lineTo(25, 3);
    body.lineTo(29, 7);
    body.lineTo(29, 29);
    body.lineTo(3, 29);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(9, 3, 13, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 90, 190));
    p.drawRect(QRectF(17, 4.5, 3, 5));
    p.setPen(QPen(QColor(20, 40, 110), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 15, 20, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(BandGreen);
    p.drawRect(QRectF(6.5, 15.5, 19, 3));
    const QColor rowColours[] = {RowNavy, RowBlue};
    for (int row = 0; row < 2; ++row) {
        const double y = 21.0 + row * 3.5;
        p.setPen(QPen(rowColours[row], 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, y), QPointF(16, y));
        p.drawLine(QPointF(18, y), QPointF(23, y));
    }
}

void PrintListPainting(QPainter& p)
{
    // The sheet coming out of the printer carries the list card's rows.
    p.setPen(QPen(Outline, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 2, 16, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(BandGreen);
    p.drawRect(QRectF(8.5, 2.5, 15, 3));
    p.setPen(QPen(RowNavy, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 8), QPointF(21.5, 8));
    p.setPen(QPen(RowGreen, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 11.5), QPointF(18, 11.5));

    p.setPen(QPen(QColor(70, 70, 80), 1.0));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(2, 13, 28, 12), 2.5, 2.5);
    p.setBrush(QColor(110, 115, 125));
    p.drawRect(QRectF(6, 21, 20, 3));
    p.setPen(QPen(Outline, 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 23, 16, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 40));
    p.drawEllipse(QPointF(26, 17), 1.3, 1.3);
}

void HelpPainting(QPainter& p)
{
    p.setPen(QPen(QColor(10, 60, 150), 1.2));
    p.setBrush(QColor(40, 110, 220));
    p.drawEllipse(QPointF(16, 16), 13.5, 13.5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(21);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 3, 28, 27), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QIcon WindowIcon() { return IconFrom(WindowIconPainting); }
QIcon TitleBarIcon() { return IconFrom(WindowIconPainting, TitleBarSizes); }
QIcon NewStyle() { return IconFrom(NewStylePainting); }
QIcon ChangeStyle() { return IconFrom(ChangeStylePainting); }
QIcon LoadStyle() { return IconFrom(LoadStylePainting); }
QIcon SaveStyle() { return IconFrom(SaveStylePainting); }
QIcon PrintList() { return IconFrom(PrintListPainting); }
QIcon Help() { return IconFrom(HelpPainting); }

} // namespace ButtonPictures
