#include "forms/LectorFormulario.h"

#include "forms/BytesFormulario.h"
#include "forms/CodificacionLinea.h"
#include "forms/HuellaProcedimiento.h"
#include "forms/ReglasDeclaracion.h"
#include "platform/MotivosSistema.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quertix {

using namespace lectura;

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// Lines are gathered in one buffer that the source refills; a line must fit in it. Visual Basic
// writes lines of at most 1023 characters, so this only ever refuses files that are no form.
constexpr qsizetype kBuffer = qsizetype(1) << 20;
// Read a piece at a time that the processor's cache still holds when its lines are looked at.
constexpr qsizetype kLectura = qsizetype(128) << 10;
// Deeper than any real form nests, and low enough that a file of nothing but Begin lines
// cannot make the stack grow with its size.
constexpr int kProfundidadMaxima = 1000;
// A continued declaration is kept only as far as its name can reach (Visual Basic names are
// at most 255 characters); a statement continued without end costs no more than this.
constexpr std::size_t kCabezaMaxima = 4096;

// ----- Messages

// A read error in the user's words: the shared ones, but for the two a read says otherwise.
QString motivoDeLectura(int error) {
    switch (error) {
    case EISDIR:
        return QStringLiteral("la ruta es una carpeta, no un archivo");
    case EIO:
        return QStringLiteral("error de lectura en el disco");
    default:
        return motivoDeError(error);
    }
}

// The two endings of the messages for a file that is no form, after "La línea N ..." and after
// "El archivo ...".
const QString kNoEsFormulario = QStringLiteral("el archivo no es un formulario de Visual Basic");
const QString kNoEsFormularioTras = QStringLiteral("no es un formulario de Visual Basic");

// ----- Sources

class Fuente {
public:
    virtual ~Fuente() = default;
    // Bytes read into the buffer, 0 at the end, -1 on a fault that motivo() explains.
    virtual qint64 leer(char* destino, qint64 cuantos) = 0;
    virtual QString motivo() const = 0;
};

class FuenteDescriptor : public Fuente {
public:
    explicit FuenteDescriptor(int fd) : m_fd(fd) {}
    qint64 leer(char* destino, qint64 cuantos) override {
        for (;;) {
            const ssize_t n = ::read(m_fd, destino, static_cast<size_t>(cuantos));
            if (n >= 0)
                return n;
            if (errno != EINTR) {
                m_error = errno;
                return -1;
            }
        }
    }
    QString motivo() const override { return motivoDeLectura(m_error); }

private:
    int m_fd;
    int m_error = 0;
};

class FuenteDispositivo : public Fuente {
public:
    explicit FuenteDispositivo(QIODevice& d) : m_d(d) {}
    qint64 leer(char* destino, qint64 cuantos) override {
        for (;;) {
            const qint64 n = m_d.read(destino, cuantos);
            if (!m_d.isSequential())
                return n;
            // A socket the other end closed is closed here too once it is drained, and answers -1.
            if (n < 0)
                return m_d.isOpen() ? -1 : 0;
            if (n > 0 || !m_d.waitForReadyRead(-1))
                return n;
        }
    }
    QString motivo() const override {
        const QString e = m_d.errorString();
        return e.isEmpty() ? QStringLiteral("error de lectura") : e;
    }

private:
    QIODevice& m_d;
};

// ----- The reader proper

class Analizador {
public:
    Analizador(LecturaFormulario& r, const QString& origen) : m_r(r), m_origen(origen) {}

    // For a text that is only the code part: what a pane would add to a form.
    void empezarEnElCodigo() { m_parte = Parte::Codigo; }

