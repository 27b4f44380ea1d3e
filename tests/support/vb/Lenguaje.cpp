/*
 * Holds the vocabulary of the interpreted language as four lookups: constants with their values,
 * built-in functions with their argument limits, reserved words, and declared types. Every key is
 * in lower case and matching is exact, so a caller passes the lower-cased form of a name, such as
 * Token::clave. Each table is a function-local static, filled on the first call and shared
 * read-only from then on. No lookup depends on another, so they can be called in any order.
 */
#include "support/vb/Lenguaje.h"

#include <QStringList>

namespace quertix::pruebas::vb {

const QHash<QString, Valor>& Constantes() {
    static const QHash<QString, Valor> c = [] {
        QHash<QString, Valor> h;
        const std::pair<const char*, int> enteros[] = {
            {"vbokonly", 0},     {"vbokcancel", 1},     {"vbyesno", 4},        {"vbcritical", 16},
            {"vbquestion", 32},  {"vbexclamation", 48}, {"vbinformation", 64}, {"vbok", 1},
            {"vbkeyreturn", 13}, {"vbkeyback", 8},      {"vbkeyescape", 27},   {"vbkeytab", 9},
            {"vbleftbutton", 1}, {"vbrightbutton", 2},  {"vbmiddlebutton", 4}, {"vbshiftmask", 1},
            {"vbctrlmask", 2},   {"vbaltmask", 4}};
        // The numeric constants are all Tipo::Largo, even the small ones, so arithmetic that mixes
        // one with an Integer is done in the Long range: vbKeyReturn + 32767 gives 32780 rather
        // than error 6.
        for (const auto& [nombre, v] : enteros)
            h.insert(QLatin1String(nombre), Numero(v, Tipo::Largo));
        h.insert(QStringLiteral("vbcr"), Cadena("\r"));
        h.insert(QStringLiteral("vblf"), Cadena("\n"));
        h.insert(QStringLiteral("vbcrlf"), Cadena("\r\n"));
        h.insert(QStringLiteral("vbtab"), Cadena("\t"));
        h.insert(QStringLiteral("vbnullstring"), Cadena({}));
        h.insert(QStringLiteral("true"), Booleano(true));
        h.insert(QStringLiteral("false"), Booleano(false));
        return h;
    }();
    return c;
}

// Function name -> fewest and most arguments.
const QHash<QString, std::pair<int, int>>& Funciones() {
    static const QHash<QString, std::pair<int, int>> f = {
        {QStringLiteral("chr"), {1, 1}},   {QStringLiteral("chr$"), {1, 1}},   {QStringLiteral("asc"), {1, 1}},
        {QStringLiteral("len"), {1, 1}},   {QStringLiteral("instr"), {2, 3}},  {QStringLiteral("mid"), {2, 3}},
        {QStringLiteral("mid$"), {2, 3}},  {QStringLiteral("left"), {2, 2}},   {QStringLiteral("left$"), {2, 2}},
        {QStringLiteral("right"), {2, 2}}, {QStringLiteral("right$"), {2, 2}}, {QStringLiteral("msgbox"), {1, 3}},
        {QStringLiteral("cstr"), {1, 1}}};
    return f;
}

bool Reservada(const QString& clave) {
    static const QStringList r = {
        "if",     "then",  "else", "elseif", "end",      "sub",        "function", "dim",    "static",  "as",
        "select", "case",  "to",   "step",   "for",      "next",       "do",       "loop",   "while",   "until",
        "exit",   "and",   "or",   "not",    "xor",      "mod",        "is",       "option", "private", "public",
        "call",   "let",   "rem",  "byval",  "byref",    "beep",       "with",     "goto",   "on",      "resume",
        "set",    "const", "new",  "me",     "optional", "paramarray", "eqv",      "imp",    "like",    "wend"};
    return r.contains(clave);
}

std::optional<Declarado> TipoDeclarado(const QString& clave) {
    static const QHash<QString, Declarado> t = {{"integer", Declarado::Integer}, {"long", Declarado::Long},
                                                {"byte", Declarado::Byte},       {"boolean", Declarado::Boolean},
                                                {"string", Declarado::String},   {"single", Declarado::Single},
                                                {"double", Declarado::Double},   {"variant", Declarado::Variant}};
    const auto it = t.constFind(clave);
    // An unknown word gives nullopt instead of a default type, so the caller can tell it from a
    // real one; the iterator is dereferenced only after the end test.
    return it == t.constEnd() ? std::nullopt : std::optional<Declarado>(*it);
}

} // namespace quertix::pruebas::vb
