/*
 * Reads a form from an open descriptor while passing the same bytes to a copy. FuenteCopiando
 * stands between the two: leerLineas asks it for pieces, and it gives each to copiar before the
 * reader sees it, counting down from tope. What the reader leaves is drained through the same
 * leer, and so copied too.
 */
#include "forms/LecturaCopiando.h"

#include "forms/FuenteBytes.h"
#include "forms/GramaticaFormulario.h"
#include "platform/Descriptor.h"

#include <cerrno>
#include <vector>

namespace quertix {

using namespace lectura;

namespace {

// The descriptor as the reader's source, each piece also given to the copy.
class FuenteCopiando : public Fuente {
public:
    FuenteCopiando(int fd, qint64 tope, const std::function<int(const char*, qint64)>& copiar)
        : m_fd(fd), m_quedan(tope), m_copiar(copiar) {}

    qint64 leer(char* destino, qint64 cuantos) override {
        // Answers as at the end of the file, so bytes added past tope are neither read nor copied.
        if (m_quedan == 0)
            return 0;
        const qint64 n = descriptor::leer(m_fd, destino, qMin(cuantos, m_quedan));
        if (n < 0) {
            // Kept at once: motivo is asked later, when errno may have changed.
            m_error = errno;
            return -1;
        }
        if (n > 0) {
            if (const int e = m_copiar(destino, n)) {
                errorCopia = e;
                return -1;
            }
            m_quedan -= n;
        }
        return n;
    }
    QString motivo() const override { return motivoDeLectura(errorCopia ? errorCopia : m_error); }
    qint64 quedan() const { return m_quedan; }

    int errorCopia = 0;

private:
    int m_fd;
    qint64 m_quedan;
    const std::function<int(const char*, qint64)>& m_copiar;
    int m_error = 0;
};

} // namespace

LecturaFormulario LeerFormularioCopiando(int fd, qint64 tope, const QString& ruta,
                                         const std::function<int(const char*, qint64)>& copiar, int& errorCopia) {
    LecturaFormulario r;
    Analizador a(r, ruta);
    FuenteCopiando fuente(fd, tope, copiar);
    leerLineas(fuente, a);
    errorCopia = fuente.errorCopia;
    // The reader may stop before the end (a line no form has); the copy goes on to it.
    if (!errorCopia && fuente.quedan() > 0) {
        std::vector<char> bloque(static_cast<size_t>(kLectura));
        while (fuente.quedan() > 0 && !errorCopia) {
            const qint64 n = fuente.leer(bloque.data(), kLectura);
            // A file shorter than tope ends with 0; without this the loop would spin, since
            // m_quedan stays above 0.
            if (n <= 0)
                break;
        }
        errorCopia = fuente.errorCopia;
    }
    r.indexar();
    return r;
}

} // namespace quertix
