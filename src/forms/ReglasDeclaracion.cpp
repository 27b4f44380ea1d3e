#include "forms/ReglasDeclaracion.h"

namespace quertix::lectura {

// The kinds of procedure, one string each: a declaration points at its kind, so that its End is
// matched to it by address.
const QString kSub = QStringLiteral("Sub");
const QString kFunction = QStringLiteral("Function");
const QString kPropertyGet = QStringLiteral("Property Get");
const QString kPropertyLet = QStringLiteral("Property Let");
const QString kPropertySet = QStringLiteral("Property Set");

} // namespace quertix::lectura
