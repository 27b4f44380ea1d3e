/*
 * Checks the conversion between Unicode text and Windows-1252 bytes in both directions. Known
 * samples and all 256 byte values must survive the round trip, the table must agree with the
 * system's converter where there is one, and characters without a byte must be reported or
 * dropped.
 */
#include "core/CodigoPagina.h"

#include <QStringDecoder>
#include <QTest>

using namespace quertix;

class TstCodigoPagina : public QObject {
    Q_OBJECT
private slots:
    void idaYVuelta_data();
    void idaYVuelta();
    void todosLosBytesSobreviven();
    void tablaComoLaDelSistema();
    void caracterSinByteSeInforma();
};

void TstCodigoPagina::idaYVuelta_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QString("Private Sub\r\n") << QByteArray("Private Sub\r\n");
    QTest::newRow("acentos") << QString::fromUtf16(u"\u00e1\u00f1\u00bf\u00c1\u00d1\u00ba\u00aa")
                             << QByteArray("\xe1\xf1\xbf\xc1\xd1\xba\xaa");
    // These three sit between 0x80 and 0x9F, where the byte differs from the Unicode value: the
    // euro U+20AC is 0x80.
    QTest::newRow("euro y comillas tipograficas")
        << QString::fromUtf16(u"\u20ac\u201c\u201d") << QByteArray("\x80\x93\x94");
    // Empty text must encode successfully to no bytes, not count as a failure.
    QTest::newRow("vacio") << QString() << QByteArray();
}

void TstCodigoPagina::idaYVuelta() {
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    // A failed encoding yields the bytes FALLO, which match no row, so the comparison fails
    // instead of reading an empty optional.
    QCOMPARE(cp1252::codificar(texto).value_or("FALLO"), bytes);
    QCOMPARE(cp1252::decodificar(bytes), texto);
}

void TstCodigoPagina::todosLosBytesSobreviven() {
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    const QString texto = cp1252::decodificar(todos);
    QCOMPARE(texto.size(), 256);
    QCOMPARE(cp1252::codificar(texto).value_or("FALLO"), todos);
}

// The table is the program's own; where the system has a converter for the code page, every
// byte must mean to both what it means to the other.
void TstCodigoPagina::tablaComoLaDelSistema() {
    QStringDecoder sistema("windows-1252", QStringConverter::Flag::Stateless);
    if (!sistema.isValid())
        QSKIP("this system has no Windows-1252 converter to compare with");
    for (int i = 0; i < 256; ++i) {
        const QString suyo = sistema(QByteArray(1, char(i)));
        QVERIFY(!sistema.hasError());
        QCOMPARE(QString(cp1252::caracterDe(static_cast<unsigned char>(i))), suyo);
        // Checks the reverse lookup from the system's character, so both directions of the table
        // are covered.
        QCOMPARE(cp1252::byteDe(suyo.at(0)), i);
    }
}

void TstCodigoPagina::caracterSinByteSeInforma() {
    qsizetype donde = -1;
    QVERIFY(!cp1252::codificar(QString::fromUtf16(u"ab\u0100c\u4e2d"), &donde));
    // Reports the index of the first character without a byte: a and b fit, so it is 2, not the 4
    // of the later one.
    QCOMPARE(donde, 2);
    QVERIFY(!cp1252::representable(QChar(0x0100)));
    QVERIFY(cp1252::representable(QChar(0x00f1)));
    // The emoji takes two UTF-16 units, and both must go; the n with tilde has a byte and stays.
    QCOMPARE(cp1252::soloRepresentables(QString::fromUtf16(u"a\u0100\u00f1\U0001F600z")),
             QString::fromUtf16(u"a\u00f1z"));
}

QTEST_APPLESS_MAIN(TstCodigoPagina)
#include "tst_codigo_pagina.moc"
