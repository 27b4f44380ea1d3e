#pragma once

#include "app/Contexto.h"
#include "support/ContextoPrueba.h"

#include <QFont>
#include <QMetaType>

#include <cstring>

namespace quertix::pruebas {

// The pane, the hidden name box and the window's state as start-up leaves them before the
// stored look is read: Arial 9 points bold on the window background, txtFont empty, text
// colour 0.
struct Banco : ContextoPrueba {
    Banco() {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(9.0);
        f.setBold(true);
        f.setItalic(false);
        txtResultado.fijarFuente(f);
        estado.sWavFuente = QStringLiteral("/programa/GenerarWav/Fuente.wav");
    }

    void fijarFuente(const QString& familia, double puntos, bool negrita, bool cursiva) {
        QFont f = txtResultado.fuente();
        f.setFamily(familia);
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        f.setItalic(cursiva);
        txtResultado.fijarFuente(f);
    }
};

// Everything the look consists of, to compare in one go.
struct Apariencia {
    QString txtFont;
    QString familia = QStringLiteral("Arial");
    double tamano = 9.0;
    bool negrita = true;
    bool cursiva = false;
    qint32 colorFuente = 0;
    qint32 fondo = colores::kFondoVentana.valor();

    static Apariencia de(const Banco& b) {
        const QFont f = b.txtResultado.fuente();
        return {b.txtResultado.nombreFuente(),
                f.family(),
                f.pointSizeF(),
                f.bold(),
                f.italic(),
                b.estado.lColorFuente.valor(),
                b.txtResultado.colorFondo().valor()};
    }
    // The look of a fresh Banco after the stored look was read with nothing in it.
    static Apariencia inicial() {
        Apariencia a;
        a.txtFont = QStringLiteral("Arial");
        return a;
    }
    Apariencia conTxtFont(const QString& v) const {
        auto a = *this;
        a.txtFont = v;
        return a;
    }
    Apariencia conFamilia(const QString& v) const {
        auto a = *this;
        a.familia = v;
        return a;
    }
    Apariencia conTamano(double v) const {
        auto a = *this;
        a.tamano = v;
        return a;
    }
    Apariencia conNegrita(bool v) const {
        auto a = *this;
        a.negrita = v;
        return a;
    }
    Apariencia conCursiva(bool v) const {
        auto a = *this;
        a.cursiva = v;
        return a;
    }
    Apariencia conColorFuente(ColorVB v) const {
        auto a = *this;
        a.colorFuente = v.valor();
        return a;
    }
    Apariencia conFondo(ColorVB v) const {
        auto a = *this;
        a.fondo = v.valor();
        return a;
    }

    bool operator==(const Apariencia& o) const {
        return txtFont == o.txtFont && familia == o.familia && tamano == o.tamano && negrita == o.negrita &&
               cursiva == o.cursiva && colorFuente == o.colorFuente && fondo == o.fondo;
    }
};

// How QCOMPARE shows a look that differs.
inline char* toString(const Apariencia& a) {
    const QString t = QStringLiteral("txtFont=\"%1\" familia=\"%2\" tamano=%3 negrita=%4 cursiva=%5 color=%6 fondo=%7")
                          .arg(a.txtFont.left(40), a.familia.left(40))
                          .arg(a.tamano)
                          .arg(a.negrita)
                          .arg(a.cursiva)
                          .arg(a.colorFuente)
                          .arg(a.fondo);
    const QByteArray b = t.toUtf8();
    char* r = new char[b.size() + 1];
    std::memcpy(r, b.constData(), static_cast<size_t>(b.size()) + 1);
    return r;
}

} // namespace quertix::pruebas

Q_DECLARE_METATYPE(quertix::pruebas::Apariencia)
