#include "ui/CajaTextoRica.h"

#include "ui/PaletaSistema.h"

#include <QApplication>
#include <QEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace quertix {
namespace {

// What the document makes a line break of when text is inserted: CR LF, a lone CR or LF, the
// paragraph separator, and its own marks for the start and the end of a frame. A line
// separator it would keep inside a line; the pane gives it a line of its own too, so that in
// the document every break is a block break and a position maps onto the text by its block.
bool EsSaltoAlInsertar(char16_t c) {
    switch (c) {
    case u'\r':
    case u'\n':
    case QChar::ParagraphSeparator:
    case QChar::LineSeparator:
    case 0xFDD0:
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

// Whether the text is already what the document gives back: every break a CR LF.
bool EnFormaCrLf(QStringView texto) {
    const char16_t* c = texto.utf16();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!EsSaltoAlInsertar(c[i]))
            continue;
        if (c[i] != u'\r' || i + 1 == n || c[i + 1] != u'\n')
            return false;
        ++i;
    }
    return true;
}

// The text as the document gives it back once inserted: each break (CR LF counting as one)
// as CR LF. The text itself, shared, when it is that already: the program's own code is.
QString FormaCrLf(const QString& texto) {
    if (EnFormaCrLf(texto))
        return texto;
    const char16_t* c = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    QString r;
    r.reserve(n + n / 8);
    for (qsizetype i = 0; i < n; ++i) {
        if (!EsSaltoAlInsertar(c[i])) {
            r.append(QChar(c[i]));
            continue;
        }
        if (c[i] == u'\r' && i + 1 < n && c[i + 1] == u'\n')
            ++i;
        r.append(QLatin1String("\r\n"));
    }
    return r;
}

// The document's own text (a block break is a paragraph separator) with CR LF breaks. One
// pass counts the breaks, one copies the stretches between them.
QString DesdeDocumento(QStringView texto) {
    const char16_t* c = texto.utf16();
    const qsizetype n = texto.size();
    const qsizetype saltos = std::count(c, c + n, char16_t(QChar::ParagraphSeparator));
    if (saltos == 0)
        return texto.toString();
    QString r(n + saltos, Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(r.data());
    const char16_t* desde = c;
    for (const char16_t* p = c; p != c + n; ++p) {
        if (*p != QChar::ParagraphSeparator)
            continue;
        d = std::copy(desde, p, d);
        *d++ = u'\r';
        *d++ = u'\n';
        desde = p + 1;
    }
    std::copy(desde, c + n, d);
    return r;
}

// Whether the document holds a character that would break the one-break-per-block rule.
bool TieneSaltoDentroDeLinea(QStringView texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) {
        return c == QChar::LineSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
    });
}

// Position in the document of index i of a CR LF text: each CR LF is one position.
int PosicionDeIndice(const QString& texto, qsizetype i) {
    const QChar* c = texto.constData();
    return static_cast<int>(i - std::count(c, c + i, QLatin1Char('\n')));
}
} // namespace

CajaTextoRica::CajaTextoRica(QWidget* padre) : QPlainTextEdit(padre), m_fondo(colores::kFondoVentana) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(document(), &QTextDocument::contentsChange, this, &CajaTextoRica::alCambiarContenido);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_cambio) {
            m_cambio = false;
            emit cambio();
        }
    });
    mostrarColores();
}

QString CajaTextoRica::texto() const {
    if (m_releer)
        releerDocumento();
    return m_texto;
}

void CajaTextoRica::releerDocumento() const {
    const QString crudo = document()->toRawText();
    m_texto = DesdeDocumento(crudo);
    // Such a character leaves positions and text out of step: every later edit reads the
    // document again, until it is gone.
    m_releer = TieneSaltoDentroDeLinea(crudo);
}

qsizetype CajaTextoRica::longitud() const {
    return texto().size();
}

void CajaTextoRica::reemplazarEnDocumento(int desde, int hasta, const QString& agregado) {
    QTextCursor cursor(document());
    cursor.setPosition(desde);
    cursor.setPosition(hasta, QTextCursor::KeepAnchor);
    m_programando = true;
    if (agregado.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(agregado);
    m_programando = false;
}

void CajaTextoRica::fijarTexto(const QString& nuevo) {
    const QString forma = FormaCrLf(nuevo);
    const QString actual = texto();
    if (actual == forma) {
        m_textoDelPrograma = true;
        return;
    }
    // Only the stretch between what both texts begin and end with is written. In CR LF
    // form a CR is always followed by its LF, so neither end splits a line break.
    const qsizetype menor = std::min(actual.size(), forma.size());
    const QChar* a = actual.constData();
    const QChar* b = forma.constData();
    const qsizetype inicio = std::mismatch(a, a + menor, b).first - a;
    qsizetype fin = 0;
    while (fin < menor - inicio && a[actual.size() - 1 - fin] == b[forma.size() - 1 - fin])
        ++fin;
    // The text first: whoever hears of the change reads the new one.
    m_texto = forma;
    m_releer = false;
    m_textoDelPrograma = true;
    // As a text set anew: nothing of the edits before it is left to undo, and nothing of
    // this one is kept for it (keeping it costs more than the edit itself).
    document()->setUndoRedoEnabled(false);
    reemplazarEnDocumento(PosicionDeIndice(actual, inicio), PosicionDeIndice(actual, actual.size() - fin),
                          forma.mid(inicio, forma.size() - fin - inicio));
    document()->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(document()));
}

