/*
 * Reports, for each TextBox of the forms that the operands lead to, whether the form declares its
 * KeyPress, Change and Validate handlers, as text or as JSON. OrdenRevisar first expands every
 * operand through Buscar, which gathers form paths in one Revision, and only then reads the forms
 * one by one. Problems met in either phase go into that same Revision, so the exit status can only
 * be settled at the end.
 */
#include "terminal/Opciones.h"
#include "terminal/Terminal.h"

#include "platform/ArchivosSistema.h"
#include "platform/Consola.h"

#include "core/CodigoPagina.h"
#include "forms/LectorFormulario.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace quertix {

using terminal::Opcion;

namespace {

const QList<Opcion> kOpcionesRevisar = {
    {QStringLiteral("json"), QLatin1Char('j'), false},
    {QStringLiteral("help"), QLatin1Char('h'), false},
};

QString AyudaRevisar() {
    return QStringLiteral("Uso: quertix revisar [--json] RUTA...\n"
                          "\n"
                          "Dice, para cada TextBox de los formularios (.frm), controles de usuario (.ctl),\n"
                          "proyectos (.vbp: sus líneas Form= y UserControl=) y carpetas (con sus\n"
                          "subcarpetas) dados, cuáles de sus manejadores KeyPress, Change y Validate tiene.\n"
                          "Una línea por TextBox: el archivo, el nombre (un arreglo de controles lleva «()»)\n"
                          "y los manejadores.\n"
                          "\n"
                          "  -j, --json    la misma información en JSON\n"
                          "  -h, --help    muestra esta ayuda y termina\n"
                          "\n"
                          "Estado de salida: 0 si todos los TextBox tienen KeyPress, 1 si a alguno le falta,\n"
                          "2 si un archivo no se puede leer o las opciones son incorrectas.\n");
}

RespuestaTerminal Uso(const QString& motivo) {
    RespuestaTerminal r;
    r.estado = kSalidaUso;
    r.errores = QStringLiteral("quertix revisar: ") + motivo +
                QStringLiteral("\nPruebe «quertix revisar --help» para más información.\n");
    return r;
}

bool EsFormulario(const QString& ruta) {
    return ruta.endsWith(QLatin1String(".frm"), Qt::CaseInsensitive) ||
           ruta.endsWith(QLatin1String(".ctl"), Qt::CaseInsensitive);
}

bool EsProyecto(const QString& ruta) {
    return ruta.endsWith(QLatin1String(".vbp"), Qt::CaseInsensitive);
}

// A path of a project, written on Windows ("Forms\Alta.frm"), as it is on this disk: each
// component as written, or else the one of the folder that differs from it only in case.
QString RutaDelProyecto(const QDir& carpeta, QString escrita) {
    // With "Forms\Alta.frm" and a disk that holds "forms/ALTA.FRM", the result is the project's
    // folder followed by "forms/ALTA.FRM".
    escrita.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Listed, not merely asked for: a system whose names ignore case (Windows) finds the file
    // however it is written, and the line says the name the disk has.
    QDir actual = carpeta;
    // Empty parts are dropped, so a doubled separator does not produce a nameless component.
    const QStringList partes = escrita.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString hallada = carpeta.path();
    for (const QString& parte : partes) {
        QString nombre = parte;
        const QStringList hay = actual.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // An exact match wins, because a disk that tells case apart may hold both "Alta.frm" and
        // "ALTA.FRM". A ".." is not in the listing and matches nothing there, so it stays as
        // written and still climbs one folder.
        if (!hay.contains(parte)) {
            for (const QString& h : hay)
                if (h.compare(parte, Qt::CaseInsensitive) == 0)
                    nombre = h;
        }
        // A component that is not on the disk keeps its written name, and the listings below it
        // come back empty, so the rest of the path stays as written too. The path is returned all
        // the same and the failure is left to whoever reads the form.
        hallada = actual.filePath(nombre);
        actual = QDir(hallada);
    }
    return hallada;
}

// What the search gathers and the reading loop then consumes. One instance serves all operands,
// which is what makes a form reached by two routes appear once.
struct Revision {
    QStringList formularios; // in the order found, each once
    QSet<QString> vistos;    // their paths' keys (archivos::claveDeRuta)
    QString errores;
    // Set by fallo and not cleared again: one failure is enough to decide the exit status.
    bool ilegible = false;

    void agregar(const QString& ruta) {
        // Compared by key and not by text; the first spelling of the path to arrive is the one
        // that is printed.
        const QString clave = archivos::claveDeRuta(ruta);
        if (vistos.contains(clave))
            return;
        vistos.insert(clave);
        formularios.append(ruta);
    }
    // Records the problem without stopping anything: callers go on with the next file, so one run
    // reports every failure.
    void fallo(const QString& ruta, const QString& motivo) {
        errores += QStringLiteral("quertix revisar: ") + ruta + QStringLiteral(": ") + motivo + QLatin1Char('\n');
        ilegible = true;
    }
};

void LeerProyecto(const QString& ruta, Revision& rev) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        rev.fallo(ruta, f.errorString());
        return;
    }
    // The paths in a project are relative to the project's own folder, not to the directory the
    // program was started from.
    const QDir carpeta = QFileInfo(ruta).dir();
    // Splitting at the line feed leaves the carriage return of Windows line ends in place; the
    // trim in the loop removes it.
    const QStringList lineas = cp1252::decodificar(f.readAll()).split(QLatin1Char('\n'));
    for (QString linea : lineas) {
        linea = linea.trimmed();
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // The whole key is compared, so a key that merely contains "Form" is not taken for one.
        const QString clave = linea.left(igual).trimmed();
        if (clave.compare(QLatin1String("Form"), Qt::CaseInsensitive) != 0 &&
            clave.compare(QLatin1String("UserControl"), Qt::CaseInsensitive) != 0)
            continue;
        QString valor = linea.mid(igual + 1).trimmed();
        // Form="Alta.frm" yields Alta.frm. The size test keeps a lone quote from counting as both
        // the opening and the closing one.
        if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
            valor = valor.mid(1, valor.size() - 2);
        if (!valor.isEmpty())
            rev.agregar(RutaDelProyecto(carpeta, valor));
    }
}