    // One physical line without its line break. False once reading must stop. Kept small
    // enough to be inlined in the loop that finds the lines: nearly every line of a form is a
    // property or a statement that declares nothing, and ends in the first test here.
    Q_ALWAYS_INLINE bool linea(const char* p, const char* f) {
        ++m_linea;
        if (m_parte == Parte::Descripcion) {
            const char* q = saltarEspacios(p, f);
            if (q < f && soloPropiedad(*q))
                return true;
            Linea l(p, f);
            return descripcion(l, q);
        }
        if (m_parte == Parte::Codigo && !m_continua) {
            const char* q = saltarEspacios(p, f);
            const unsigned char clase = q < f ? kBytes.clase[static_cast<unsigned char>(*q)] & m_atento : 0;
            if (!clase && !marcaDeContinuacion(p, f))
                return true;
            if (clase == kCierra && !marcaDeContinuacion(p, f)) {
                if (puedeCerrar(q, f))
                    cerrarSiEsElFin(q, f);
                return true;
            }
        }
        return otraLinea(p, f);
    }
    // The lines up to `hasta` are about to leave the buffer, and what follows them to start at
    // `nuevo`: what they hold of a procedure still open goes into its print now.
    void antesDeMover(const char* hasta, const char* nuevo);
    // Whether this many more lines still fit in a line number.
    bool cabenLineas(qsizetype cuantas) const { return m_linea <= INT_MAX - cuantas; }
    void demasiadasLineas();
    // The source has no more: `saltosCrLf` of its line breaks were CR LF, its last line had a
    // line break or not, and it was UTF-8 or not.
    void fin(qsizetype saltosCrLf, bool terminaConSalto, bool utf8);
    void lineaDemasiadoLarga();
    void errorDeLectura(const QString& motivo);

private:
    enum class Parte { Inicio, Cabecera, Descripcion, TrasDescripcion, Codigo };

    struct Bloque {
        bool propiedad = false; // BeginProperty ... EndProperty
        int linea = 0;
        qsizetype control = -1; // in m_r.controles; -1 for the form's own block
        std::string nombrePropiedad;
    };

    bool fallar(int linea, const QString& mensaje);
    bool otraLinea(const char* p, const char* f);
    bool inicio(Linea& l);
    bool cabecera(Linea& l);
    bool descripcion(Linea& l, const char* p);
    bool trasDescripcion(Linea& l);
    void codigo(Linea& l);

    bool abrirBloque(Linea& l, const char* p);
    bool abrirPropiedad(Linea& l, const char* p);
    bool leerIndice(Linea& l, const char* p);
    Bloque& apilar();
    QString descripcionBloque(const Bloque& b) const;
    bool faltaEnd(const Bloque& b, int linea);
    QString clase(const char* p, const char* f, Linea& l);

    bool declarar(const char* p, const char* f, Linea& l, int linea);
    void cerrarSiEsElFin(const char* p, const char* f);
    void declararCabeza();
    void agregarACabeza(Linea& l, const char* hasta);

    LecturaFormulario& m_r;
    QString m_origen;
    int m_linea = 0;
    Parte m_parte = Parte::Inicio;

    // Kept, never shrunk: its elements keep their strings' room from one Begin to the next.
    std::vector<Bloque> m_pila;
    int m_profundidad = 0;
    int m_lineaFinDescripcion = 0;

    // Most controls share a handful of classes; their names are shared too.
    std::vector<std::pair<std::string, QString>> m_clases;
    std::size_t m_ultimaClase = 0;

    bool m_continua = false; // the last line ended with " _"
    bool m_cabezaUtil = false;
    int m_lineaCabeza = 0;
    std::string m_cabeza; // the statement's code so far, always as UTF-8

    // The procedure whose End has not come yet (in m_r.procedimientos), or -1; its kind, and
    // the print of its lines so far.
    qsizetype m_abierto = -1;
    const QString* m_tipoAbierto = nullptr;
    // What the first letter of a line of code is looked at for: a declaration, and an End
    // while a procedure is open.
    unsigned char m_atento = kDeclara;
    Huella m_huella;
    const char* m_desde = nullptr; // in the buffer: the first of its bytes not yet printed
    // The same for a continued statement that may be a declaration, from its first line on.
    Huella m_huellaCabeza;
    const char* m_desdeCabeza = nullptr;
};

bool Analizador::fallar(int linea, const QString& mensaje) {
    m_r.ok = false;
    m_r.error = mensaje;
    m_r.lineaError = linea;
    return false;
}

void Analizador::demasiadasLineas() {
    fallar(m_linea, QStringLiteral("El archivo tiene demasiadas líneas: %1.").arg(kNoEsFormularioTras));
}

bool Analizador::otraLinea(const char* p, const char* f) {
    Linea l(p, f);
    switch (m_parte) {
    case Parte::Inicio:
        return inicio(l);
    case Parte::Cabecera:
        return cabecera(l);
    case Parte::Descripcion:
        return descripcion(l, saltarEspacios(p, f));
    case Parte::TrasDescripcion:
        return trasDescripcion(l);
    case Parte::Codigo:
        codigo(l);
        return true;
    }
    return true;
}

