#pragma once

#include <QtGlobal>

namespace quertix {

// One of the program's pictures as the build left it (tools/PixelesIconos.cpp): a square of
// `lado` pixels a side, premultiplied ARGB, row after row.
struct DibujoIncrustado {
    const char* nombre;
    int lado;
    const quint32* pixeles;
};

// Every picture, ended by an entry without a name.
extern const DibujoIncrustado kDibujosIncrustados[];

} // namespace quertix
