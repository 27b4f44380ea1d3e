#include "Ejecutar.h"

#include "model/Arranque.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace quertix;
using quertix::prueba::ejecutar;

// Builds the .deb from this build folder with CPack and reads it back with dpkg-deb: what apt
// will install and what it will pull in on a machine that has none of the build's packages.
class TstPaqueteDeb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dependeDeLoQueElProgramaCargaEnMarcha_data();
    void dependeDeLoQueElProgramaCargaEnMarcha();
    void contenidoConEnlaceYSonidos();

private:
    QTemporaryDir m_salida;
    QString m_deb;
    QSet<QString> m_depende; // package names of Depends, alternatives included
};

void TstPaqueteDeb::initTestCase() {
    QVERIFY(m_salida.isValid());
    const auto s = ejecutar(QStringLiteral(QUERTIX_CPACK),
                            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                             QStringLiteral(QUERTIX_CARPETA_COMPILACION "/CPackConfig.cmake"), QStringLiteral("-B"),
                             m_salida.path()});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    const QStringList debs = QDir(m_salida.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = m_salida.filePath(debs.first());

    const auto campo = ejecutar(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
    QVERIFY2(campo.codigo == 0, qPrintable(campo.texto));
    // "libc6 (>= 2.34), libfoo1 | libbar1" -> {libc6, libfoo1, libbar1}
    static const QRegularExpression separador(QStringLiteral("[,|]"));
    for (const QString& parte : campo.texto.split(separador, Qt::SkipEmptyParts)) {
        const QString nombre = parte.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
        if (!nombre.isEmpty())
            m_depende.insert(nombre);
    }
}

void TstPaqueteDeb::dependeDeLoQueElProgramaCargaEnMarcha_data() {
    QTest::addColumn<QString>("paquete");
    // Found by dpkg-shlibdeps from the libraries the program links.
    QTest::newRow("Qt Widgets enlazado") << "libqt6widgets6";
    QTest::newRow("Qt Multimedia enlazado, con sus backends") << "libqt6multimedia6";
    QTest::newRow("biblioteca de C++") << "libstdc++6";
    // Loaded at run time only, so no library scan can find them.
    QTest::newRow("plugins SVG: el icono de la ventana") << "libqt6svg6";
    QTest::newRow("sustituto de Arial para el panel") << "fonts-liberation";
    QTest::newRow("textos en español de los diálogos de Qt") << "qt6-translations-l10n";
    QTest::newRow("elementos GStreamer del backend multimedia de Qt") << "gstreamer1.0-plugins-base";
}

void TstPaqueteDeb::dependeDeLoQueElProgramaCargaEnMarcha() {
    QFETCH(QString, paquete);
    QVERIFY2(m_depende.contains(paquete), qPrintable(QStringList(m_depende.values()).join(QLatin1String(", "))));
}

void TstPaqueteDeb::contenidoConEnlaceYSonidos() {
    const auto lista = ejecutar(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
    QVERIFY2(lista.codigo == 0, qPrintable(lista.texto));
    // Lines like "-rwxr-xr-x root/root 12345 2026-01-01 00:00 ./usr/lib/quertix/quertix".
    QHash<QString, QString> entradas; // path -> permissions
    for (const QString& linea : lista.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype punto = linea.indexOf(QLatin1String(" ./"));
        if (punto >= 0)
            entradas.insert(linea.mid(punto + 1), linea.section(QLatin1Char(' '), 0, 0));
    }
    const QString programa = QStringLiteral("./usr/lib/quertix/quertix");
    QCOMPARE(entradas.value(programa), QStringLiteral("-rwxr-xr-x"));
    QVERIFY2(entradas.contains(QStringLiteral("./usr/bin/quertix -> ../lib/quertix/quertix")),
             qPrintable(QStringList(entradas.keys()).join(QLatin1Char('\n'))));
    for (const char* a : {kSonidoGenerar, kSonidoLimpiar, kSonidoFuente, kSonidoAbout}) {
        const QString sonido =
            QStringLiteral("./usr/lib/quertix/") + QLatin1String(kCarpetaSonidos) + QLatin1Char('/') + QLatin1String(a);
        QCOMPARE(entradas.value(sonido), QStringLiteral("-rw-r--r--"));
    }
    QVERIFY(entradas.contains(QStringLiteral("./usr/share/applications/io.github.quertix.Quertix.desktop")));
    QVERIFY(entradas.contains(QStringLiteral("./usr/share/metainfo/io.github.quertix.Quertix.metainfo.xml")));
    QVERIFY(entradas.contains(QStringLiteral("./usr/share/doc/quertix/copyright")));
}

QTEST_MAIN(TstPaqueteDeb)
#include "tst_paquete_deb.moc"
