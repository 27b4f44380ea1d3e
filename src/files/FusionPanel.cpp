#include "files/FusionPanel.h"

#include "files/FusionFormulario.h"
#include "files/GuardoDatos.h"
#include "forms/LectorFormulario.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace quertix {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTituloAtencion = QStringLiteral("Atención");

// A reason as a sentence of its own: capital first, full stop last.
QString Frase(const QString& motivo) {
    if (motivo.isEmpty())
        return motivo;
    QString f = motivo.left(1).toUpper() + motivo.mid(1);
    if (!f.endsWith(QLatin1Char('.')))
        f += QLatin1Char('.');
    return f;
}

} // namespace

Mensaje MensajeNoSeGuardo(const QString& ruta, const QString& motivo) {
    return {kNoSeGuardo + kCrLf + ruta + kCrLf + motivo, Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar,
            kTituloAtencion};
}

Mensaje MensajeCancelado(const QString& ruta, const QString& texto) {
    return {texto + kCrLf + ruta, Icono::Informacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion};
}

Mensaje MensajeProcedimientosRepetidos(const QString& formulario, const QStringList& procedimientos) {
    const bool uno = procedimientos.size() == 1;
    return {
        QStringLiteral("El formulario ") + formulario +
            (uno ? QStringLiteral(" ya tiene el procedimiento:") : QStringLiteral(" ya tiene los procedimientos:")) +
            kCrLf + procedimientos.join(kCrLf) + kCrLf +
            QStringLiteral("Visual Basic lo rechazaría con «Ambiguous name detected». No se modificó el formulario."),
        Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion};
}

Mensaje MensajeFormularioIlegible(const QString& ruta, const QString& motivo) {
    return {QStringLiteral("No se pudo leer el formulario; no se le adicionó el código.") + kCrLf + ruta + kCrLf +
                motivo,
            Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion};
}

