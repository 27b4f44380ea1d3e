#pragma once

// What the reader looks for in the code part: the statement that declares a procedure, the End
// that closes it, and the " _" that carries a statement on to the next line.

#include "forms/BytesFormulario.h"

#include <QString>

namespace quertix::lectura {

// Where the " _" that continues the line on the next one starts, or null when it does not
// continue.
inline const char* marcaDeContinuacion(const char* p, const char* f) {
    while (f > p && esEspacio(f[-1]))
        --f;
    if (f == p || f[-1] != '_')
        return nullptr;
    --f;
    if (f != p && !esEspacio(f[-1]))
        return nullptr;
    return f;
}

// Only a declaration can start with these letters among the statements that matter here:
// Private, Public, Friend, Static, Sub, Function, Property. Every other line is let go at once.
inline bool puedeDeclarar(const char* p, const char* f) {
    p = saltarEspacios(p, f);
    return p < f && (kBytes.clase[static_cast<unsigned char>(*p)] & kDeclara);
}
// Whether the statement at p, which starts with an E, may close a procedure: "End " and a word
// that starts like Sub, Function or Property. End If, Else, Exit and the like are let go after
// four bytes.
inline bool puedeCerrar(const char* p, const char* f) {
    if (f - p < 5 || (p[1] | 0x20) != 'n' || (p[2] | 0x20) != 'd' || !esEspacio(p[3]))
        return false;
    p = saltarEspacios(p + 4, f);
    return p < f && (kBytes.clase[static_cast<unsigned char>(*p)] & kDeclara);
}

extern const QString kSub;
extern const QString kFunction;
extern const QString kPropertyGet;
extern const QString kPropertyLet;
extern const QString kPropertySet;

// The procedure a statement declares: its kind and where its name lies in [p, f), or no kind.
struct Declaracion {
    const QString* tipo = nullptr;
    const char* nombre = nullptr;
    const char* finNombre = nullptr;
};

inline Declaracion declaracionEn(const char* p, const char* f) {
    Declaracion d;
    if (!puedeDeclarar(p, f))
        return d;
    const QString* tipo = nullptr;
    for (;;) {
        p = saltarEspacios(p, f);
        const char* fin = finDeNombre(p, f);
        if (fin == p)
            return d;
        if (es(p, fin, "private") || es(p, fin, "public") || es(p, fin, "friend") || es(p, fin, "static")) {
            p = fin;
            continue;
        }
        if (es(p, fin, "sub")) {
            tipo = &kSub;
        } else if (es(p, fin, "function")) {
            tipo = &kFunction;
        } else if (es(p, fin, "property")) {
            p = saltarEspacios(fin, f);
            fin = finDeNombre(p, f);
            if (es(p, fin, "get"))
                tipo = &kPropertyGet;
            else if (es(p, fin, "let"))
                tipo = &kPropertyLet;
            else if (es(p, fin, "set"))
                tipo = &kPropertySet;
            else
                return d;
        } else {
            // Declare, Dim, Const, Event, End, Exit, a call...: no procedure.
            return d;
        }
        p = fin;
        break;
    }
    p = saltarEspacios(p, f);
    const char* fin = finDeNombre(p, f);
    if (fin == p || !empiezaNombre(*p))
        return d;
    d.tipo = tipo;
    d.nombre = p;
    d.finNombre = fin;
    return d;
}

// Whether the statement is the End that closes a procedure of that kind: End Sub, End
// Function, or End Property for a Get, a Let or a Set.
inline bool cierra(const char* p, const char* f, const QString* tipo) {
    p = saltarEspacios(p, f);
    const char* q = tras(p, f, "end");
    if (!q || q == f || !esEspacio(*q))
        return false;
    p = saltarEspacios(q, f);
    if (tipo == &kSub)
        return tras(p, f, "sub") != nullptr;
    if (tipo == &kFunction)
        return tras(p, f, "function") != nullptr;
    return tras(p, f, "property") != nullptr;
}

} // namespace quertix::lectura