bool Analizador::inicio(Linea& l) {
    const char* p = l.p;
    // A byte order mark, left by an editor that saved the form as UTF-8.
    if (m_linea == 1 && l.f - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    p = saltarEspacios(p, l.f);
    if (p == l.f)
        return true;
    const char* fin = finDeNombre(p, l.f);
    if (!es(p, fin, "version"))
        return fallar(m_linea,
                      QStringLiteral("La línea %1 no empieza con VERSION: %2.").arg(m_linea).arg(kNoEsFormulario));
    // A class module starts the same way, with a Begin block of its own that is no form.
    for (const char* q = saltarEspacios(fin, l.f); q < l.f; q = saltarEspacios(fin, l.f)) {
        fin = q;
        while (fin < l.f && !esEspacio(*fin))
            ++fin;
        if (es(q, fin, "class"))
            return fallar(m_linea, QStringLiteral("La línea %1 declara un módulo de clase (VERSION ... CLASS), no un "
                                                  "formulario.")
                                       .arg(m_linea));
    }
    m_parte = Parte::Cabecera;
    return true;
}

bool Analizador::cabecera(Linea& l) {
    const char* p = saltarEspacios(l.p, l.f);
    if (p == l.f)
        return true;
    const char* fin = finDeNombre(p, l.f);
    if (es(p, fin, "object") && (fin == l.f || esEspacio(*fin) || *fin == '='))
        return true;
    if (es(p, fin, "begin") && (fin == l.f || esEspacio(*fin)))
        return abrirBloque(l, fin);
    if (es(p, fin, "end") && saltarEspacios(fin, l.f) == l.f)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un End sin su Begin.").arg(m_linea));
    return fallar(m_linea, QStringLiteral("La línea %1 no es una línea Object ni el Begin del formulario: %2.")
                               .arg(m_linea)
                               .arg(kNoEsFormulario));
}

Analizador::Bloque& Analizador::apilar() {
    if (static_cast<std::size_t>(m_profundidad) == m_pila.size())
        m_pila.emplace_back();
    Bloque& b = m_pila[static_cast<std::size_t>(m_profundidad++)];
    b.propiedad = false;
    b.linea = m_linea;
    b.control = -1;
    b.nombrePropiedad.clear();
    return b;
}

QString Analizador::clase(const char* p, const char* f, Linea& l) {
    const auto n = static_cast<std::size_t>(f - p);
    // Controls of a class come in runs (a frame of TextBoxes): the last one found is tried first.
    if (m_ultimaClase < m_clases.size()) {
        const auto& [bytes, texto] = m_clases[m_ultimaClase];
        if (bytes.size() == n && std::memcmp(bytes.data(), p, n) == 0)
            return texto;
    }
    for (std::size_t i = 0; i < m_clases.size(); ++i) {
        const auto& [bytes, texto] = m_clases[i];
        if (bytes.size() == n && std::memcmp(bytes.data(), p, n) == 0) {
            m_ultimaClase = i;
            return texto;
        }
    }
    QString t = l.texto(p, f);
    if (m_clases.size() < 32) {
        m_ultimaClase = m_clases.size();
        m_clases.emplace_back(std::string(p, n), t);
    }
    return t;
}

bool Analizador::abrirBloque(Linea& l, const char* p) {
    const char* c = saltarEspacios(p, l.f);
    const char* finClase = c;
    while (finClase < l.f && esDeClase(*finClase))
        ++finClase;
    const char* n = saltarEspacios(finClase, l.f);
    const char* finNombre = finDeNombre(n, l.f);
    if (finClase == c || n == finClase || finNombre == n)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un Begin sin clase o sin nombre.").arg(m_linea));
    if (saltarEspacios(finNombre, l.f) != l.f || (finClase < l.f && !esEspacio(*finClase)))
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un Begin mal formado: tras la clase y el nombre del "
                                              "control no puede venir nada más.")
                                   .arg(m_linea));
    bool claseValida = empiezaNombre(*c) && finClase[-1] != '.';
    for (const char* q = c; claseValida && q + 1 < finClase; ++q)
        claseValida = !(*q == '.' && !empiezaNombre(q[1]));
    if (!claseValida || !empiezaNombre(*n))
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un Begin con una clase o un nombre que Visual Basic "
                                              "no admite: «%2 %3».")
                                   .arg(m_linea)
                                   .arg(l.texto(c, finClase), l.texto(n, finNombre)));
    if (m_profundidad == kProfundidadMaxima)
        return fallar(m_linea, QStringLiteral("La línea %1 anida más de %2 bloques: %3.")
                                   .arg(m_linea)
                                   .arg(kProfundidadMaxima)
                                   .arg(kNoEsFormulario));
    if (m_parte == Parte::Cabecera) {
        m_r.clase = l.texto(c, finClase);
        m_r.nombre = l.texto(n, finNombre);
        apilar();
        m_parte = Parte::Descripcion;
        return true;
    }
    const Bloque& padre = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    if (padre.propiedad)
        return fallar(m_linea, QStringLiteral("La línea %1 abre un Begin dentro del bloque %2 de la línea %3, que "
                                              "solo puede tener propiedades.")
                                   .arg(m_linea)
                                   .arg(descripcionBloque(padre))
                                   .arg(padre.linea));
    const qsizetype contenedor = padre.control;
    ControlFormulario& control = m_r.controles.emplaceBack();
    control.clase = clase(c, finClase, l);
    // The members of an array mostly follow one another: they share one name.
    const qsizetype anterior = m_r.controles.size() - 2;
    if (anterior >= 0 && mismoNombre(m_r.controles.at(anterior).nombre, n, finNombre))
        control.nombre = m_r.controles.at(anterior).nombre;
    else
        control.nombre = l.texto(n, finNombre);
    control.contenedor = contenedor < 0 ? m_r.nombre : m_r.controles.at(contenedor).nombre;
    control.linea = m_linea;
    apilar().control = m_r.controles.size() - 1;
    return true;
}

