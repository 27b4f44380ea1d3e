#include "ui/Estilo.h"

#include "ui/PaletaSistema.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <qdrawutil.h>

namespace quertix {

namespace {

const QString kImagenes = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// A picture of Qt's resources, read as the PNG it is: no other image reader is consulted.
QPixmap Png(const QString& nombre) {
    QImageReader lector(kImagenes + nombre, "png");
    lector.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lector.read());
}

// The pictures of an overflow button's icon, smallest first; empty if one is missing.
QIcon IconoDe(std::initializer_list<const char*> nombres) {
    QIcon icono;
    for (const char* nombre : nombres) {
        const QPixmap p = Png(QLatin1String(nombre));
        if (p.isNull())
            return QIcon();
        icono.addPixmap(p);
    }
    return icono;
}

// Fusion's room between a group box's top and its frame.
constexpr int kMargenSuperiorGrupo = 3;

// `parteDeA` (0 to 1) of `a`, the rest of `b`.
QColor Mezcla(const QColor& a, const QColor& b, double parteDeA) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto canal = [parteDeA](int u, int v) { return qRound(u * parteDeA + v * (1 - parteDeA)); };
    return QColor(canal(x.red(), y.red()), canal(x.green(), y.green()), canal(x.blue(), y.blue()));
}

// `color` brought towards `fondo` just as far as it takes to stand out from it by no more than
// `contraste`.
QColor ApagadoHasta(const QColor& color, const QColor& fondo, double contraste) {
    if (Contraste(color, fondo) <= contraste)
        return color;
    double cerca = 0; // the share of `color` that is known to be quiet enough
    double lejos = 1;
    for (int paso = 0; paso < 12; ++paso) {
        const double medio = (cerca + lejos) / 2;
        if (Contraste(Mezcla(color, fondo, medio), fondo) <= contraste)
            cerca = medio;
        else
            lejos = medio;
    }
    return Mezcla(color, fondo, cerca);
}

// Fusion draws an option button for a light window: a ring a third darker than the window
// around a field in the text boxes' colour, and a dot in the text colour when checked. On a
// dark window that ring, darker than the window, all but vanishes, and where the text boxes
// are darker than the window an unchecked option is a solid dark disc, harder to read than
// the checked one. There the same shapes are drawn with the light palette's contrasts turned
// over: a ring lighter than the window that stands out from it at least as much as Fusion's
// does on its own light palette (and never under the 3:1 a control's outline needs), a field
// no further from the window than the light palette's white one is from its grey, and a dot
// that stands out as much as text does there, or as far as white can.
void PintarOpcionEnOscuro(const QStyleOption& opcion, const QPalette& claro, QPainter* pintor) {
    const QPalette& paleta = opcion.palette;
    const QColor ventana = paleta.window().color();
    const QColor ventanaClara = claro.color(QPalette::Active, QPalette::Window);
    const double anillo = qMax(Contraste(ventanaClara.darker(150), ventanaClara), kContrasteDibujo);
    const bool foco = (opcion.state & QStyle::State_HasFocus) && (opcion.state & QStyle::State_KeyboardFocusChange);
    const QColor borde = AclaradoHasta(foco ? paleta.highlight().color() : ventana, ventana, anillo);
    QColor campo = ApagadoHasta(paleta.base().color(), ventana,
                                Contraste(claro.color(QPalette::Active, QPalette::Base), ventanaClara));
    // Pressed, the field takes a little of the text colour, as in Fusion.
    if (opcion.state & QStyle::State_Sunken)
        campo = Mezcla(campo, paleta.windowText().color(), 0.85);

    // Fusion's own circles, so that an option is the same size on a dark window as on a light one.
    const QRect& r = opcion.rect;
    const QPointF centro = QPointF(r.center()) + QPointF(1, 1);
    const qreal radio = (r.width() + (r.width() + 1) % 2) / 2.0 - 1;
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing, true);
    pintor->setPen(borde);
    pintor->setBrush(campo);
    pintor->drawEllipse(centro, radio, radio);
    if (opcion.state & QStyle::State_On) {
        // A disabled option keeps the dimmed text colour the desktop gives it.
        const QColor texto = paleta.text().color();
        const QColor punto =
            (opcion.state & QStyle::State_Enabled)
                ? AclaradoHasta(texto, ventana, Contraste(claro.color(QPalette::Active, QPalette::Text), ventanaClara))
                : texto;
        pintor->setPen(punto);
        pintor->setBrush(punto);
        const qreal radioPunto = radio / 2.32;
        pintor->drawEllipse(centro, radioPunto, radioPunto);
    }
    pintor->restore();
}

} // namespace

bool EstiloQuertix::esFusion() const {
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void EstiloQuertix::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                                  const QWidget* control) const {
    if (elemento == PE_FrameGroupBox && esFusion()) {
        static const QPixmap marco = Png(QStringLiteral("fusion_groupbox.png"));
        if (!marco.isNull()) {
            // As Fusion does it: the frame starts below the title, or just below the top when
            // there is no title to make room for.
            const auto* grupo = qobject_cast<const QGroupBox*>(control);
            const int arriba = grupo && !grupo->isCheckable() && grupo->title().isEmpty()
                                   ? kMargenSuperiorGrupo
                                   : qMax(pixelMetric(PM_ExclusiveIndicatorHeight), opcion->fontMetrics.height()) +
                                         kMargenSuperiorGrupo;
            qDrawBorderPixmap(pintor, opcion->rect.adjusted(0, arriba, 0, 0), QMargins(6, 6, 6, 6), marco);
            return;
        }
    }
    if (elemento == PE_IndicatorRadioButton && esFusion() && EsOscuro(opcion->palette.window().color())) {
        // Fusion's own palette is its light one.
        static const QPalette claro = baseStyle()->standardPalette();
        PintarOpcionEnOscuro(*opcion, claro, pintor);
        return;
    }
    QProxyStyle::drawPrimitive(elemento, opcion, pintor, control);
}

QIcon EstiloQuertix::standardIcon(StandardPixmap cual, const QStyleOption* opcion, const QWidget* control) const {
    const bool izquierdaADerecha =
        (control ? control->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::LeftToRight;
    if (esFusion() && izquierdaADerecha) {
        if (cual == SP_ToolBarHorizontalExtensionButton) {
            static const QIcon h = IconoDe({"toolbar-ext-h-8.png", "toolbar-ext-h-16.png", "toolbar-ext-h-32.png"});
            if (!h.isNull())
                return h;
        } else if (cual == SP_ToolBarVerticalExtensionButton) {
            static const QIcon v = IconoDe({"toolbar-ext-v-5.png", "toolbar-ext-v-10.png", "toolbar-ext-v-20.png"});
            if (!v.isNull())
                return v;
        }
    }
    return QProxyStyle::standardIcon(cual, opcion, control);
}

} // namespace quertix
