#include "app/OfertaControles.h"

#include <QSet>

namespace quertix {

namespace {

// The form's procedures and arrays, looked up once per entry: a form with thousands of
// controls is offered in one pass over each list, not one pass per control.
struct Indice {
    QSet<QString> procedimientos; // lower case
    QSet<QString> arreglos;       // lower case

    explicit Indice(const LecturaFormulario& lectura) {
        procedimientos.reserve(lectura.procedimientos.size());
        for (const ProcedimientoFormulario& p : lectura.procedimientos)
            procedimientos.insert(p.nombre.toLower());
        for (const ControlFormulario& c : lectura.controles)
            if (c.indice)
                arreglos.insert(c.nombre.toLower());
    }
    QStringList eventos(const QString& nombre) const {
        QStringList r;
        const QString base = nombre.toLower() + QLatin1Char('_');
        for (const char* evento : kEventosConocidos)
            if (procedimientos.contains(base + QLatin1String(evento).toString().toLower()))
                r << QLatin1String(evento);
        return r;
    }
    QString descripcion(const ControlFormulario& control) const {
        QString d = control.clase;
        if (arreglos.contains(control.nombre.toLower()))
            d += QStringLiteral(", arreglo de controles");
        QStringList ya = eventos(control.nombre);
        if (!ya.isEmpty()) {
            const QString ultimo = ya.takeLast();
            d += QStringLiteral(", ya tiene ") +
                 (ya.isEmpty() ? ultimo : ya.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo);
        }
        return d;
    }
};

QList<ControlOfrecido> Ofrecer(const LecturaFormulario& lectura, const QList<ControlFormulario>& controles) {
    const Indice indice(lectura);
    QList<ControlOfrecido> r;
    r.reserve(controles.size());
    for (const ControlFormulario& c : controles)
        r.append({c.nombre, indice.descripcion(c)});
    return r;
}

} // namespace

QStringList EventosDeclarados(const LecturaFormulario& lectura, const QString& nombre) {
    return Indice(lectura).eventos(nombre);
}

QString DescripcionDeControl(const LecturaFormulario& lectura, const ControlFormulario& control) {
    return Indice(lectura).descripcion(control);
}

QList<ControlOfrecido> TextBoxesOfrecidos(const LecturaFormulario& lectura) {
    return Ofrecer(lectura, lectura.textBoxes());
}

QList<ControlOfrecido> DestinosOfrecidos(const LecturaFormulario& lectura) {
    return Ofrecer(lectura, lectura.destinosDeFoco());
}

bool EsSiguienteTextBox(const LecturaFormulario& lectura, const QString& nombre) {
    const ControlFormulario* c = lectura.control(nombre);
    return c && c->esTextBox() && !lectura.declara(nombre + QLatin1String("_KeyPress"));
}

} // namespace quertix
