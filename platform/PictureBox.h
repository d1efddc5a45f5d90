/// \file
/// The picture box the list is drawn on: the engine's Surface and the wheel
/// hook's WheelWindow on a QWidget.
#pragma once

#include "colorlist/engine/Surface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace colorlist {

class PictureRecording;
class WheelHook;

/**
 * @brief The picture box the list is drawn on: the engine's Surface and the
 * wheel hook's WheelWindow on a QWidget.
 * @headerfile PictureBox.h <colorlist/platform/PictureBox.h>
 *
 * Drawing is kept, never lost to a paint. With AutoRedraw on it goes to the
 * persistent image, which every paint shows. A picture begun by a clear of
 * the whole box is first kept as its drawing calls: a paint puts them
 * straight into the window, and the persistent image is drawn from them
 * only when its pixels are asked for (PersistentImage, a scroll, a resize),
 * so a page drawn in full and shown costs one drawing, not two. With
 * AutoRedraw off drawing goes to a screen image, begun as a copy of what was
 * showing; paints show it until AutoRedraw is on again, and from then on the
 * persistent image is shown again, as it was before.
 *
 * The surface's pixel is the logical pixel; the images are kept in device
 * pixels so that high-dpi screens stay sharp. Positions and sizes are in the
 * current scale unit: pixels (3) or twips (1, 1440 to the logical inch).
 * Text is drawn in the widget's font (ListFont() unless the program sets
 * another), with the Font* flags on top.
 * @code
 * auto* surface = new colorlist::PictureBox(window);
 * auto* bar = new colorlist::VScrollBar(window);
 * colorlist::ColorList list;
 * std::vector<std::string> rows{"Mercury|0.39", "Venus|0.72"};
 * list.SetObjects(*surface, *bar);
 * list.SetArray(rows);
 * list.Start();
 * const QImage& shown = surface->PersistentImage();   // what the list drew
 * @endcode
 */
class PictureBox : public QWidget, public KXGRID::Surface, public KXGRID::WheelWindow {
    Q_OBJECT
public:
    /// @brief A white surface in twips with AutoRedraw on, reporting to no
    /// receiver.
    explicit PictureBox(QWidget* parent = nullptr);
    /// @brief Tells its receiver (OnSurfaceGone) and drops its wheel hook
    /// before anything of it goes.
    ~PictureBox() override;

    /// @name Canvas
    /// @{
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
    /// @}

    /// @name Surface
    /// @{
    int16_t ScaleMode() const override;
    /// @brief Chooses the unit; scale modes other than pixels and twips are
    /// ignored.
    void ScaleMode(int16_t mode) override;
    void Cls() override;
    void BackColor(KXGRID::Color color) override;
    void AutoRedraw(bool on) override;
    void MousePointer(int16_t shape) override;
    void ToolTipText(const std::string& text) override;
    void SetFocus() override;
    /// @brief Moves the persistent image and what the window shows of it
    /// together; only with AutoRedraw on and by whole device pixels, else
    /// false and nothing moved.
    bool ScrollPicture(float dy) override;
    void ClipRows(float top, float bottom) override;
    void Unclip() override;
    KXGRID::WheelWindow* hWnd() override;
    void SetEvents(KXGRID::SurfaceEvents* events) override;
    /// @}

    /// @name WheelWindow
    /// @{
    void InstallWheelHook() override;
    void RemoveWheelHook() override;
    void SendKeyDown(int16_t keyCode) override;
    /// @brief Does nothing: a picture box has no lines to scroll.
    void SendLineScroll(int16_t request) override;
    /// @}

    /// @brief The kept drawing; finishes the drawing in progress first.
    const QImage& PersistentImage() const;
    /// @brief The image the next paint puts on the screen; finishes the
    /// drawing in progress first.
    const QImage& ShownImage() const;
    /// @brief Whether drawing goes into the persistent image.
    bool AutoRedraw() const { return autoRedraw_; }
    /// @brief True while the wheel hook is installed on this surface.
    bool WheelHooked() const { return hook_ != nullptr; }
    /// @brief The tool tip as the caller gave it (toolTip() holds Qt's markup
    /// of it).
    const QString& ToolTipPlainText() const { return toolTipPlain_; }
    /// @brief The font the next Print uses: the widget's font with the flags
    /// set.
    QFont PrintFont() const;
    /// @brief Twips per logical pixel of this widget's screen across (15 at
    /// 96 dpi).
    float TwipsPerPixelX() const;
    /// @brief Twips per logical pixel of this widget's screen down.
    float TwipsPerPixelY() const;

protected:
    /// @brief Forgets the prepared glyphs when the font changes.
    void changeEvent(QEvent* event) override;
    /// @brief Shows the shown image.
    void paintEvent(QPaintEvent* event) override;
    /// @brief Fits the images to the new size, then reports OnResize.
    void resizeEvent(QResizeEvent* event) override;
    /// @brief Reports OnKeyDown, then OnKeyPress when the key types a
    /// character.
    void keyPressEvent(QKeyEvent* event) override;
    /// @brief Reports OnMouseDown.
    void mousePressEvent(QMouseEvent* event) override;
    /// @brief Reports OnMouseMove.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// @brief Reports OnMouseUp.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The one place where scale units and logical pixels meet.
    float UnitsPerPixelX() const;
    float UnitsPerPixelY() const;
    int PixelX(float units) const;
    int PixelY(float units) const;

