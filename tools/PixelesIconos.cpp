// Build tool: turns the program's PNG pictures into a C++ source that holds their pixels
// ready to paint (premultiplied ARGB, one 32-bit word a pixel), so that the window shows
// them straight from the program's read-only data: nothing is decoded at start-up, and the
// pictures a screen does not ask for (the large ones, on an ordinary screen) are never
// even read from disk.
//
//   quertix_pixeles SALIDA.cpp IMAGEN.png...
//
// Each picture is named after its file: "generar-32.png" is "generar" at 32 pixels a side.

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s SALIDA.cpp IMAGEN.png...\n", argv[0]);
        return 2;
    }
    // All the pixels are one array, the pictures of one size side by side and the smallest
    // first: a screen that shows only the small ones brings only that stretch of the
    // program into memory.
    QMap<int, QString> porLado;
    QMap<int, QStringList> nombres;
    for (int i = 2; i < argc; ++i) {
        const QString ruta = QString::fromLocal8Bit(argv[i]);
        // Decoded and converted by the same Qt code that would do it at run time, so the
        // pixels are the ones the program always showed.
        QImageReader lector(ruta, "png");
        lector.setAutoDetectImageFormat(false);
        const QImage imagen = lector.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (imagen.isNull()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], qPrintable(lector.errorString()));
            return 1;
        }
        const QString base = QFileInfo(ruta).completeBaseName();
        const qsizetype guion = base.lastIndexOf(QLatin1Char('-'));
        bool esNumero = false;
        const int lado = guion > 0 ? base.mid(guion + 1).toInt(&esNumero) : 0;
        if (!esNumero || imagen.width() != lado || imagen.height() != lado) {
            std::fprintf(stderr, "%s: se esperaba NOMBRE-LADO.png de LADO x LADO píxeles\n", argv[i]);
            return 1;
        }
        QTextStream a(&porLado[lado]);
        for (int y = 0; y < imagen.height(); ++y) {
            const auto* fila = reinterpret_cast<const quint32*>(imagen.constScanLine(y));
            for (int x = 0; x < imagen.width(); ++x)
                a << ((x % 8) ? " " : "\n    ") << "0x"
                  << QString::number(fila[x], 16).rightJustified(8, QLatin1Char('0')) << ',';
        }
        nombres[lado] << base.left(guion);
    }
    QString arreglos;
    QTextStream a(&arreglos);
    QString tabla;
    QTextStream t(&tabla);
    a << "alignas(64) const quint32 kPixeles[] = {";
    qsizetype desde = 0;
    for (auto it = porLado.cbegin(); it != porLado.cend(); ++it) {
        a << it.value();
        for (const QString& nombre : nombres[it.key()]) {
            t << "    {\"" << nombre << "\", " << it.key() << ", kPixeles + " << desde << "},\n";
            desde += qsizetype(it.key()) * it.key();
        }
    }
    a << "\n};\n";

    QSaveFile salida(QString::fromLocal8Bit(argv[1]));
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(salida.errorString()));
        return 1;
    }
    QTextStream s(&salida);
    s << "// Made by quertix_pixeles from the PNG pictures; do not edit.\n"
         "#include \"ui/PixelesIconos.h\"\n\n"
         "namespace quertix {\n"
         "namespace {\n"
      << arreglos
      << "} // namespace\n\n"
         "const DibujoIncrustado kDibujosIncrustados[] = {\n"
      << tabla
      << "    {nullptr, 0, nullptr},\n"
         "};\n\n"
         "} // namespace quertix\n";
    s.flush();
    return salida.commit() ? 0 : 1;
}