bool Analizador::abrirPropiedad(Linea& l, const char* p) {
    const char* n = saltarEspacios(p, l.f);
    const char* fin = n;
    while (fin < l.f && !esEspacio(*fin))
        ++fin;
    if (fin == n)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un BeginProperty sin nombre.").arg(m_linea));
    if (m_profundidad == kProfundidadMaxima)
        return fallar(m_linea, QStringLiteral("La línea %1 anida más de %2 bloques: %3.")
                                   .arg(m_linea)
                                   .arg(kProfundidadMaxima)
                                   .arg(kNoEsFormulario));
    Bloque& b = apilar();
    b.propiedad = true;
    b.nombrePropiedad.assign(n, static_cast<std::size_t>(fin - n));
    return true;
}

QString Analizador::descripcionBloque(const Bloque& b) const {
    if (b.propiedad) {
        const char* p = b.nombrePropiedad.data();
        const char* f = p + b.nombrePropiedad.size();
        return QStringLiteral("BeginProperty ") + texto(p, f, codificacionDe(p, f));
    }
    if (b.control < 0)
        return QStringLiteral("Begin %1 %2").arg(m_r.clase, m_r.nombre);
    const ControlFormulario& c = m_r.controles.at(b.control);
    return QStringLiteral("Begin %1 %2").arg(c.clase, c.nombre);
}

bool Analizador::faltaEnd(const Bloque& b, int linea) {
    return fallar(linea, QStringLiteral("Falta el %1 del bloque %2 de la línea %3.")
                             .arg(b.propiedad ? QStringLiteral("EndProperty") : QStringLiteral("End"))
                             .arg(descripcionBloque(b))
                             .arg(b.linea));
}

bool Analizador::leerIndice(Linea& l, const char* p) {
    const Bloque& b = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    p = saltarEspacios(p, l.f);
    if (p < l.f && *p == '=')
        p = saltarEspacios(p + 1, l.f);
    const char* valor = p;
    long long n = 0;
    while (p < l.f && *p >= '0' && *p <= '9' && n <= 32767)
        n = n * 10 + (*p++ - '0');
    const char* resto = saltarEspacios(p, l.f);
    const ControlFormulario& c = m_r.controles.at(b.control);
    if (p == valor || (resto < l.f && *resto != '\''))
        return fallar(m_linea, QStringLiteral("La línea %1 da a %2 un Index que no es un número: «%3».")
                                   .arg(m_linea)
                                   .arg(c.nombre, l.texto(valor, l.f).trimmed()));
    if (n > 32767)
        return fallar(m_linea,
                      QStringLiteral("La línea %1 da a %2 un Index mayor que 32767.").arg(m_linea).arg(c.nombre));
    m_r.controles[b.control].indice = static_cast<int>(n);
    return true;
}

