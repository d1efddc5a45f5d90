#include "RowToolTip.h"

#include "RussianPlural.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <string_view>

namespace {

const QString ColumnMark = QStringLiteral(" \u2502 ");
const QString Ellipsis = QStringLiteral("\u2026");

// Characters in UTF-8 text: every byte that does not continue a sequence.
uint64_t CharacterCount(std::string_view text)
{
    return uint64_t(std::count_if(text.begin(), text.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; }));
}

// The start of text, cut before a character that begins past limit bytes.
std::string_view StartOf(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (uchar(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

QString Decoded(std::string_view piece) { return QString::fromUtf8(piece.data(), qsizetype(piece.size())); }

// A piece too wide for any line shows as much of its start as fits.
QString FittedPiece(const QString& piece, const QFontMetrics& metrics, int width)
{
    // No character is narrower than a pixel: more than width of them never fit.
    const QString start = piece.size() > width ? piece.left(width + 1) : piece;
    if (start.size() == piece.size() && metrics.horizontalAdvance(piece) <= width)
        return piece;
    return metrics.elidedText(start + Ellipsis, Qt::ElideRight, width);
}

} // namespace

namespace RowToolTip {

QString Lines(const std::string& row, const std::string& separator, const QFontMetrics& metrics, Room room)
{
    const int width = std::max(room.width, 1);
    const int maxLines = std::max(room.lines, 1);
    // No character is narrower than a pixel nor longer than four bytes: more
    // than this cannot show in the room.
    const size_t budget = size_t(4) * size_t(width) * size_t(maxLines) + 4;
    const std::string_view read = StartOf(row, budget);
    bool cut = read.size() < row.size();

    QStringList lines;
    QString line;
    int lineWidth = 0;
    auto startLine = [&] {
        lines << line;
        line.clear();
        lineWidth = 0;
    };
    size_t from = 0;
    while (from <= read.size()) {
        const size_t at = separator.empty() ? std::string_view::npos : read.find(separator, from);
        const size_t end = at == std::string_view::npos ? read.size() : at;
        const bool last = at == std::string_view::npos;
        QString piece = Decoded(read.substr(from, end - from));
        if (!last)
            piece += ColumnMark;
        const QString fitted = FittedPiece(piece, metrics, width);
        if (fitted != piece)
            cut = true;
        const int pieceWidth = metrics.horizontalAdvance(fitted);
        if (!line.isEmpty() && lineWidth + pieceWidth > width) {
            if (lines.size() + 1 >= maxLines) {
                cut = true;
                break;
            }
            startLine();
        }
        line += fitted;
        lineWidth += pieceWidth;
        if (last)
            break;
        from = at + separator.size();
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    if (cut) {
        const std::string count =
            colorlist::CountWithNoun(CharacterCount(row), "символ", "символа", "символов");
        const QString note = QStringLiteral("%1 показано начало: в строке %2").arg(Ellipsis, QString::fromStdString(count));
        if (lines.size() >= maxLines)
            lines.removeLast();
        lines << note;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace RowToolTip
