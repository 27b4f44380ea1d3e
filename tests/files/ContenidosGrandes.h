#pragma once

// The contents of several megabytes that the interrupted-write helpers write again and
// again, shared with the test that checks what a kill left behind.

#include "files/FusionFormulario.h"

#include <QByteArray>
#include <QString>

namespace quertix::pruebas {

// Two results of about 3 MB that differ on every line, so a mixture of the two, or a cut
// one, is never taken for either. Built by repetition: the helpers start at once.
inline QString resultadoGrande(int cual) {
    return QString::fromUtf16(u"    ' línea del resultado %1: ¿acepta á, é, ñ?\r\n").arg(cual).repeated(60000);
}

inline QByteArray resultadoGrande1252(int cual) {
    return ("    ' l\xednea del resultado " + QByteArray::number(cual) +
            ": \xbf"
            "acepta \xe1, \xe9, \xf1?\r\n")
        .repeated(60000);
}

// A form file of about 4 MB with every kind of byte a form file may hold.
inline QByteArray formularioGrande() {
    QByteArray bytes = "VERSION 5.00\r\nBegin VB.Form frmGrande\r\n";
    QByteArray bloque;
    for (int b = 0; b < 256; ++b)
        bloque.append(char(b));
    bloque += "\r\n   Caption = \"A\xf1o \xbfS\xed?\"\nEnd\n";
    bytes += bloque.repeated(4 << 20 >> 8);
    return bytes;
}

inline QString anexoGrande() {
    return resultadoGrande(7).left(300000);
}

// What one merge of anexoGrande() appends.
inline QByteArray parteAnexada() {
    return "\r\n" + kBannerQuertix.toLatin1() + "\r\n" + resultadoGrande1252(7).left(300000);
}

} // namespace quertix::pruebas
