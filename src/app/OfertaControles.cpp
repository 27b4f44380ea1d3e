#include "app/OfertaControles.h"

#include <optional>

namespace quertix {

namespace {

QStringList Eventos(const LecturaFormulario& lectura, const QString& nombre) {
    QStringList r;
    for (const char* evento : kEventosConocidos)
        if (lectura.declara(nombre + QLatin1Char('_') + QLatin1String(evento)))
            r << QLatin1String(evento);
    return r;
}

QString Descripcion(const LecturaFormulario& lectura, const ControlFormulario& control) {
    QString d = control.clase;
    if (lectura.esArreglo(control.nombre))
        d += QStringLiteral(", arreglo de controles");
    QStringList ya = Eventos(lectura, control.nombre);
    if (!ya.isEmpty()) {
        const QString ultimo = ya.takeLast();
        d += QStringLiteral(", ya tiene ") +
             (ya.isEmpty() ? ultimo : ya.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo);
    }
    return d;
}

// Every entry looked up in the reading's index of names, made once: a form with thousands of
// controls is offered in one pass over its list. A reading that has no index yet (put together
// by hand) is indexed here, on a copy that shares its lists.
QList<ControlOfrecido> Ofrecer(const LecturaFormulario& lectura, const QList<ControlFormulario>& controles) {
    std::optional<LecturaFormulario> indexada;
    if (!lectura.indexada()) {
        indexada = lectura;
        indexada->indexar();
    }
    const LecturaFormulario& l = indexada ? *indexada : lectura;
    QList<ControlOfrecido> r;
    r.reserve(controles.size());
    for (const ControlFormulario& c : controles)
        r.append({c.nombre, Descripcion(l, c)});
    return r;
}

} // namespace

QStringList EventosDeclarados(const LecturaFormulario& lectura, const QString& nombre) {
    return Eventos(lectura, nombre);
}

QString DescripcionDeControl(const LecturaFormulario& lectura, const ControlFormulario& control) {
    return Descripcion(lectura, control);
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
