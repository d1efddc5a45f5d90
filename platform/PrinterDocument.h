/// \file
/// The list printed into one document on a QPrinter the program gives.
#pragma once

#include "colorlist/engine/Surface.h"
#include "colorlist/platform/PrintError.h"

#include <QFont>
#include <QPainter>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace colorlist {
class PrinterPen;
}

namespace colorlist {

/**
 * @brief The engine's Printer on a QPrinter the caller owns, in twips: every
 * print job the list starts (one per page) becomes the next page of one
 * document, which ends with Finish().
 *
 * Drawn as colorlist::PagePrinter draws (the same fonts, lines and tabbed
 * text), on whatever the QPrinter is set to: a PDF file, a printer, or the
 * printer of a preview. Pages a page range leaves out are laid out (so the
 * pages after them begin where they would) but not drawn.
 */
class PrinterDocument final : public KXGRID::Printer {
public:
    /// @brief Nothing begun yet; printer must outlive this. Pages (counted
    /// from 0) for which wanted says no are left out; empty: every page.
    PrinterDocument(QPrinter& printer, const QFont& font, std::function<bool(int)> wanted = {});
    /// @brief Finishes the document.
    ~PrinterDocument() override;
    PrinterDocument(const PrinterDocument&) = delete;
    PrinterDocument& operator=(const PrinterDocument&) = delete;

    float ScaleWidth() const override;
    float ScaleHeight() const override;
    float TextHeight(std::string_view text) const override;
    float CurrentX() const override;
    void CurrentX(float x) override;
    float CurrentY() const override;
    void CurrentY(float y) override;
    void Print(std::string_view text) override;
    void NewLine() override;
    void Line(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void FilledBox(float x1, float y1, float x2, float y2, KXGRID::Color color) override;
    void ForeColor(KXGRID::Color color) override;
    void FontBold(int16_t on) override;
    void FontItalic(int16_t on) override;
    void FontUnderline(int16_t on) override;
    /// @brief The next page: the first one drawn begins the document, later
    /// ones add a page to it.
    void NewPage() override;
    /// @brief Ends a job, not the document: the next job's page follows.
    void EndDoc() override;
    float TwipsPerPixelX() const override;
    float TwipsPerPixelY() const override;

    /// @brief Ends the document; false when it could not begin or a page
    /// could not be added.
    bool Finish();
    /// @brief The pages laid out, drawn or not.
    int PagesLaidOut() const { return laidOut_; }
    /// @brief The pages drawn into the document.
    int PagesDrawn() const { return drawn_; }
    /// @brief What went wrong, when the document could not begin, a page
    /// could not begin, or the document could not be finished; nothing
    /// when all went well (a page range that leaves every page out included).
    const std::optional<PrintError>& Error() const { return error_; }

private:
    bool Drawing() const { return drawing_ && painter_.isActive(); }
    void Fail(PrintError::Kind kind);

    QPrinter& printer_;
    std::unique_ptr<PrinterPen> pen_; // what the pages draw with, shared with PagePrinter
    std::function<bool(int)> wanted_;
    QPainter painter_;
    int laidOut_ = 0;
    int drawn_ = 0;
    bool drawing_ = false;
    bool failed_ = false;
    std::optional<PrintError> error_;
};

} // namespace colorlist