bool Analizador::descripcion(Linea& l, const char* p) {
    if (p == l.f)
        return true;
    Bloque& b = m_pila[static_cast<std::size_t>(m_profundidad - 1)];
    // Nearly every line of a description is a property; only a few first letters can make it
    // anything else, and only those lines are read past their first byte.
    const char* q = nullptr;
    switch (*p | 0x20) {
    case 'b':
        if ((q = tras(p, l.f, "begin")) && (q == l.f || esEspacio(*q)))
            return abrirBloque(l, q);
        if ((q = tras(p, l.f, "beginproperty")) && (q == l.f || esEspacio(*q)))
            return abrirPropiedad(l, q);
        break;
    case 'e':
        if ((q = tras(p, l.f, "end")) && saltarEspacios(q, l.f) == l.f) {
            if (b.propiedad)
                return fallar(m_linea, QStringLiteral("La línea %1 cierra con End el bloque %2 de la línea %3, que se "
                                                      "cierra con EndProperty.")
                                           .arg(m_linea)
                                           .arg(descripcionBloque(b))
                                           .arg(b.linea));
            if (--m_profundidad == 0) {
                m_parte = Parte::TrasDescripcion;
                m_lineaFinDescripcion = m_linea;
            }
            return true;
        }
        if ((q = tras(p, l.f, "endproperty")) && saltarEspacios(q, l.f) == l.f) {
            if (!b.propiedad)
                return fallar(m_linea,
                              QStringLiteral("La línea %1 tiene un EndProperty sin su BeginProperty.").arg(m_linea));
            --m_profundidad;
            return true;
        }
        break;
    case 'i':
        // A font's or a button's Index, inside BeginProperty, or the form's, is no control's.
        if ((q = tras(p, l.f, "index")))
            return b.control < 0 || leerIndice(l, q);
        break;
    case 'a':
        // Code where the description should still go on: some block lost its End.
        if ((q = tras(p, l.f, "attribute")) && (q == l.f || esEspacio(*q)))
            return faltaEnd(b, b.linea);
        break;
    default:
        break;
    }
    // Visual Basic itself loads a form whose property lines it does not understand (it only
    // notes them in a log), so a line that starts like a property name is taken as one.
    if (!empiezaNombre(*p) && *p != '_')
        return fallar(
            m_linea,
            QStringLiteral("La línea %1 no es una propiedad (Nombre = valor), ni un Begin o un End.").arg(m_linea));
    return true;
}

bool Analizador::trasDescripcion(Linea& l) {
    const char* p = saltarEspacios(l.p, l.f);
    if (p == l.f)
        return true;
    const char* fin = finDeNombre(p, l.f);
    const bool sola = fin == l.f || esEspacio(*fin);
    if (sola && es(p, fin, "attribute"))
        return true;
    // Visual Basic writes the Attribute lines right after the description, and no module-level
    // code looks like a Begin, an End or a property: these mean the description was closed by
    // an End too many.
    if (sola && es(p, fin, "end") && saltarEspacios(fin, l.f) == l.f)
        return fallar(m_linea, QStringLiteral("La línea %1 tiene un End sin su Begin.").arg(m_linea));
    if (sola && (es(p, fin, "begin") || es(p, fin, "beginproperty") || es(p, fin, "endproperty")))
        return fallar(m_linea, QStringLiteral("La línea %1 está fuera del formulario: el End de la línea %2 ya lo "
                                              "cerró; sobra un End antes.")
                                   .arg(m_linea)
                                   .arg(m_lineaFinDescripcion));
    const char* q = fin;
    while (q < l.f && esDePropiedad(*q))
        ++q;
    const char* igual = saltarEspacios(q, l.f);
    if (q != p && igual < l.f && *igual == '=')
        return fallar(m_linea, QStringLiteral("La línea %1 está fuera del formulario: el End de la línea %2 ya lo "
                                              "cerró; sobra un End antes.")
                                   .arg(m_linea)
                                   .arg(m_lineaFinDescripcion));
    m_parte = Parte::Codigo;
    codigo(l);
    return true;
}

