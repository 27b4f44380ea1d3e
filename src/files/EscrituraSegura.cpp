/*
 * Encodes texts into an open descriptor block by block, and replaces whole files through the
 * shared replace protocol. The encoder only writes: it neither opens, closes nor flushes, and on
 * failure it leaves a partial text for its caller to discard. The replacement hands its writer to
 * the protocol and turns the outcome into a reason the user can read.
 */
#include "files/EscrituraSegura.h"

#include "core/CodigoPagina.h"
#include "files/Recuperacion.h"
#include "platform/ReemplazoAtomico.h"

#include <cerrno>

namespace quertix::archivos {

namespace {
// Texts are written through a buffer of this many bytes: a text of many megabytes is never
// held a second time.
constexpr qsizetype kTamanoTexto = qsizetype(256) << 10;
} // namespace

QString motivoSinWindows1252(QStringView texto) {
    const qsizetype donde = cp1252::primerSinByte(texto);
    if (donde < 0)
        return QString();
    const char16_t* c = texto.utf16();
    // Name the character as the user sees it, and where it is, so it can be found and
    // replaced in the pane.
    char32_t punto = c[donde];
    QString visible = QString(QChar(c[donde]));
    // A character beyond U+FFFF takes two units; both are needed to show it and to compute its
    // code point. A lone half is reported by its own value.
    if (QChar::isHighSurrogate(c[donde]) && donde + 1 < texto.size() && QChar::isLowSurrogate(c[donde + 1])) {
        punto = QChar::surrogateToUcs4(c[donde], c[donde + 1]);
        visible = texto.mid(donde, 2).toString();
    }
    // Line feeds before the character, plus one, so the first line is 1.
    const qsizetype linea = texto.left(donde).count(QLatin1Char('\n')) + 1;
    // The code point is padded to four hexadecimal digits: 0x100 is shown as U+0100.
    return QStringLiteral("el texto tiene un carácter que no existe en Windows-1252: «%1» (U+%2), en la línea %3")
        .arg(visible, QString::number(punto, 16).toUpper().rightJustified(4, QLatin1Char('0')))
        .arg(linea);
}

int escribirTextoComo(int fd, QStringView texto, bool utf8, bool soloLf, const AvanceArchivo& avance, qint64 antes) {
    std::vector<char16_t> lineas;
    std::vector<char> bloque;
    for (qsizetype inicio = 0; inicio < texto.size();) {
        // The test for more than one unit in the cut below guarantees that each round advances.
        qsizetype fin = qMin(inicio + kTamanoTexto, texto.size());
        // A character of two halves stays in one piece.
        if (fin < texto.size() && fin - inicio > 1 && QChar::isHighSurrogate(texto[fin - 1].unicode()))
            --fin;
        QStringView tramo = texto.mid(inicio, fin - inicio);
        if (soloLf) {
            lineas.clear();
            for (qsizetype i = inicio; i < fin; ++i) {
                const char16_t c = texto[i].unicode();
                // Looks ahead in the whole text, not the block, so a CR LF split between two
                // blocks still loses its CR. A CR with no LF after it is kept.
                if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n'))
                    continue;
                lineas.push_back(c);
            }
            // Only a view of the buffer, so it must be used before the next round clears it.
            tramo = QStringView(lineas.data(), static_cast<qsizetype>(lineas.size()));
        }
        if (utf8) {
            const QByteArray bytes = tramo.toUtf8();
            if (const int e = escribirTodo(fd, bytes.constData(), bytes.size()))
                return e;
        } else {
            // One byte per UTF-16 unit, which is why the unit count also serves as the byte count
            // of the write.
            bloque.resize(static_cast<size_t>(tramo.size()));
            if (cp1252::codificarEn(tramo, bloque.data()) >= 0)
                return kSinByte;
            if (const int e = escribirTodo(fd, bloque.data(), tramo.size()))
                return e;
        }
        inicio = fin;
        // Progress counts units of the original text, dropped CRs included, so it ends exactly at
        // the total. A no after the last block still cancels, and an empty text never asks.
        if (avance && !avance(antes + inicio, antes + texto.size()))
            return ECANCELED;
    }
    return 0;
}

int escribirTexto1252(int fd, QStringView texto) {
    return escribirTextoComo(fd, texto, false, false);
}

ResultadoArchivo reemplazarAtomico(const QString& ruta, const std::function<int(int fd)>& volcar) {
    if (ruta.isEmpty())
        return ResultadoArchivo::fallo(QStringLiteral("no se indicó ningún archivo"));
    PedidoReemplazo pedido;
    pedido.destino = nativo(ruta);
    pedido.volcar = volcar;
    pedido.carpetaRespaldo = nativo(CarpetaRespaldos());
    const ResultadoReemplazo r = reemplazar(pedido);
    if (r.hecho())
        return ResultadoArchivo::exito();
    // A reason the protocol worded itself wins over one derived from the error number.
    if (!r.motivo.isEmpty())
        return ResultadoArchivo::fallo(r.motivo);
    // A failure in either confirming phase concerns the flush to disk, so it gets its own wording.
    const bool sinConfirmar = r.fase == FaseReemplazo::Confirmar || r.fase == FaseReemplazo::ConfirmarCarpeta;
    return ResultadoArchivo::fallo(sinConfirmar ? motivoSinConfirmar(r.error) : motivoDeError(r.error));
}

} // namespace quertix::archivos
