// The list printed into one document on a printer the user chose (or a
// preview of it), page for page as the print command puts each page into a
// job of its own: the same twips, fonts and lines, so that what the preview
// shows is what the print command prints on that paper.
#pragma once

#include "colorlist/engine/Surface.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <functional>

class QPrinter;

class DocumentPrinter : public colorlist::KXGRID::Printer {
public:
    // Pages (counted from 0) for which Wanted says no are laid out but not
    // drawn, as a page range of the print dialog asks.
    DocumentPrinter(QPrinter& printer, const QFont& font, std::function<bool(int)> Wanted = {});
    ~DocumentPrinter() override;
    DocumentPrinter(const DocumentPrinter&) = delete;
    DocumentPrinter& operator=(const DocumentPrinter&) = delete;

    float ScaleWidth() const override;
    float ScaleHeight() const override;
    float TextHeight(std::string_view text) const override;
    float CurrentX() const override { return x_; }
    void CurrentX(float x) override { x_ = x; }
    float CurrentY() const override { return y_; }
    void CurrentY(float y) override { y_ = y; }
    void Print(std::string_view text) override;
    void NewLine() override;
    void Line(float x1, float y1, float x2, float y2, colorlist::KXGRID::Color color) override;
    void FilledBox(float x1, float y1, float x2, float y2, colorlist::KXGRID::Color color) override;
    void ForeColor(colorlist::KXGRID::Color color) override { foreColor_ = color; }
    void FontBold(int16_t on) override { bold_ = on != 0; }
    void FontItalic(int16_t on) override { italic_ = on != 0; }
    void FontUnderline(int16_t on) override { underline_ = on != 0; }

    void NewPage() override;
    void EndDoc() override;
    float TwipsPerPixelX() const override;
    float TwipsPerPixelY() const override;

    // Ends the document; the pages drawn so far are what it holds.
    bool Finish();
    int PagesLaidOut() const { return pages_; }
    int PagesDrawn() const { return drawn_; }
    // Empty while nothing failed.
    const QString& Failure() const { return failure_; }

private:
    QFont CurrentFont() const;
    bool Drawing() const { return pageWanted_ && painter_.isActive(); }
    int DeviceX(float twips) const;
    int DeviceY(float twips) const;

    QPrinter& printer_;
    QFont font_;
    std::function<bool(int)> wanted_;
    QPainter painter_;
    int pages_ = 0;
    int drawn_ = 0;
    bool pageWanted_ = false;
    QString failure_;
    colorlist::KXGRID::Color foreColor_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
    float x_ = 0, y_ = 0;
};
