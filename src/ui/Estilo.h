#pragma once

#include <QProxyStyle>

namespace quertix {

// The desktop's own style, with two pictures of Qt's Fusion style read the cheap way.
//
// Fusion draws every group box frame from a PNG of its resources, and gives the toolbar and
// menu bar overflow buttons icons from PNG files. Opened by file name, each PNG makes Qt load
// every image plug-in there is (SVG, GIF, JPEG, ICO, with the libraries behind them) only to
// ask whether one of them knows the file better: 0.4 MiB and several libraries at start-up,
// for pictures Qt can read itself. Here the same PNGs are read as PNG, and drawn exactly as
// Fusion draws them. Under any other style, or if Qt ever stops shipping those pictures,
// everything is left to the style itself.
//
// On a dark window it also draws Fusion's option buttons (the round ones) so that they read
// as well as on a light one, checked or not: Fusion draws them for a light window only.
class EstiloQuertix : public QProxyStyle {
public:
    // Takes the style it stands in front of (and owns it).
    explicit EstiloQuertix(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                       const QWidget* control) const override;
    QIcon standardIcon(StandardPixmap cual, const QStyleOption* opcion, const QWidget* control) const override;

private:
    bool esFusion() const;
};

} // namespace quertix