// Turns one operand into form paths. The folder test comes first, so a folder whose name ends in
// ".vbp" is walked and not read as a project.
void Buscar(const QString& ruta, Revision& rev) {
    const QFileInfo info(ruta);
    if (info.isDir()) {
        QStringList hallados;
        // Only forms and user controls are picked up here; a project found inside the folder is
        // not opened, so forms it names elsewhere are not followed.
        QDirIterator it(ruta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString archivo = it.next();
            if (EsFormulario(archivo))
                hallados.append(archivo);
        }
        // The iterator promises no order; sorting gives the same report on each run. Only the
        // finds of this folder are sorted, and the operands keep the order they were given in.
        std::sort(hallados.begin(), hallados.end());
        for (const QString& h : hallados)
            rev.agregar(h);
        return;
    }
    if (EsProyecto(ruta) && info.isFile()) {
        LeerProyecto(ruta, rev);
        return;
    }
    // Anything else is read as a form: the reader says why it is not one.
    rev.agregar(ruta);
}

// Filled by position in OrdenRevisar, so the order of these fields must match that initializer:
// swapping two of the flags would still compile and report the wrong handler.
struct CajaRevisada {
    QString nombre;
    bool arreglo = false;
    bool keyPress = false;
    bool change = false;
    bool validate = false;
};

QString SiNo(bool si) {
    return si ? QStringLiteral("sí") : QStringLiteral("no");
}

} // namespace

RespuestaTerminal OrdenRevisar(const QStringList& argumentos) {
    const terminal::OpcionesLeidas o = terminal::LeerOpciones(argumentos, kOpcionesRevisar);
    if (!o.error.isEmpty())
        return Uso(o.error);
    RespuestaTerminal r;
    // Looked at before the operands are checked, so that --help alone is answered and not refused
    // for lacking a path.
    if (o.tiene(QStringLiteral("help"))) {
        r.salida = AyudaRevisar().toUtf8();
        return r;
    }
    if (o.operandos.isEmpty())
        return Uso(QStringLiteral("falta la ruta de un formulario, un proyecto o una carpeta"));

    Revision rev;
    for (const QString& ruta : o.operandos)
        Buscar(ruta, rev);

    const bool json = o.tiene(QStringLiteral("json"));
    QString texto;
    QJsonArray archivos;
    int sinKeyPress = 0;
    int cajas = 0;
    for (const QString& ruta : rev.formularios) {
        const LecturaFormulario l = LeerFormulario(ruta);
        // The form is left out of the listing and of the counts, and the remaining ones are still
        // read.
        if (!l.ok) {
            rev.fallo(ruta, l.error);
            continue;
        }
        QJsonArray textBoxes;
        for (const ControlFormulario& c : l.textBoxes()) {
            // Visual Basic ties a handler to its control by name: for txtEdad the procedures
            // looked for are txtEdad_KeyPress, txtEdad_Change and txtEdad_Validate.
            CajaRevisada caja{c.nombre, l.esArreglo(c.nombre), l.declara(c.nombre + QLatin1String("_KeyPress")),
                              l.declara(c.nombre + QLatin1String("_Change")),
                              l.declara(c.nombre + QLatin1String("_Validate"))};
            ++cajas;
            // Only a missing KeyPress counts towards the exit status; Change and Validate are just
            // reported.
            if (!caja.keyPress)
                ++sinKeyPress;
            if (json) {
                textBoxes.append(QJsonObject{{QStringLiteral("nombre"), caja.nombre},
                                             {QStringLiteral("arreglo"), caja.arreglo},
                                             {QStringLiteral("keyPress"), caja.keyPress},
                                             {QStringLiteral("change"), caja.change},
                                             {QStringLiteral("validate"), caja.validate}});
            } else {
                texto += ruta + QStringLiteral(": ") + caja.nombre + (caja.arreglo ? QStringLiteral("()") : QString()) +
                         QStringLiteral(": KeyPress ") + SiNo(caja.keyPress) + QStringLiteral(", Change ") +
                         SiNo(caja.change) + QStringLiteral(", Validate ") + SiNo(caja.validate) + QLatin1Char('\n');
            }
        }
        // A form without TextBoxes still gets an entry with an empty list in JSON, while the text
        // output shows nothing for it.
        if (json)
            archivos.append(QJsonObject{{QStringLiteral("archivo"), ruta}, {QStringLiteral("textBoxes"), textBoxes}});
    }
    if (json) {
        const QJsonObject raiz{{QStringLiteral("archivos"), archivos},
                               {QStringLiteral("textBoxes"), cajas},
                               {QStringLiteral("sinKeyPress"), sinKeyPress},
                               {QStringLiteral("ilegibles"), rev.ilegible}};
        r.salida = QJsonDocument(raiz).toJson(QJsonDocument::Indented);
    } else {
        r.salida = consola::bytes(texto);
    }
    r.errores = rev.errores;
    // An unreadable file outranks a missing handler: with three boxes lacking KeyPress and one
    // form that failed, the status is kSalidaUso, since the count is then incomplete.
    r.estado = rev.ilegible ? kSalidaUso : (sinKeyPress > 0 ? kSalidaRechazo : kSalidaBien);
    return r;
}

} // namespace quertix