// A declaration opens a procedure; one still open has then lost its End, and keeps no text.
bool Analizador::declarar(const char* p, const char* f, Linea& l, int linea) {
    const Declaracion d = declaracionEn(p, f);
    if (!d.tipo)
        return false;
    ProcedimientoFormulario& proc = m_r.procedimientos.emplaceBack();
    proc.nombre = l.texto(d.nombre, d.finNombre);
    proc.tipo = *d.tipo;
    proc.linea = linea;
    m_abierto = m_r.procedimientos.size() - 1;
    m_tipoAbierto = d.tipo;
    m_atento = kDeclara | kCierra;
    return true;
}

// Away from the loop that finds the lines: it is met about once a procedure. `p` is where the
// statement starts.
Q_NEVER_INLINE void Analizador::cerrarSiEsElFin(const char* p, const char* f) {
    if (!cierra(p, f, m_tipoAbierto))
        return;
    ProcedimientoFormulario& proc = m_r.procedimientos[m_abierto];
    proc.lineaFin = m_linea;
    m_huella.sumar(m_desde, f);
    proc.huella = m_huella.valor();
    m_abierto = -1;
    m_atento = kDeclara;
}

void Analizador::agregarACabeza(Linea& l, const char* hasta) {
    if (!m_cabezaUtil || m_cabeza.size() >= kCabezaMaxima)
        return;
    const char* p = l.p;
    const std::size_t cabe = kCabezaMaxima - m_cabeza.size();
    if (static_cast<std::size_t>(hasta - p) > cabe)
        hasta = p + cabe;
    if (!m_cabeza.empty())
        m_cabeza.push_back(' ');
    if (l.codificacion() != Codificacion::W1252) {
        m_cabeza.append(p, static_cast<std::size_t>(hasta - p));
        return;
    }
    // Kept as UTF-8, so that pieces of lines in either encoding read as one.
    const QByteArray utf8 = texto(p, hasta, Codificacion::W1252).toUtf8();
    m_cabeza.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

void Analizador::declararCabeza() {
    const char* p = m_cabeza.data();
    const char* f = p + m_cabeza.size();
    Linea l(p, f);
    if (declarar(p, f, l, m_lineaCabeza)) {
        m_huella = m_huellaCabeza;
        m_desde = m_desdeCabeza;
    }
}

// Only the start of a logical line can declare a procedure, and neither a string nor a
// comment can be that start: a string is always inside a statement, a comment ("'" or Rem)
// makes its whole line no declaration. A line ending with " _" carries its logical line on to
// the next, be it code or comment (Visual Basic reads a comment's next line as comment), so
// "Private Sub" in a string, in a comment, or on a line that a comment continues never counts,
// without the lines being read past their first words.
void Analizador::codigo(Linea& l) {
    const char* marca = marcaDeContinuacion(l.p, l.f);
    if (!m_continua) {
        if (!marca) {
            // The common case: a whole statement on its line.
            if (declarar(l.p, l.f, l, m_linea)) {
                m_huella.empezar();
                m_desde = l.p;
            }
            return;
        }
        m_continua = true;
        m_lineaCabeza = m_linea;
        m_cabeza.clear();
        m_cabezaUtil = puedeDeclarar(l.p, marca);
        if (m_cabezaUtil) {
            m_huellaCabeza.empezar();
            m_desdeCabeza = l.p;
        }
        agregarACabeza(l, marca);
        return;
    }
    agregarACabeza(l, marca ? marca : l.f);
    if (!marca) {
        m_continua = false;
        declararCabeza();
    }
}

void Analizador::fin(qsizetype saltosCrLf, bool terminaConSalto, bool utf8) {
    m_r.lineas = m_linea;
    m_r.terminaConSalto = terminaConSalto;
    const qsizetype saltosLf = (terminaConSalto ? m_linea : m_linea - 1) - saltosCrLf;
    m_r.salto = saltosLf > saltosCrLf ? SaltoDeLinea::Lf : SaltoDeLinea::CrLf;
    m_r.utf8 = utf8;
    switch (m_parte) {
    case Parte::Inicio:
        fallar(0, m_linea > 0 ? QStringLiteral("El archivo solo tiene líneas en blanco: %1.").arg(kNoEsFormularioTras)
                              : QStringLiteral("El archivo está vacío: %1.").arg(kNoEsFormularioTras));
        return;
    case Parte::Cabecera:
        fallar(m_linea, QStringLiteral("El archivo termina en la línea %1 sin el Begin del formulario: %2.")
                            .arg(m_linea)
                            .arg(kNoEsFormularioTras));
        return;
    case Parte::Descripcion:
        faltaEnd(m_pila[static_cast<std::size_t>(m_profundidad - 1)],
                 m_pila[static_cast<std::size_t>(m_profundidad - 1)].linea);
        return;
    case Parte::TrasDescripcion:
    case Parte::Codigo:
        // A statement continued past the last line still declares what it began to.
        if (m_continua)
            declararCabeza();
        m_r.ok = true;
        m_r.error.clear();
        m_r.lineaError = 0;
        return;
    }
}

void Analizador::antesDeMover(const char* hasta, const char* nuevo) {
    if (m_abierto >= 0) {
        m_huella.sumar(m_desde, hasta);
        m_desde = nuevo;
    }
    if (m_continua && m_cabezaUtil) {
        m_huellaCabeza.sumar(m_desdeCabeza, hasta);
        m_desdeCabeza = nuevo;
    }
}

void Analizador::lineaDemasiadoLarga() {
    fallar(m_linea + 1,
           QStringLiteral("La línea %1 pasa de %2 MiB: %3.").arg(m_linea + 1).arg(kBuffer >> 20).arg(kNoEsFormulario));
}

void Analizador::errorDeLectura(const QString& motivo) {
    const QString de = m_origen.isEmpty() ? QString() : QLatin1Char(' ') + m_origen;
    if (m_linea == 0)
        fallar(0, QStringLiteral("No se pudo leer el formulario%1: %2.").arg(de, motivo));
    else
        fallar(m_linea + 1, QStringLiteral("No se pudo leer el formulario%1 después de la línea %2: %3.")
                                .arg(de)
                                .arg(m_linea)
                                .arg(motivo));
}

// Splits the stream into lines inside one buffer, refilled as it empties: the file is never
// held whole, and no line is copied before the analyser has looked at it.
void leerLineas(Fuente& fuente, Analizador& a) {
    std::unique_ptr<char[]> memoria(new char[static_cast<std::size_t>(kBuffer)]);
    char* const buf = memoria.get();
    qsizetype inicio = 0, fin = 0, buscado = 0;
    bool agotada = false;
    // How the file breaks its lines and whether it is UTF-8, noted on the way. The bytes are
    // looked at for UTF-8 only when some byte outside ASCII has been seen among them, which the
    // search for line breaks finds out along the way: in a file of ASCII alone, never.
    qsizetype saltosCrLf = 0;
    VigiaUtf8 utf8;
    bool altosPorMirar = false;
    const auto sinCr = [&saltosCrLf](const char* p, const char* f) {
        if (f > p && f[-1] == '\r') {
            ++saltosCrLf;
            return f - 1;
        }
        return f;
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time, each line break found by its bit: lines are short, and a search
    // started afresh for each one would cost more than the line itself. While the file may
    // still be UTF-8, the same blocks tell whether any byte is outside ASCII. False once the
    // analyser says to stop.
    const auto buscarSaltos = [&](auto conAltos) {
        const __m128i salto = _mm_set1_epi8('\n');
        __m128i altos = _mm_setzero_si128();
        for (; fin - buscado >= 16; buscado += 16) {
            const __m128i bloque = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + buscado));
            if constexpr (decltype(conAltos)::value)
                altos = _mm_or_si128(altos, bloque);
            for (auto saltos = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bloque, salto))); saltos;
                 saltos &= saltos - 1) {
                const char* finLinea = buf + buscado + qCountTrailingZeroBits(saltos);
                if (!a.linea(buf + inicio, sinCr(buf + inicio, finLinea)))
                    return false;
                inicio = finLinea + 1 - buf;
            }
        }
        if constexpr (decltype(conAltos)::value)
            altosPorMirar |= _mm_movemask_epi8(altos) != 0 || !esAscii(buf + buscado, buf + fin);
        return true;
    };
