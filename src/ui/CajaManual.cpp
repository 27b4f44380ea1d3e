#include "ui/CajaManual.h"

#include "core/CodigoPagina.h"
#include "ui/Teclas.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

namespace quertix {
namespace {
QString ConCrLf(QString t) {
    return t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// The document's text as typed: a no-break space stays one, paragraph breaks become LF.
QString Crudo(const QTextDocument* doc) {
    QString t = doc->toRawText();
    for (QChar& c : t)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return t;
}
int LargoVB(const QString& sinCr) {
    return static_cast<int>(sinCr.size() + sinCr.count(QLatin1Char('\n')));
}
} // namespace

CajaManual::CajaManual(QWidget* padre) : QPlainTextEdit(padre) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, &CajaManual::alCambiarTexto);
}

QString CajaManual::texto() const {
    return ConCrLf(Crudo(document()));
}

void CajaManual::fijarTexto(const QString& t) {
    QString sinCr = t;
    sinCr.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (sinCr == Crudo(document()))
        return;
    setPlainText(sinCr);
    // The text set here is the last one reported, even when the caller blocked the signal
    // that reports it: else the next edit that brings back the text the box had before
    // would look like no change and never reach the panel.
    m_ultimoValido = Crudo(document());
}

int CajaManual::espacioLibre() const {
    const QTextCursor c = textCursor();
    return kMaximo - LargoVB(Crudo(document())) + LargoVB(c.selectedText().replace(QChar::ParagraphSeparator, '\n'));
}

QString CajaManual::admisible(const QString& t, int libre) const {
    QString limpio;
    int largo = 0;
    for (QChar ch : t) {
        if (ch == QLatin1Char('\r'))
            continue; // CR LF arrives as one line break
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            ch = QLatin1Char('\n');
        if (!cp1252::representable(ch))
            continue;
        const int coste = ch == QLatin1Char('\n') ? 2 : 1;
        if (largo + coste > libre)
            break;
        largo += coste;
        limpio.append(ch);
    }
    return limpio;
}

void CajaManual::keyPressEvent(QKeyEvent* e) {
    const int keyAscii = KeyAsciiDe(e);
    if (keyAscii == 13) {
        e->accept();
        emit enterPresionado();
        return;
    }
    if (keyAscii == kSinCodigo) {
        e->accept();
        return;
    }
    if (keyAscii > 8 && !e->text().isEmpty() && !(e->modifiers() & Qt::ControlModifier) && espacioLibre() < 1) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void CajaManual::insertFromMimeData(const QMimeData* origen) {
    if (!origen || !origen->hasText())
        return;
    const QString t = admisible(origen->text(), espacioLibre());
    if (!t.isEmpty())
        insertPlainText(t);
}

void CajaManual::inputMethodEvent(QInputMethodEvent* e) {
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent filtrado(e->preeditString(), e->attributes());
    filtrado.setCommitString(admisible(e->commitString(), espacioLibre()), e->replacementStart(),
                             e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtrado);
}

void CajaManual::alCambiarTexto() {
    if (m_restaurando)
        return;
    const QString actual = Crudo(document());
    // Any route the checks above did not see (undo, a drop from elsewhere) still ends here.
    if (LargoVB(actual) > kMaximo || admisible(actual, kMaximo) != actual) {
        m_restaurando = true;
        setPlainText(m_ultimoValido);
        moveCursor(QTextCursor::End);
        m_restaurando = false;
        return;
    }
    if (actual == m_ultimoValido)
        return;
    m_ultimoValido = actual;
    emit cambio(ConCrLf(actual));
}

} // namespace quertix