QString LineaYaEstaban(const QStringList& procedimientos) {
    return QStringLiteral("Ya estaban en el formulario, con el mismo texto, y no se repitieron: ") +
           procedimientos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

Mensaje MensajeTodoYaEstaba(const QString& formulario, const QStringList& procedimientos) {
    return {QStringLiteral("El formulario ") + formulario +
                QStringLiteral(" ya tiene, con el mismo texto, todo el código resultante: ") +
                procedimientos.join(QStringLiteral(", ")) + QLatin1Char('.') + kCrLf +
                QStringLiteral("No se modificó el formulario."),
            Icono::Informacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion};
}

namespace {

// What the pane adds to a form: its procedures sorted into those the form lacks, those it
// holds with the same text (left out) and those it holds with another text (a clash, which
// stops the merge), and the text to append without the ones left out.
struct Anexo {
    QString texto;
    QStringList yaEstaban;
    QStringList repetidos; // as the form writes them
    bool nada = false;     // every procedure was already there: nothing to write
};

// The prints a pane's procedures have as a form may hold them: in the form's encoding or the
// other one, with CR LF or with LF. A part merged before forms were looked at for this is CR LF
// and Windows-1252 whatever the form, and is still known.
QList<QSet<quint64>> HuellasDelPanel(const QString& codigo, qsizetype cuantos) {
    QList<QSet<quint64>> huellas(cuantos);
    for (const bool utf8 : {false, true}) {
        for (const bool soloLf : {false, true}) {
            const auto bytes = BytesDelAnexo(codigo, {soloLf, utf8});
            if (!bytes)
                continue;
            const LecturaFormulario l = LeerCodigo(*bytes);
            // The same code in other bytes: the same procedures in the same order.
            for (qsizetype i = 0; i < cuantos && i < l.procedimientos.size(); ++i)
                if (l.procedimientos.at(i).tieneTexto())
                    huellas[i].insert(l.procedimientos.at(i).huella);
        }
    }
    return huellas;
}

// Where each line of a text starts, and where the text ends, as an extra line's start.
QList<qsizetype> IniciosDeLinea(const QString& texto) {
    QList<qsizetype> inicios{0};
    for (qsizetype i = texto.indexOf(QLatin1Char('\n')); i >= 0; i = texto.indexOf(QLatin1Char('\n'), i + 1))
        inicios.append(i + 1);
    inicios.append(texto.size() + 1);
    return inicios;
}

Anexo AnexoDelPanel(const QString& codigo, const LecturaFormulario& formulario) {
    Anexo a;
    const LecturaFormulario panel = LeerCodigo(codigo);
    const auto& procs = panel.procedimientos;
    const QList<QSet<quint64>> huellas = HuellasDelPanel(codigo, procs.size());
    // The form's procedures by name, as Visual Basic compares names: a big pane against a big
    // form costs what reading both does.
    QHash<QString, QList<const ProcedimientoFormulario*>> suyos;
    for (const ProcedimientoFormulario& q : formulario.procedimientos)
        suyos[q.nombre.toCaseFolded()].append(&q);
    QList<bool> omitir(procs.size(), false);
    for (qsizetype i = 0; i < procs.size(); ++i) {
        const QList<const ProcedimientoFormulario*> mismos = suyos.value(procs.at(i).nombre.toCaseFolded());
        const ProcedimientoFormulario* suyo = mismos.isEmpty() ? nullptr : mismos.constFirst();
        bool igual = false;
        for (const ProcedimientoFormulario* q : mismos)
            igual = igual || (procs.at(i).tieneTexto() && q->tieneTexto() && huellas.at(i).contains(q->huella));
        if (igual) {
            omitir[i] = true;
            a.yaEstaban.append(procs.at(i).nombre);
        } else if (suyo) {
            a.repetidos.append(suyo->nombre);
        }
    }
    if (a.yaEstaban.isEmpty()) {
        a.texto = codigo; // byte for byte what every merge wrote before
        return a;
    }
    if (a.yaEstaban.size() == procs.size()) {
        a.nada = true;
        return a;
    }
    // Each procedure takes the lines after the End of the one before it (the comment above it),
    // the last one the rest of the text too; the ones left out go with those lines.
    const QList<qsizetype> inicios = IniciosDeLinea(codigo);
    QStringList partes;
    int desde = 1;
    for (qsizetype i = 0; i < procs.size(); ++i) {
        const bool ultimo = i + 1 == procs.size();
        const int hasta = ultimo ? int(inicios.size()) - 1
                                 : (procs.at(i).tieneTexto() ? procs.at(i).lineaFin : procs.at(i + 1).linea - 1);
        if (!omitir.at(i)) {
            qsizetype fin = inicios.at(hasta) - 1; // the break after the last line, or the text's end
            if (fin > inicios.at(desde - 1) && codigo.at(fin - 1) == QLatin1Char('\r') && !ultimo)
                --fin;
            partes.append(codigo.mid(inicios.at(desde - 1), qMax<qsizetype>(0, fin - inicios.at(desde - 1))));
        }
        desde = hasta + 1;
    }
    a.texto = partes.join(kCrLf);
    return a;
}

} // namespace

FusionDelPanel FusionarPanel(const QString& ruta, const QString& codigo, const AvanceArchivo& avance) {
    FusionDelPanel f;
    if (!QFileInfo(ruta).isFile()) {
        f.desenlace = DesenlacePanel::ArchivoIncorrecto;
        return f;
    }
    // One pass over the form: read and copied together, and only then is it decided what goes
    // at its end. Code appended to a file that is no form Visual Basic loads would not make it
    // one, and a success would hide what is wrong with it: the file is left as it is, with the
    // reason. A procedure the form declares already with another text would make Visual Basic
    // refuse the whole form: then nothing is written. One it holds with the same text is
    // already there, as after an earlier merge of the same pane.
    Anexo anexo;
    FormaDelAnexo forma;
    const DecidirFusion decidir = [&](const LecturaFormulario& lectura) {
        if (!lectura.ok)
            return DecisionFusion{};
        anexo = AnexoDelPanel(codigo, lectura);
        if (!anexo.repetidos.isEmpty() || anexo.nada)
            return DecisionFusion{};
        forma = FormaDelFormulario(lectura);
        return DecisionFusion{true, anexo.texto, forma};
    };
    const auto r = FusionarFormularioLeyendo(ruta, decidir, f.lectura, avance);
    f.yaEstaban = anexo.yaEstaban;
    f.repetidos = anexo.repetidos;
    if (r.desenlace == DesenlaceFusion::Cancelada) {
        f.desenlace = DesenlacePanel::Cancelado;
        return f;
    }
    if (r.desenlace == DesenlaceFusion::Detenida) {
        if (!f.lectura.ok) {
            f.desenlace = DesenlacePanel::Ilegible;
            f.motivo = f.lectura.error;
        } else {
            f.desenlace = anexo.repetidos.isEmpty() ? DesenlacePanel::TodoYaEstaba : DesenlacePanel::Repetidos;
        }
        return f;
    }

    f.motivo = r.motivo;
    switch (r.desenlace) {
    case DesenlaceFusion::Extendido: {
        f.desenlace = DesenlacePanel::Extendido;
        // The form now holds the new procedures too, text and all, so it need not be read again.
        LecturaFormulario& lectura = f.lectura;
        if (const auto bytes = BytesDelAnexo(anexo.texto, forma)) {
            const LecturaFormulario agregado = LeerCodigo(*bytes);
            const int antes = lectura.lineas + (lectura.terminaConSalto ? 2 : 1);
            for (ProcedimientoFormulario p : agregado.procedimientos) {
                p.linea += antes;
                if (p.tieneTexto())
                    p.lineaFin += antes;
                lectura.procedimientos.append(p);
            }
            lectura.lineas = antes + agregado.lineas;
            lectura.terminaConSalto = agregado.terminaConSalto;
        }
        return f;
    }
    case DesenlaceFusion::ArchivoIncorrecto:
        f.desenlace = DesenlacePanel::ArchivoIncorrecto;
        return f;
    case DesenlaceFusion::ErrorCopia:
        f.desenlace = DesenlacePanel::ErrorCopia;
        return f;
    case DesenlaceFusion::TextoNoRepresentable:
        f.desenlace = DesenlacePanel::TextoNoRepresentable;
        return f;
    case DesenlaceFusion::Detenida:
    case DesenlaceFusion::Cancelada:
        return f;
    }
    return f;
}

Mensaje MensajeDeFusion(const QString& ruta, const FusionDelPanel& f) {
    switch (f.desenlace) {
    case DesenlacePanel::Extendido: {
        QString texto = kFormularioExtendido + NombreArchivo(ruta);
        if (!f.yaEstaban.isEmpty())
            texto += kCrLf + LineaYaEstaban(f.yaEstaban);
        return {texto, Icono::Informacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion};
    }
    case DesenlacePanel::TodoYaEstaba:
        return MensajeTodoYaEstaba(NombreArchivo(ruta), f.yaEstaban);
    case DesenlacePanel::Repetidos:
        return MensajeProcedimientosRepetidos(NombreArchivo(ruta), f.repetidos);
    case DesenlacePanel::Ilegible:
        return MensajeFormularioIlegible(ruta, f.motivo);
    case DesenlacePanel::ArchivoIncorrecto:
        break;
    case DesenlacePanel::ErrorCopia:
        return {f.motivo.isEmpty() ? kErrorCopia : kErrorCopia + kCrLf + Frase(f.motivo), Icono::Critico,
                Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion};
    case DesenlacePanel::TextoNoRepresentable:
        return MensajeNoSeGuardo(ruta, f.motivo);
    case DesenlacePanel::Cancelado:
        return MensajeCancelado(ruta, kFusionCancelada);
    }
    return {kArchivoIncorrecto, Icono::Exclamacion, Botones::Aceptar, Respuesta::Aceptar, kTituloAtencion};
}

} // namespace quertix
