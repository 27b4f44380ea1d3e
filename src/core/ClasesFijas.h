#pragma once

#include <QString>

namespace quertix::fijas {

// The fixed character classes and presets. Written with escapes for every non-ASCII letter
// so that no editor or encoding can change a code point: the accented alphabet orders differ
// between cases on purpose (ú ü before u in lower case, U before Ú Ü in capitals).

// a á b c d e é f g h i í j k l m n ñ o ó p q r s t ú ü u v w x y z
#define QUERTIX_MIN_TILDE u"a\u00E1bcde\u00E9fghi\u00EDjklmn\u00F1o\u00F3pqrst\u00FA\u00FCuvwxyz"
// A Á B C D E É F G H I Í J K L M N Ñ O Ó P Q R S T U Ú Ü V W X Y Z
#define QUERTIX_MAY_TILDE u"A\u00C1BCDE\u00C9FGHI\u00CDJKLMN\u00D1O\u00D3PQRSTU\u00DA\u00DCVWXYZ"
#define QUERTIX_MIN u"abcdefghijklmn\u00F1opqrstuvwxyz"
#define QUERTIX_MAY u"ABCDEFGHIJKLMN\u00D1OPQRSTUVWXYZ"
#define QUERTIX_OPERADORES u"-+*/%#$\\^<>"
// , . ; : _ ( ) ¿ ? ¡ ! & @ { } [ ] º ª |
#define QUERTIX_SIGNOS_SIN_ESPACIO u",.;:_()\u00BF?\u00A1!&@{}[]\u00BA\u00AA|"

inline QString letrasTildeMayMin() {
    return QString::fromUtf16(QUERTIX_MIN_TILDE QUERTIX_MAY_TILDE u" ");
}
inline QString letrasTildeMin() {
    return QString::fromUtf16(QUERTIX_MIN_TILDE u" ");
}
inline QString letrasTildeMay() {
    return QString::fromUtf16(QUERTIX_MAY_TILDE u" ");
}
inline QString letrasMayMin() {
    return QString::fromUtf16(QUERTIX_MIN QUERTIX_MAY u" ");
}
inline QString letrasMin() {
    return QString::fromUtf16(QUERTIX_MIN u" ");
}
inline QString letrasMay() {
    return QString::fromUtf16(QUERTIX_MAY u" ");
}
inline QString numeros() {
    return QStringLiteral("1234567890");
}
inline QString operadores() {
    return QString::fromUtf16(QUERTIX_OPERADORES);
}
inline QString signos() {
    return QString::fromUtf16(u" " QUERTIX_SIGNOS_SIN_ESPACIO);
}

// Real addresses hold digits, hyphens in their domains and "+" tags: "juan.perez2@mail-x.com.ar".
inline QString tipoEmail() {
    return QStringLiteral("abcdefghijklmnopqrstuvwxyz1234567890@._-+");
}
inline QString tipoLiteralSimbolos() {
    return QString::fromUtf16(QUERTIX_MIN_TILDE QUERTIX_MAY_TILDE u" " QUERTIX_OPERADORES QUERTIX_SIGNOS_SIN_ESPACIO);
}
inline QString tipoLiteral() {
    return letrasTildeMayMin();
}
inline QString tipoDecimales() {
    return QStringLiteral("1234567890,-");
}
inline QString tipoEnteros() {
    return QStringLiteral("1234567890-");
}
inline QString tipoPassword() {
    return QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_1234567890");
}

#undef QUERTIX_MIN_TILDE
#undef QUERTIX_MAY_TILDE
#undef QUERTIX_MIN
#undef QUERTIX_MAY
#undef QUERTIX_OPERADORES
#undef QUERTIX_SIGNOS_SIN_ESPACIO

// The six names of the preset list, in the order the list shows them.
inline QString nombreLiteral() {
    return QStringLiteral("Literal");
}
inline QString nombreLiteralSimbolos() {
    return QString::fromUtf16(u"Literal con S\u00EDmbolos");
}
inline QString nombreEnteros() {
    return QStringLiteral("Enteros");
}
inline QString nombreDecimales() {
    return QStringLiteral("Decimales");
}
inline QString nombreEmail() {
    return QStringLiteral("E-Mail");
}
inline QString nombrePassword() {
    return QStringLiteral("Password");
}

} // namespace quertix::fijas
