#include "ui/Estilo.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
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
    QProxyStyle::drawPrimitive(elemento, opcion, pintor, control);
}

QIcon EstiloQuertix::standardIcon(StandardPixmap cual, const QStyleOption* opcion, const QWidget* control) const {
    const bool izquierdaADerecha = (control ? control->layoutDirection() : QGuiApplication::layoutDirection()) ==
                                   Qt::LeftToRight;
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
