/*
 * Turns a form already read into the rows offered for generation, one for each TextBox name.
 * FilasDelFormulario() walks the tab order and fills each row through the other functions, which
 * only read the form and can be called alone. Names are matched without regard to case, as Visual
 * Basic does.
 */
#include "forms/FilasFormulario.h"

#include <QSet>

namespace quertix {

// The underscore in the prefix keeps "txtEdad2_Change" out of the list for txtEdad. Cutting at
// nombre.size() leaves it in the result: "txtEdad_KeyPress" gives "_KeyPress".
QStringList DeclaradosPara(const LecturaFormulario& f, const QString& nombre) {
    QStringList lista;
    const QString prefijo = nombre + QLatin1Char('_');
    for (const ProcedimientoFormulario& p : f.procedimientos)
        if (p.nombre.size() > prefijo.size() && p.nombre.startsWith(prefijo, Qt::CaseInsensitive))
            lista.append(p.nombre.mid(nombre.size()));
    return lista;
}

QString DescripcionDataFormat(const ControlFormulario& c) {
    QStringList partes;
    // Tests whether a Type was given and not its value, so "Type 0" is shown too.
    if (c.tipoFormato)
        partes << QStringLiteral("Type %1").arg(*c.tipoFormato);
    if (!c.formato.isEmpty())
        partes << QStringLiteral("Format \u00AB%1\u00BB").arg(c.formato);
    return partes.join(QStringLiteral(", "));
}

TipoAdivinado AdivinarDelControl(const ControlFormulario& c) {
    return AdivinarTipo({c.nombre, !c.passwordChar.isEmpty(), c.tipoFormato, c.formato});
}

// `posicion` counts within `orden`, whose items are indexes into f.controles. The search does not
// wrap round to the first control.
QString DestinoEnterPropuesto(const LecturaFormulario& f, const QList<qsizetype>& orden, qsizetype posicion) {
    const QString& nombre = f.controles.at(orden.at(posicion)).nombre;
    // A target in an array would need its Index, which a name alone cannot give.
    for (qsizetype j = posicion + 1; j < orden.size(); ++j) {
        const ControlFormulario& siguiente = f.controles.at(orden.at(j));
        if (siguiente.nombre.compare(nombre, Qt::CaseInsensitive) == 0 || siguiente.indice ||
            !f.alcanzablePorTab(orden.at(j)))
            continue;
        return siguiente.nombre;
    }
    return QString();
}

// KeyPress is tested first, so a Locked control that also has one gives KeyPress as its reason.
SinMarcar TrabaDelControl(const LecturaFormulario& f, const ControlFormulario& c, QString* motivo) {
    SinMarcar traba = SinMarcar::No;
    QString texto;
    if (f.declara(c.nombre + QLatin1String("_KeyPress"))) {
        traba = SinMarcar::TieneKeyPress;
        texto = QStringLiteral("Ya tiene ") + c.nombre + QStringLiteral("_KeyPress.");
    } else if (c.locked) {
        traba = SinMarcar::Locked;
        texto = QStringLiteral("Es Locked: el usuario no escribe en \u00E9l.");
    }
    // Written even when nothing holds the control back, so a string used before does not keep an
    // old reason.
    if (motivo)
        *motivo = texto;
    return traba;
}

QList<FilaFormulario> FilasDelFormulario(const LecturaFormulario& f, bool filtrarPegado) {
    const QList<qsizetype> orden = f.ordenDeTabulacion();
    QList<FilaFormulario> filas;
    QSet<QString> vistos;
    for (qsizetype posicion = 0; posicion < orden.size(); ++posicion) {
        const ControlFormulario& c = f.controles.at(orden.at(posicion));
        if (!c.esTextBox())
            continue;
        // Members of an array share this key, so the first one in tab order makes the row and
        // gives it its properties.
        const QString clave = c.nombre.toCaseFolded();
        if (vistos.contains(clave))
            continue;
        vistos.insert(clave);

        FilaFormulario fila;
        fila.nombre = c.nombre;
        // Counts over all the form's controls and not just those in `orden`; a single TextBox
        // stays at 0.
        if (f.esArreglo(c.nombre))
            for (const ControlFormulario& otro : f.controles)
                if (otro.nombre.compare(c.nombre, Qt::CaseInsensitive) == 0)
                    ++fila.miembros;
        fila.contenedor = c.contenedor;
        fila.declarados = DeclaradosPara(f, c.nombre);
        fila.maxLength = c.maxLength;
        fila.passwordChar = c.passwordChar;
        fila.locked = c.locked;
        fila.dataField = c.dataField;
        fila.dataFormat = DescripcionDataFormat(c);
        fila.adivinado = AdivinarDelControl(c);
        fila.eleccion.tipo = fila.adivinado.tipo;
        fila.eleccion.filtrarPegado = filtrarPegado;
        fila.controlEnter = DestinoEnterPropuesto(f, orden, posicion);

        fila.sinMarcar = TrabaDelControl(f, c, &fila.motivoSinMarcar);
        // The missing guess is looked at only when nothing else holds the row back, or it would
        // replace the reason found above.
        if (fila.sinMarcar == SinMarcar::No && !fila.adivinado.tipo.conocido()) {
            fila.sinMarcar = SinMarcar::SinTipo;
            fila.motivoSinMarcar = QStringLiteral("No se pudo adivinar el tipo: elija uno.");
        }
        fila.generar = fila.sinMarcar == SinMarcar::No;
        filas.append(fila);
    }
    return filas;
}

} // namespace quertix