void CajaTextoRica::anexar(const QString& agregado, ColorVB color) {
    if (agregado.isEmpty())
        return;
    if (m_color != color) {
        m_color = color;
        mostrarColores();
    }
    const QString forma = FormaCrLf(agregado);
    if (!m_releer)
        m_texto += forma;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    m_programando = true;
    cursor.insertText(forma);
    m_programando = false;
    setTextCursor(QTextCursor(document()));
}

void CajaTextoRica::colorear(ColorVB color) {
    m_color = color;
    mostrarColores();
    setTextCursor(QTextCursor(document()));
}

std::optional<ColorVB> CajaTextoRica::colorEn(int posicion) const {
    if (posicion < 0 || posicion >= document()->characterCount() - 1)
        return std::nullopt;
    return m_color;
}

void CajaTextoRica::fijarColorFondo(ColorVB color) {
    m_fondo = color;
    mostrarColores();
}

void CajaTextoRica::mostrarColores() {
    // System colours come from the desktop's palette, not from the pane's own, whose
    // background entry is the colour the user chose: text in "window background" on a dark
    // background must stay the light colour it names. Before the program gives the text a
    // colour, it is the desktop's own text colour.
    const QPalette escritorio = QApplication::palette(this);
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorEnPantalla(m_fondo, escritorio));
    p.setColor(QPalette::Text,
               m_color ? ColorTextoEnPantalla(*m_color, m_fondo, escritorio) : escritorio.color(QPalette::Text));
    m_fijandoFondo = true;
    setPalette(p);
    m_fijandoFondo = false;
}

bool CajaTextoRica::vacioSinEspacios() const {
    const QString t = texto();
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

void CajaTextoRica::changeEvent(QEvent* evento) {
    QPlainTextEdit::changeEvent(evento);
    // A system colour follows the desktop when its palette changes, and so does the text of
    // the program's own looks. A pane inside a window hears of it as a change of its own
    // palette, which its own colours also cause.
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::ApplicationPaletteChange || tipo == QEvent::PaletteChange) && !m_fijandoFondo)
        mostrarColores();
}

void CajaTextoRica::insertFromMimeData(const QMimeData* origen) {
    if (!origen || !origen->hasText()) {
        QPlainTextEdit::insertFromMimeData(origen);
        return;
    }
    QString t = origen->text();
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    insertPlainText(t);
}

void CajaTextoRica::alCambiarContenido(int posicion, int quitados, int agregados) {
    const int antes = m_posiciones;
    const int ahora = document()->characterCount() - 1; // the final separator is not text
    m_posiciones = ahora;
    if (quitados == 0 && agregados == 0)
        return;
    m_cambio = true;
    if (m_programando)
        return; // the program's edit keeps the text itself
    m_textoDelPrograma = false;
    if (m_releer)
        return;
    // The document may count its final separator in what an edit took and gave; what the
    // edit really did is bounded by the lengths before and after it.
    quitados = std::clamp(quitados, 0, std::max(0, antes - posicion));
    agregados = quitados + (ahora - antes);
    if (posicion < 0 || agregados < 0 || posicion + agregados > ahora) {
        m_releer = true;
        return;
    }
    // Before the edit nothing changed, so the breaks before it are the blocks before it.
    const qsizetype indice = posicion + document()->findBlock(posicion).blockNumber();
    qsizetype hasta = indice;
    for (int i = 0; i < quitados && hasta < m_texto.size(); ++i)
        hasta += (m_texto.at(hasta) == QLatin1Char('\r') && hasta + 1 < m_texto.size()) ? 2 : 1;
    if (indice > m_texto.size() || hasta > m_texto.size()) {
        m_releer = true;
        return;
    }
    QString nuevo;
    if (agregados > 0) {
        QTextCursor cursor(document());
        cursor.setPosition(posicion);
        cursor.setPosition(posicion + agregados, QTextCursor::KeepAnchor);
        nuevo = cursor.selectedText();
        if (TieneSaltoDentroDeLinea(nuevo)) {
            m_releer = true;
            return;
        }
    }
    m_texto.replace(indice, hasta - indice, DesdeDocumento(nuevo));
}

} // namespace quertix
