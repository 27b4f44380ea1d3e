#include "core/CamposNombre.h"

#include <QSet>

#include <algorithm>

namespace quertix {

QString AlfabetoIdentificador() {
    return QString::fromUtf16(u"abcdefghijklmn\u00F1opqrstuvwxyzABCDEFGHIJKLMN\u00D1OPQRSTUVWXYZ_1234567890");
}

bool EnAlfabeto(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == 0x00F1 ||
           u == 0x00D1;
}

QString TextoRechazo(RechazoNombre rechazo) {
    switch (rechazo) {
    case RechazoNombre::Ninguno:
        break;
    case RechazoNombre::LetraInicial:
        return QStringLiteral("El nombre debe empezar con una letra.");
    case RechazoNombre::Alfabeto:
        return QString::fromUtf16(
            u"El nombre solo admite letras sin tilde, la \u00F1, n\u00FAmeros y el guion bajo (_).");
    case RechazoNombre::PegadoVacio:
        return QString::fromUtf16(u"Lo pegado no tiene ning\u00FAn car\u00E1cter que un nombre admita.");
    case RechazoNombre::Largo:
        return QString::fromUtf16(u"El nombre admite %1 caracteres como m\u00E1ximo.").arg(kLargoMaximoNombre);
    }
    return QString();
}

DecisionTecla FiltrarTeclaNombre(CampoNombre campo, int keyAscii) {
    DecisionTecla d;
    if (keyAscii == 13) {
        d.enfocarGenerar = campo == CampoNombre::Enter;
        return d;
    }
    if (keyAscii < 0) {
        d.rechazo = RechazoNombre::Alfabeto;
        return d;
    }
    if (keyAscii > 8 && !(keyAscii <= 0xFFFF && EnAlfabeto(QChar(static_cast<char16_t>(keyAscii))))) {
        // Ctrl+V, Escape and the other control keys put no character in the field: nothing to explain.
        if (keyAscii >= 0x20 && keyAscii != 0x7F)
            d.rechazo = RechazoNombre::Alfabeto;
        return d;
    }
    d.keyAscii = keyAscii;
    return d;
}

bool EsLetraInicial(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == 0x00F1 || u == 0x00D1;
}

namespace {

// The characters of `texto` in the alphabet, none but letters before the first letter
// when `alComienzo`, at most `cabida` of them; `rechazo` says what was left out, the cut first.
QString Limpio(QStringView texto, bool alComienzo, qsizetype cabida, RechazoNombre& rechazo) {
    QString limpio;
    bool ajeno = false;
    bool inicial = false;
    bool cortado = false;
    for (QChar c : texto) {
        if (!EnAlfabeto(c)) {
            ajeno = true;
            continue;
        }
        if (alComienzo && limpio.isEmpty() && !EsLetraInicial(c)) {
            inicial = true;
            continue;
        }
        if (limpio.size() >= cabida) {
            cortado = true;
            break;
        }
        limpio.append(c);
    }
    rechazo = cortado   ? RechazoNombre::Largo
              : inicial ? RechazoNombre::LetraInicial
              : ajeno   ? RechazoNombre::Alfabeto
                        : RechazoNombre::Ninguno;
    return limpio;
}

} // namespace

QString SaneadoNombre(const QString& texto) {
    RechazoNombre rechazo = RechazoNombre::Ninguno;
    return Limpio(texto, true, kLargoMaximoNombre, rechazo);
}

QString EdicionNombre(const QString& anterior, const QString& nuevo, int& posicion, RechazoNombre* rechazo) {
    RechazoNombre motivo = RechazoNombre::Ninguno;
    const auto decir = [&](const QString& resultado) {
        if (rechazo)
            *rechazo = motivo;
        return resultado;
    };
    if (nuevo == anterior)
        return decir(nuevo);
    // The edit replaced the middle of the old text: what both share at the start and at the
    // end stays, the rest of the new text is what came in.
    const qsizetype corto = qMin(anterior.size(), nuevo.size());
    qsizetype inicio = 0;
    while (inicio < corto && anterior.at(inicio) == nuevo.at(inicio))
        ++inicio;
    qsizetype fin = 0;
    while (fin < corto - inicio && anterior.at(anterior.size() - 1 - fin) == nuevo.at(nuevo.size() - 1 - fin))
        ++fin;
    const QStringView resto = QStringView(nuevo).mid(inicio, nuevo.size() - inicio - fin);
    // The spaces, tabs and line break around a pasted name are no part of it.
    const QStringView recortado = resto.trimmed();
    const qsizetype cabida = qMax<qsizetype>(0, kLargoMaximoNombre - inicio - fin);
    const QString entra = Limpio(recortado, inicio == 0, cabida, motivo);
    if (!resto.isEmpty() && std::none_of(recortado.begin(), recortado.end(), EnAlfabeto))
        motivo = resto.size() > 1 ? RechazoNombre::PegadoVacio : RechazoNombre::Alfabeto;
    QString resultado = nuevo.left(inicio) + entra + nuevo.right(fin);
    if (!resultado.isEmpty() && !EsLetraInicial(resultado.at(0))) {
        // Only an old text that already broke the rule can get here with an insertion; a
        // deletion that uncovers a digit is refused.
        posicion = static_cast<int>(qMin<qsizetype>(inicio, anterior.size()));
        motivo = RechazoNombre::LetraInicial;
        return decir(anterior);
    }
    posicion = static_cast<int>(inicio + entra.size());
    return decir(resultado);
}

bool EsPalabraReservada(const QString& nombre) {
    // The reserved identifiers of the language as Visual Basic 6 knows them: statements,
    // markers, operators, the names and types the compiler treats itself, the literals, Rem,
    // those kept for the attributes of a module and those kept for the future.
    static const QSet<QString> reservadas = [] {
        // One group to a string, words apart by spaces.
        const char* const grupos[] = {
            // statements
            "Call Case Close Const Declare DefBool DefByte DefCur DefDate DefDbl DefInt DefLng DefObj DefSng "
            "DefStr DefVar Dim Do Else ElseIf End EndIf Enum Erase Event Exit For Friend Function Get Global "
            "GoSub GoTo If Implements Input Let Lock Loop LSet Next On Open Option Print Private Public Put "
            "RaiseEvent ReDim Resume Return RSet Seek Select Set Static Stop Sub Type Unlock Wend While With "
            "Write",
            // markers
            "Any As ByRef ByVal Each In New Shared Until WithEvents Optional ParamArray Preserve Spc Tab Then "
            "To",
            // operators
            "AddressOf And Eqv Imp Is Like Mod Not Or TypeOf Xor",
            // names and forms the compiler handles itself
            "Abs CBool CByte CCur CDate CDbl CDec CInt CLng CSng CStr CVar CVErr Date Debug DoEvents Fix Int "
            "Len LenB Me PSet Scale Sgn String Array Circle InputB LBound UBound",
            // types
            "Boolean Byte Currency Double Integer Long Single Variant",
            // literals and comments
            "True False Nothing Empty Null Rem",
            // module attributes
            "Attribute LINEINPUT VB_Base VB_Control VB_Creatable VB_Customizable VB_Description VB_Exposed "
            "VB_Ext_KEY VB_GlobalNameSpace VB_HelpID VB_Invoke_Func VB_Invoke_Property VB_Invoke_PropertyPut "
            "VB_Invoke_PropertyPutRef VB_MemberFlags VB_Name VB_PredeclaredId VB_ProcData VB_TemplateDerived "
            "VB_UserMemId VB_VarDescription VB_VarHelpID VB_VarMemberFlags VB_VarProcData VB_VarUserMemId",
            // kept for the future
            "CDecl Decimal DefDec",
        };
        QSet<QString> s;
        for (const char* grupo : grupos)
            for (const QString& p : QString::fromLatin1(grupo).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                s.insert(p.toLower());
        return s;
    }();
    return reservadas.contains(Minusculas(nombre));
}

bool NombreYaGenerado(const EstadoPrincipal& e, const QString& nombre) {
    if (nombre.isEmpty() || e.cantidadNombres() == 0)
        return false;
    return e.colNombres->contiene(Minusculas(nombre));
}

} // namespace quertix
