#pragma once

#include "core/CamposNombre.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The options of a subcommand as a terminal program takes them: "--largo", "--largo VALOR",
// "--largo=VALOR", "-c" and "-c VALOR"; "--" ends them, and what is not an option is an operand.
namespace quertix::terminal {

struct Opcion {
    QString largo; // without the dashes: "nombre"
    QChar corto;   // 'n', or null
    bool conValor; // takes a value
};

struct OpcionesLeidas {
    QHash<QString, QString> valores; // by long name; a flag holds an empty value
    QStringList orden;               // the long names in the order given
    QStringList operandos;
    QString error; // what was wrong, in a sentence; empty when all was read

    bool tiene(const QString& largo) const { return valores.contains(largo); }
    QString valor(const QString& largo) const { return valores.value(largo); }
};

OpcionesLeidas LeerOpciones(const QStringList& argumentos, const QList<Opcion>& conocidas);

// The text as its words compare: lower case, without accents, spaces and underscores as
// hyphens ("Literal con Símbolos" and "literal-con-simbolos" are one).
QString Plano(const QString& texto);

// A message of the window's, for a terminal: its CR LF breaks as the terminal's.
QString ParaTerminal(const QString& texto);

// What the name field would refuse of a name typed in full, with the field's own reasons.
RechazoNombre RechazoDelNombre(const QString& nombre);

} // namespace quertix::terminal