#endif
    for (;;) {
#if defined(__SSE2__)
        if (!(utf8.descartado() ? buscarSaltos(std::false_type()) : buscarSaltos(std::true_type())))
            return;
#else
        altosPorMirar = true;
#endif
        while (const auto* finLinea = static_cast<const char*>(
                   std::memchr(buf + buscado, '\n', static_cast<std::size_t>(fin - buscado)))) {
            if (!a.linea(buf + inicio, sinCr(buf + inicio, finLinea)))
                return;
            inicio = buscado = finLinea + 1 - buf;
        }
        buscado = fin;
        if (altosPorMirar && !utf8.descartado()) {
            utf8.mirar(buf, buf + inicio);
            altosPorMirar = !esAscii(buf + inicio, buf + fin);
        }
        if (agotada) {
            // The last line, when the file does not end with a line break.
            const bool sinSalto = inicio < fin;
            if (sinSalto) {
                if (altosPorMirar && !utf8.descartado())
                    utf8.mirar(buf + inicio, buf + fin);
                const char* f = buf + fin;
                if (!a.linea(buf + inicio, f > buf + inicio && f[-1] == '\r' ? f - 1 : f))
                    return;
            }
            a.fin(saltosCrLf, !sinSalto, utf8.utf8());
            return;
        }
        if (inicio > 0) {
            a.antesDeMover(buf + inicio, buf);
            std::memmove(buf, buf + inicio, static_cast<std::size_t>(fin - inicio));
            fin -= inicio;
            buscado -= inicio;
            inicio = 0;
        }
        if (fin == kBuffer) {
            a.lineaDemasiadoLarga();
            return;
        }
        // A whole buffer of line breaks must still fit in the line numbers.
        if (!a.cabenLineas(kBuffer)) {
            a.demasiadasLineas();
            return;
        }
        const qint64 n = fuente.leer(buf + fin, qMin(kLectura, kBuffer - fin));
        if (n < 0) {
            a.errorDeLectura(fuente.motivo());
            return;
        }
        if (n == 0)
            agotada = true;
        else
            fin += static_cast<qsizetype>(n);
    }
}

} // namespace

