#include "ui/CajaTextoRica.h"

#include "ui/PaletaSistema.h"

#include <QApplication>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace quertix {
namespace {
// Where a character keeps its colour value, so that a system colour stays a system colour.
constexpr int kPropiedadColor = QTextFormat::UserProperty + 1;

bool EsSalto(char16_t c) {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The document keeps paragraph and line separators; the program speaks CR LF. One pass counts
// the breaks, one copies the stretches between them: a pane of many megabytes costs about one
// copy of its text (QString::replace took most of a second on a 20 MB pane).
QString ConCrLf(const QString& texto) {
    const auto* c = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    const qsizetype saltos = std::count_if(c, c + n, EsSalto);
    if (saltos == 0)
        return texto;
    QString r(n + saltos, Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(r.data());
    const char16_t* desde = c;
    for (const char16_t* p = c; p != c + n; ++p) {
        if (!EsSalto(*p))
            continue;
        d = std::copy(desde, p, d);
        *d++ = u'\r';
        *d++ = u'\n';
        desde = p + 1;
    }
    std::copy(desde, c + n, d);
    return r;
}

// Whether the document gives back exactly this text, once it is inserted on its own: it
// makes a block break of a lone CR, a lone LF, CR LF and some special characters, and the
// pane reads every break back as CR LF.
bool SeLeeIgual(QStringView texto) {
    const char16_t* c = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        switch (c[i]) {
        case u'\r':
            if (i + 1 == n || c[i + 1] != u'\n')
                return false;
            ++i;
            break;
        case u'\n':
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the document's own marks for the start and the end of a frame
        case 0xFDD1:
            return false;
        default:
            break;
        }
    }
    return true;
}
} // namespace

CajaTextoRica::CajaTextoRica(QWidget* padre) : QTextEdit(padre), m_fondo(colores::kFondoVentana) {
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChange, this, &CajaTextoRica::alCambiarContenido);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_cambio) {
            m_cambio = false;
            emit cambio();
        }
    });
    fijarColorFondo(m_fondo);
}

QString CajaTextoRica::texto() const {
    return m_copiaValida ? m_copia : ConCrLf(document()->toRawText());
}

void CajaTextoRica::olvidarCopia() {
    m_copiaValida = false;
    m_copia = QString();
}

qsizetype CajaTextoRica::longitud() const {
    // characterCount counts the final separator, which is not part of the text; every other
    // separator stands for two characters.
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + (doc->blockCount() - 1);
}

void CajaTextoRica::fijarTexto(const QString& nuevo) {
    if (texto() == nuevo)
        return;
    olvidarCopia();
    m_programando = true;
    setPlainText(nuevo);
    m_programando = false;
    m_textoDelPrograma = true;
    m_colorUniforme.reset();
    if (SeLeeIgual(nuevo)) {
        m_copia = nuevo;
        m_copiaValida = true;
    }
}

void CajaTextoRica::anexar(const QString& agregado, ColorVB color) {
    if (agregado.isEmpty())
        return;
    const bool seguiraUniforme = m_colorUniforme == color || document()->isEmpty();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat formato;
    formato.setForeground(enPantallaTexto(color));
    formato.setProperty(kPropiedadColor, color.valor());
    const bool copiaSigue = m_copiaValida && SeLeeIgual(agregado);
    m_programando = true;
    cursor.insertText(agregado, formato);
    m_programando = false;
    if (copiaSigue)
        m_copia += agregado;
    else
        olvidarCopia();
    if (seguiraUniforme)
        m_colorUniforme = color;
    else
        m_colorUniforme.reset();
    QTextCursor inicio(document());
    setTextCursor(inicio);
}

void CajaTextoRica::colorear(ColorVB color) {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat formato;
    formato.setForeground(enPantallaTexto(color));
    formato.setProperty(kPropiedadColor, color.valor());
    m_coloreando = true;
    cursor.mergeCharFormat(formato);
    m_coloreando = false;
    // Text typed later at the caret takes the same colour.
    QTextCursor inicio(document());
    inicio.setCharFormat(formato);
    setCurrentCharFormat(formato);
    setTextCursor(inicio);
    m_colorUniforme = color;
}

