#include "generator/GenerarCodigo.h"

namespace quertix {
namespace {

class Lineas {
public:
    void agregar(int sangria, const QString& texto) {
        if (!m_texto.isEmpty())
            m_texto += QLatin1String("\r\n");
        m_texto += QString(sangria * 4, QLatin1Char(' '));
        m_texto += texto;
    }
    QString texto() const { return m_texto; }

private:
    QString m_texto;
};

QString Comillas(const QString& texto) { return QLatin1Char('"') + texto + QLatin1Char('"'); }

QString Mensaje(const QString& texto) {
    return QLatin1String("MsgBox ") + Comillas(texto) + QLatin1String(", vbExclamation,") +
           Comillas(QString::fromUtf16(u"Atenci\u00F3n"));
}

} // namespace

QString GenerarCodigo(const PedidoGeneracion& p) {
    const QString& n = p.sNombre;
    // The box itself where the body names it, and what its events take before their own
    // parameters: Visual Basic refuses an array's handler without the Index.
    const QString caja = p.bArreglo ? n + QLatin1String("(Index)") : n;
    const QString indice = p.bArreglo ? QStringLiteral("Index As Integer, ") : QString();
    const QString& t = p.sControlEnter;
    const bool conEnter = !t.isEmpty();
    const int base = conEnter ? 1 : 0; // the Enter branch pushes the body one unit right

    Lineas l;
    l.agregar(0, QLatin1String("'///////////////////////////////////Quertix: ") + n +
                     QLatin1String("//////////////////////////////"));
    l.agregar(0, QLatin1String("Private Sub ") + n + QLatin1String("_KeyPress(") + indice +
                     QLatin1String("KeyAscii As Integer)"));
    if (p.bNoCopiarPegar)
        l.agregar(1, caja + QLatin1String(".Locked = False"));
    if (conEnter) {
        l.agregar(1, QStringLiteral("If KeyAscii = 13 then"));
        l.agregar(2, t + QLatin1String(".SetFocus"));
        l.agregar(1, QStringLiteral("Else"));
    }
    if (!p.bSoloLectura) {
        l.agregar(base + 1, QLatin1String("If InStr(") + p.sAceptados +
                                QLatin1String(", Chr(KeyAscii)) = 0 And KeyAscii > 8 Then"));
        if (p.bMensaje)
            l.agregar(base + 2, Mensaje(QString::fromUtf16(u"El caracter digitado no es v\u00E1lido.")));
        l.agregar(base + 2, QStringLiteral("KeyAscii = 0"));
        l.agregar(base + 1, QStringLiteral("End If"));
    } else {
        if (p.bMensaje)
            l.agregar(base + 1, Mensaje(QStringLiteral("El TextBox no acepta el ingreso de datos")));
        l.agregar(base + 1, QStringLiteral("KeyAscii = 0"));
    }
    if (conEnter)
        l.agregar(1, QStringLiteral("End If"));
    l.agregar(0, QStringLiteral("End Sub"));
    if (p.bNoCopiarPegar) {
        l.agregar(0, QLatin1String("Private Sub ") + n + QLatin1String("_MouseDown(") + indice +
                         QLatin1String("Button As Integer, Shift As Integer, X As Single, Y As Single)"));
        l.agregar(1, QStringLiteral("If Button = 2 then"));
        l.agregar(2, caja + QLatin1String(".Locked = True"));
        l.agregar(1, QStringLiteral("End If"));
        l.agregar(0, QStringLiteral("End Sub"));
    }
    return l.texto();
}

} // namespace quertix