LecturaFormulario LeerFormulario(const QString& ruta) {
    LecturaFormulario r;
    Analizador a(r, ruta);
    if (ruta.isEmpty()) {
        a.errorDeLectura(QStringLiteral("no se indicó ningún archivo"));
        return r;
    }
    const QByteArray nativa = QFile::encodeName(ruta);
    // Looked at before it is opened: opening a FIFO would wait for a writer, a device could
    // give bytes without end.
    struct stat datos {};
    if (::stat(nativa.constData(), &datos) != 0) {
        a.errorDeLectura(motivoDeLectura(errno));
        return r;
    }
    if (!S_ISREG(datos.st_mode)) {
        a.errorDeLectura(motivoNoRegular(datos.st_mode));
        return r;
    }
    const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        a.errorDeLectura(motivoDeLectura(errno));
        return r;
    }
    // The path may have been given to something else in between.
    if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
        const int e = errno;
        a.errorDeLectura(S_ISREG(datos.st_mode) ? motivoDeLectura(e) : motivoNoRegular(datos.st_mode));
        ::close(fd);
        return r;
    }
    FuenteDescriptor fuente(fd);
    leerLineas(fuente, a);
    ::close(fd);
    return r;
}

LecturaFormulario LeerCodigo(const QString& codigo) {
    // As UTF-8, which the reader tells from Windows-1252 line by line.
    return LeerCodigo(codigo.toUtf8());
}

LecturaFormulario LeerCodigo(const QByteArray& codigo) {
    LecturaFormulario r;
    Analizador a(r, QString());
    a.empezarEnElCodigo();
    QByteArray bytes = codigo;
    QBuffer origen(&bytes);
    origen.open(QIODevice::ReadOnly);
    FuenteDispositivo fuente(origen);
    leerLineas(fuente, a);
    return r;
}

LecturaFormulario LeerFormulario(QIODevice& origen) {
    LecturaFormulario r;
    auto* archivo = qobject_cast<QFile*>(&origen);
    Analizador a(r, archivo ? archivo->fileName() : QString());
    if (!origen.isReadable()) {
        a.errorDeLectura(QStringLiteral("no está abierto para leer"));
        return r;
    }
    FuenteDispositivo fuente(origen);
    leerLineas(fuente, a);
    return r;
}

} // namespace quertix