    // The print font of the current flags with its metrics and the glyphs
    // of the texts it printed, made once per font and image resolution.
    struct Face;
    Face& CurrentFace() const;
    void ForgetFaces() const;

    QImage& Target();
    // One painter serves a whole drawing: opened on the target by the first
    // drawing call, ended before anyone looks at the images or they change.
    QPainter& TargetPainter();
    void SetPainterColor(const QColor& color);
    void EndPainting() const;
    static QSize NewImageSize(const QSize& logicalSize, qreal ratio);
    QImage NewImage(const QSize& logicalSize) const;
    void FitImagesToWidget();
    // Asks for a paint of what changed, once per region.
    void Drawn(const QRect& drawnRect);
    void DrawnAll();

    QImage persistent_;
    QImage screen_;
    // On from the start: a picture drawn before the owner switches AutoRedraw
    // on explicitly is not lost at the first expose.
    bool autoRedraw_ = true;
    bool screenDrawn_ = false;
    int16_t scaleMode_ = KXGRID::ScaleTwips;
    float x_ = 0, y_ = 0; // print position in logical pixels
    KXGRID::Color backColor_ = 0xFFFFFF;
    KXGRID::Color foreColor_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
    QString toolTipPlain_;
    mutable std::array<std::unique_ptr<Face>, 8> faces_;
    // After the images: it is ended before they go.
    mutable QPainter painter_;
    QColor painterColor_;
    QPen painterPen_;
    mutable const Face* painterFace_ = nullptr; // whose font the painter holds
    QSize painterSize_; // the widget size the painter's image was fitted to
    QRect clip_;        // logical pixels; null: none
    QRegion pendingUpdate_; // asked for and not yet painted
    bool pendingIsBox_ = false; // it is the one rectangle pendingBox_
    QRect pendingBox_;
    // What was drawn on the persistent image since it was last cleared
    // whole, so that a clear in the same colour refills only that: per band
    // of DrawnBandRows rows of pixels the span drawn on (a text touches a
    // few bands where it would touch dozens of single rows), and the thin
    // lines and boxes as they are (a list's separators and tab-stop lines
    // cross the whole picture and would widen every band they touch).
    // Empty bands: not known, the next clear fills it all.
    static constexpr int DrawnBandRows = 16;
    static constexpr int ThinPixels = 4;
    static constexpr size_t MaxThinKept = 4096;
    void RecordDrawn(const QRect& logicalRect);
    // drawnAgain: thin pieces the next drawing fills opaquely, sorted.
    void RefillDrawn(QImage& image, uint pixel, const std::vector<std::pair<int, int>>& bands,
                     const std::vector<QRect>& thin, const std::vector<QRect>& drawnAgain);
    bool BandsFitImage() const;
    static size_t BandCount(int imageHeight);
    bool DrawnKnown() const;
    void PaintFromDrawn(QPainter& painter, const QRegion& region) const;
    std::vector<std::pair<int, int>> drawnBands_;
    std::vector<QRect> drawnThin_;
    KXGRID::Color clearedColor_ = 0;
    std::vector<uint> clearRow_; // one row of the image in the clear's colour
    // A picture begun by a whole clear is recorded rather than drawn: a
    // paint puts it straight into the window, and the image is drawn from
    // it only when its pixels are asked for. Meanwhile these describe what
    // the image still shows, for the refill then.
    bool Recording();
    void Flatten() const;
    void PrintTabbed(std::string_view text, QPainter* painter);
    void PaintRecording(const QRegion& region) const;
    std::unique_ptr<PictureRecording> recording_;
    QSize recordedSize_;
    std::vector<std::pair<int, int>> imageBands_;
    std::vector<QRect> imageThin_;
    KXGRID::Color imageClearedColor_ = 0;
    mutable QSize facesDpm_;
    mutable bool facesFitImage_ = false;
    mutable Face* currentFace_ = nullptr;
    mutable int currentFaceFlags_ = 0;
    KXGRID::SurfaceEvents* events_ = nullptr;
    std::unique_ptr<WheelHook> hook_;
};

} // namespace colorlist
