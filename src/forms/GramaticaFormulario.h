#pragma once

// The grammar of a form file: the VERSION line, the Object lines, the description's Begin ... End
// blocks with their properties, the Attribute lines, and the code part with its procedures. Fed one
// line at a time by the line splitter (FuenteBytes), it fills the LecturaFormulario it is given.
// Its members are defined in three files: GramaticaFormulario.cpp (the parts of the file, its end
// and its faults), DescripcionFormulario.cpp and CodigoFormulario.cpp.
//
// These headers are the reader's own pieces; the rest of the program includes
// forms/LectorFormulario.h.

#include "forms/BytesFormulario.h"
#include "forms/CodificacionLinea.h"
#include "forms/HuellaProcedimiento.h"
#include "forms/ReglasDeclaracion.h"
#include "forms/ResultadoFormulario.h"

#include <QString>
#include <QtGlobal>

#include <climits>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quertix::lectura {

// Deeper than any real form nests, and low enough that a file of nothing but Begin lines
// cannot make the stack grow with its size.
constexpr int kProfundidadMaxima = 1000;
// A continued declaration is kept only as far as its name can reach (Visual Basic names are
// at most 255 characters); a statement continued without end costs no more than this.
constexpr std::size_t kCabezaMaxima = 4096;

// The two endings of the messages for a file that is no form, after "La línea N ..." and after
// "El archivo ...".
extern const QString kNoEsFormulario;
extern const QString kNoEsFormularioTras;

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
            if (q < f && soloPropiedad(*q, m_mascaraPropiedad))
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
        qsizetype formatoDe = -1; // a DataFormat block: the control it is of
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
    // The properties of a control's block (and of its DataFormat block) the reader keeps.
    void notarPropiedad(Linea& l, const char* p, const Bloque& b);
    // The table bit for the lines of the block now open.
    void fijarMascara();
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
    unsigned char m_mascaraPropiedad = kSoloPropiedad;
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

} // namespace quertix::lectura
