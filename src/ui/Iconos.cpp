#include "ui/Iconos.h"

#include "ui/PaletaSistema.h"
#include "ui/PixelesIconos.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <cstring>
#include <utility>

namespace quertix {
namespace {
// The program's own pictures, at the toolbar's size and twice it, painted straight from the
// pixels the build keeps in the program: nothing to decode, and no copy. A picture that a
// screen never asks for is never read from disk at all.
QIcon Propio(const char* nombre) {
    QIcon icono;
    for (const DibujoIncrustado* d = kDibujosIncrustados; d->nombre; ++d) {
        if (std::strcmp(d->nombre, nombre) != 0)
            continue;
        const QImage imagen(reinterpret_cast<const uchar*>(d->pixeles), d->lado, d->lado, d->lado * 4,
                            QImage::Format_ARGB32_Premultiplied);
        // Already in the format the screen paints with: the pixmap shares the pixels. Every
        // picture has transparent parts, so there is no need to look for them.
        icono.addPixmap(QPixmap::fromImage(imagen, Qt::NoOpaqueDetection));
    }
    return icono;
}

// How far a colour that vanishes on a dark window is lightened: as far as text needs, since
// several pictures are a letter, and well past kContrasteDibujo, so that rounding to 8 bits
// and blending the soft edges do not take it back under.
constexpr double kContrasteAclarado = kContrasteTexto;

// The pictures are drawn for a light window: their outlines and letters are dark blue, dark
// grey or brown, and vanish on a dark one. There every colour that would not stand out on the
// window is made lighter, and every other pixel, transparency included, stays as it was.
QImage VisibleSobre(const QImage& dibujo, const QColor& ventana) {
    QImage imagen = dibujo.convertToFormat(QImage::Format_ARGB32);
    // A picture has few colours, and each is worked out once.
    QHash<QRgb, QRgb> hechos;
    for (int y = 0; y < imagen.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < imagen.width(); ++x) {
            const int alfa = qAlpha(fila[x]);
            if (alfa == 0)
                continue;
            const QRgb opaco = fila[x] | 0xFF000000u;
            auto hecho = hechos.constFind(opaco);
            if (hecho == hechos.constEnd()) {
                const QColor color = QColor::fromRgb(opaco);
                const QRgb nuevo = Contraste(color, ventana) >= kContrasteDibujo
                                       ? opaco
                                       : AclaradoHasta(color, ventana, kContrasteAclarado).rgb();
                hecho = hechos.insert(opaco, nuevo);
            }
            fila[x] = (*hecho & 0x00FFFFFFu) | (static_cast<QRgb>(alfa) << 24);
        }
    }
    return imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Exactly `lado` device pixels, whatever sizes the picture comes in (the program's come at the
// toolbar's size and twice it): a screen scaled by 1.5 or 3 would otherwise get a picture
// smaller than its button. A larger picture is scaled down rather than a smaller one up, when
// the icon has one. The picture is asked for at the screen's scale, so that a dense screen gets
// the picture drawn for it.
QPixmap DelLado(const QIcon& icono, const QSize& lado, qreal escala, QIcon::Mode modo, QIcon::State estado) {
    const QSize logico = (QSizeF(lado) / escala).toSize();
    QPixmap dibujo = icono.pixmap(logico, escala, modo, estado);
    dibujo.setDevicePixelRatio(1.0);
    if (dibujo.isNull() || dibujo.size() == lado)
        return dibujo;
    if (dibujo.width() < lado.width() && dibujo.height() < lado.height()) {
        QSize mayor;
        for (const QSize& s : icono.availableSizes(modo, estado))
            if (s.width() >= lado.width() && s.height() >= lado.height() &&
                (mayor.isEmpty() || s.width() < mayor.width()))
                mayor = s;
        if (!mayor.isEmpty()) {
            QPixmap grande = icono.pixmap(mayor, 1.0, modo, estado);
            grande.setDevicePixelRatio(1.0);
            if (!grande.isNull() && grande.width() > dibujo.width())
                dibujo = grande;
        }
    }
    const QPixmap ajustado = dibujo.scaled(lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap lienzo(lado);
    lienzo.fill(Qt::transparent);
    QPainter pintor(&lienzo);
    pintor.drawPixmap((lado.width() - ajustado.width()) / 2, (lado.height() - ajustado.height()) / 2, ajustado);
    return lienzo;
}

// A toolbar picture that comes out at exactly the size asked for and stays visible on the
// window's colour: on a light window it is the picture as it always was; on a dark one, its
// dark strokes are lightened. It looks at the palette each time it is painted, so a desktop
// that turns dark while the program runs gets the lightened pictures at the next repaint.
class MotorVisible final : public QIconEngine {
public:
    explicit MotorVisible(QIcon base) : m_base(std::move(base)) {}

    QPixmap pixmap(const QSize& lado, QIcon::Mode modo, QIcon::State estado) override {
        return scaledPixmap(lado, modo, estado, 1.0);
    }

    // `lado` is in device pixels, `escala` the screen's device pixel ratio.
    QPixmap scaledPixmap(const QSize& lado, QIcon::Mode modo, QIcon::State estado, qreal escala) override {
        if (lado.isEmpty() || m_base.isNull())
            return QPixmap();
        if (!(escala > 0))
            escala = 1.0;
        const QColor ventana = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
        const bool oscuro = EsOscuro(ventana);
        if (!oscuro) {
            // The icon keeps its own copies; nothing to keep here.
            return DelLado(m_base, lado, escala, modo, estado);
        }
        const QString clave = QStringLiteral("quertix-visible:%1:%2x%3:%4:%5:%6:%7")
                                  .arg(m_base.cacheKey())
                                  .arg(lado.width())
                                  .arg(lado.height())
                                  .arg(int(modo))
                                  .arg(int(estado))
                                  .arg(ventana.rgba())
                                  .arg(escala);
        QPixmap hecho;
        if (QPixmapCache::find(clave, &hecho))
            return hecho;
        // The disabled look is made from the lightened picture, the way the style makes it from
        // the ordinary one: made from the dark original it would be dark grey on dark grey.
        const QIcon::Mode desde = modo == QIcon::Disabled ? QIcon::Normal : modo;
        hecho = QPixmap::fromImage(VisibleSobre(DelLado(m_base, lado, escala, desde, estado).toImage(), ventana));
        if (modo == QIcon::Disabled) {
            QStyleOption opcion;
            opcion.palette = QGuiApplication::palette();
            hecho = QApplication::style()->generatedIconPixmap(QIcon::Disabled, hecho, &opcion);
        }
        QPixmapCache::insert(clave, hecho);
        return hecho;
    }

    void paint(QPainter* pintor, const QRect& rect, QIcon::Mode modo, QIcon::State estado) override {
        const qreal escala = pintor->device() ? pintor->device()->devicePixelRatio() : 1.0;
        QPixmap dibujo = scaledPixmap(rect.size() * escala, modo, estado, escala);
        dibujo.setDevicePixelRatio(escala);
        pintor->drawPixmap(rect, dibujo);
    }

    QSize actualSize(const QSize& lado, QIcon::Mode, QIcon::State) override { return lado; }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override {
        return m_base.availableSizes(modo, estado);
    }
    QString iconName() override { return m_base.name(); }
    bool isNull() override { return m_base.isNull(); }
    QString key() const override { return QStringLiteral("quertix-visible"); }
    QIconEngine* clone() const override { return new MotorVisible(m_base); }

private:
    QIcon m_base;
};

QIcon Visible(const QIcon& icono) {
    return QIcon(new MotorVisible(icono));
}
} // namespace

// Always the program's own pictures, never the desktop theme's: a theme has one picture for
// "Guardar .txt" and "Guardar .frm", gears for "Generar" while its big button shows the
// lightning, and looking its pictures up slows every start.
QIcon IconoDeBarra(IconoBarra icono) {
    switch (icono) {
    case IconoBarra::Fuente:
        return Visible(Propio("fuente"));
    case IconoBarra::ColorFuente:
        return Visible(Propio("color-fuente"));
    case IconoBarra::ColorFondo:
        return Visible(Propio("color-fondo"));
    case IconoBarra::ConfDefault:
        return Visible(Propio("conf-default"));
    case IconoBarra::Generar:
        return Visible(Propio("generar"));
    case IconoBarra::Limpiar:
        return Visible(Propio("limpiar"));
    case IconoBarra::GuardarTxt:
        return Visible(Propio("guardar-txt"));
    case IconoBarra::GuardarFrm:
        return Visible(Propio("guardar-frm"));
    case IconoBarra::Salir:
        return Visible(Propio("salir"));
    case IconoBarra::AbrirFrm:
        return Visible(Propio("abrir-frm"));
    case IconoBarra::GenerarFormulario:
        return Visible(Propio("generar-formulario"));
    }
    return {};
}

// The Generate button and the toolbar's "Generar" show one picture: it is the one the eye looks for.
QIcon IconoGenerar() {
    return IconoDeBarra(IconoBarra::Generar);
}

// The window's picture is left as it is: the desktop shows it on its own surfaces (task bar,
// switcher), whose colour the program does not know.

QIcon IconoPrograma() {
    return Propio("quertix");
}

} // namespace quertix