std::optional<ColorVB> CajaTextoRica::colorEn(int posicion) const {
    const QTextBlock bloque = document()->findBlock(posicion);
    if (!bloque.isValid())
        return std::nullopt;
    for (auto it = bloque.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.contains(posicion)) {
            const QVariant v = f.charFormat().property(kPropiedadColor);
            if (!v.isValid())
                return std::nullopt;
            return ColorVB(v.toInt());
        }
    }
    return std::nullopt;
}

void CajaTextoRica::fijarColorFondo(ColorVB color) {
    m_fondo = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, enPantalla(color));
    m_fijandoFondo = true;
    setPalette(p);
    m_fijandoFondo = false;
    repintarTexto();
}

void CajaTextoRica::repintarTexto() {
    struct Tramo {
        int desde;
        int hasta;
        QColor color;
    };
    // Gathered first and changed after: a change of format joins and splits the fragments
    // being walked. Neighbours of one colour become one stretch, so a pane in one colour,
    // however long, takes a single change.
    QList<Tramo> tramos;
    bool alguno = false;
    for (QTextBlock bloque = document()->begin(); bloque.isValid(); bloque = bloque.next()) {
        for (auto it = bloque.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QVariant valor = f.charFormat().property(kPropiedadColor);
            if (!valor.isValid())
                continue;
            const QColor color = enPantallaTexto(ColorVB(valor.toInt()));
            alguno = alguno || f.charFormat().foreground().color() != color;
            const int desde = f.position();
            const int hasta = desde + f.length();
            // The block break between two fragments of one colour goes with them.
            if (!tramos.isEmpty() && tramos.last().color == color && tramos.last().hasta + 1 >= desde)
                tramos.last().hasta = hasta;
            else
                tramos.append({desde, hasta, color});
        }
    }
    if (alguno) {
        m_coloreando = true;
        for (const Tramo& t : std::as_const(tramos)) {
            QTextCursor cursor(document());
            cursor.setPosition(t.desde);
            cursor.setPosition(t.hasta, QTextCursor::KeepAnchor);
            QTextCharFormat formato;
            formato.setForeground(t.color);
            cursor.mergeCharFormat(formato);
        }
        m_coloreando = false;
    }
    // What is typed next at the caret; with a selection the caret's format would recolour it.
    QTextCharFormat siguiente = currentCharFormat();
    const QVariant valor = siguiente.property(kPropiedadColor);
    if (valor.isValid() && !textCursor().hasSelection()) {
        const QColor color = enPantallaTexto(ColorVB(valor.toInt()));
        if (siguiente.foreground().color() != color) {
            siguiente.setForeground(color);
            setCurrentCharFormat(siguiente);
        }
    }
}

bool CajaTextoRica::vacioSinEspacios() const {
    const QTextDocument* doc = document();
    const int ultimo = doc->characterCount() - 1; // the final separator is not text
    for (int i = 0; i < ultimo; ++i)
        if (doc->characterAt(i) != QLatin1Char(' '))
            return false;
    return true;
}

void CajaTextoRica::changeEvent(QEvent* evento) {
    QTextEdit::changeEvent(evento);
    // A system colour follows the desktop when its palette changes, and so does the text of
    // the program's own looks. A pane inside a window hears of it as a change of its own
    // palette, which its own background also causes.
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::ApplicationPaletteChange || tipo == QEvent::PaletteChange) && !m_fijandoFondo)
        fijarColorFondo(m_fondo);
}

void CajaTextoRica::alCambiarContenido(int, int quitados, int agregados) {
    if (m_coloreando || (quitados == 0 && agregados == 0))
        return;
    if (!m_programando) {
        m_textoDelPrograma = false;
        m_colorUniforme.reset();
        olvidarCopia();
    }
    m_cambio = true;
}

// System colours come from the desktop's palette, not from the pane's own, whose
// background entry is the colour the user chose: text in "window background" on a dark
// background must stay the light colour it names.
QColor CajaTextoRica::enPantalla(ColorVB color) const {
    return ColorEnPantalla(color, QApplication::palette(this));
}

QColor CajaTextoRica::enPantallaTexto(ColorVB color) const {
    return ColorTextoEnPantalla(color, m_fondo, QApplication::palette(this));
}

} // namespace quertix
