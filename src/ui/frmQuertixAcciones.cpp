#include "ui/frmQuertix.h"

#include "app/ComandosApariencia.h"
#include "app/ComandosArchivo.h"
#include "ui/AccionesVentana.h"
#include "ui/Controles.h"
#include "ui/Iconos.h"
#include "ui/frmGenerarFormulario.h"

#include <QEvent>
#include <QLayout>
#include <QMenuBar>
#include <QToolBar>

// The window's commands: the toolbar built from its table, the menus, and the dispatch.
namespace quertix {

using namespace controles;

namespace {

// The toolbar with its buttons side by side, no room between them: at the window's width the
// style's own spacing (a pixel or more between every item) pushed the last button, Formulario,
// behind the toolbar's "more" arrow. The style gives its spacing back on every change of style,
// so it is taken away again each time.
class BarraJunta : public QToolBar {
public:
    explicit BarraJunta(QWidget* padre) : QToolBar(padre) { juntar(); }

protected:
    void changeEvent(QEvent* evento) override {
        QToolBar::changeEvent(evento);
        if (evento->type() == QEvent::StyleChange)
            juntar();
    }

private:
    void juntar() { layout()->setSpacing(0); }
};

} // namespace

void frmQuertix::construirBarra() {
    TBTextBox = new BarraJunta(this);
    TBTextBox->setObjectName(QStringLiteral("TBTextBox"));
    TBTextBox->setWindowTitle(QStringLiteral("Herramientas"));
    TBTextBox->setMovable(false);
    TBTextBox->setFloatable(false);
    TBTextBox->setIconSize(QSize(32, 32));
    TBTextBox->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TBTextBox->setFont(FuenteControl());
    TBTextBox->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::BottomToolBarArea, TBTextBox);

    int indice = 0;
    for (const EntradaBarra& e : TablaBarra()) {
        ++indice;
        QAction* a = nullptr;
        if (!e.comando) {
            a = TBTextBox->addSeparator();
        } else {
            a = TBTextBox->addAction(IconoDeBarra(*e.comando), e.caption);
            if (!e.propio.isEmpty())
                a->setShortcut(e.propio);
            const QString atajo = e.tecla().toString(QKeySequence::NativeText);
            a->setToolTip(e.tooltip + QStringLiteral(" (") + atajo + QLatin1Char(')'));
            // A screen reader hears what the button does, as the tooltip says it, then its key.
            if (QWidget* boton = TBTextBox->widgetForAction(a))
                boton->setAccessibleDescription(e.tooltip + QStringLiteral(". Atajo de teclado: ") + atajo);
            connect(a, &QAction::triggered, this, [this, a] { despachar(a); });
            m_acciones[static_cast<size_t>(*e.comando)] = a;
        }
        a->setObjectName(QStringLiteral("TBTextBox_%1").arg(indice));
        m_botones.push_back(a);
    }
}

QAction* frmQuertix::accion(Comando comando) const {
    return m_acciones[static_cast<size_t>(comando)];
}

void frmQuertix::construirMenus() {
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    archivo->setObjectName(QStringLiteral("archivo"));
    abrirFormulario = archivo->addAction(QStringLiteral("A&brir formulario..."));
    abrirFormulario->setObjectName(QStringLiteral("abrirFormulario"));
    abrirFormulario->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    generarFormulario = archivo->addAction(QStringLiteral("Generar para el &formulario..."));
    generarFormulario->setObjectName(QStringLiteral("generarFormulario"));
    generarFormulario->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    generarFormulario->setEnabled(false);
    archivo->addSeparator();
    guardar = archivo->addAction(QStringLiteral("&Guardar"));
    guardar->setObjectName(QStringLiteral("guardar"));
    guardar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    guardar->setEnabled(false);
    limpiar = archivo->addAction(QStringLiteral("&Limpiar"));
    limpiar->setObjectName(QStringLiteral("limpiar"));
    limpiar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    limpiar->setEnabled(false);
    archivo->addSeparator()->setObjectName(QStringLiteral("separa"));
    salir = archivo->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("salir"));
    // Ctrl+S as the menu has always shown it, and Ctrl+Q, where desktop programs quit.
    salir->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    QMenu* acerca = menuBar()->addMenu(QStringLiteral("A&cerca..."));
    acerca->setObjectName(QStringLiteral("acerca"));
    acercaQuertix = acerca->addAction(QStringLiteral("Acerca de Quertix"));
    acercaQuertix->setObjectName(QStringLiteral("acercaQuertix"));
    acercaQuertix->setShortcut(QKeySequence(Qt::Key_F1));

    // The two items hand their toolbar buttons to the dispatcher as a call, so they run even
    // while the button itself is disabled.
    connect(abrirFormulario, &QAction::triggered, this, [this] { despachar(accion(Comando::AbrirFrm)); });
    connect(generarFormulario, &QAction::triggered, this, [this] { despachar(accion(Comando::GenerarFormulario)); });
    // Only a form open gives it rows.
    accion(Comando::GenerarFormulario)->setEnabled(false);
    connect(guardar, &QAction::triggered, this, [this] { despachar(accion(Comando::GuardarTxt)); });
    connect(limpiar, &QAction::triggered, this, [this] { despachar(accion(Comando::Limpiar)); });
    connect(salir, &QAction::triggered, this, &QWidget::close);
    connect(acercaQuertix, &QAction::triggered, this, &frmQuertix::acercaQuertix_Click);
}

void frmQuertix::despachar(QAction* b) {
    if (!b)
        return;
    // By the button's caption: one whose caption names no command runs nothing.
    if (const auto comando = ComandoDeCaption(b->text()))
        ejecutar(*comando);
    // A save changes what is unsaved without changing the pane.
    programarRecuperacion();
}

void frmQuertix::ejecutar(Comando comando) {
    switch (comando) {
    case Comando::Fuente:
        ComandoFuente(*m_contexto);
        return;
    case Comando::ColorFuente:
        ComandoColorFuente(*m_contexto);
        return;
    case Comando::ColorFondo:
        ComandoColorFondo(*m_contexto);
        return;
    case Comando::ConfDefault:
        ComandoConfDefault(*m_contexto);
        return;
    case Comando::Generar:
        cmdGenerar_Click();
        return;
    case Comando::Limpiar:
        ComandoLimpiar(*m_contexto);
        return;
    case Comando::GuardarTxt:
        ComandoGuardarTxt(*m_contexto);
        return;
    case Comando::GuardarFrm:
        ComandoGuardarFrm(*m_contexto);
        return;
    case Comando::Salir:
        close();
        return;
    case Comando::AbrirFrm:
        ComandoAbrirFormulario(*m_contexto);
        return;
    case Comando::GenerarFormulario:
        generarParaElFormulario();
        return;
    }
}

void frmQuertix::generarParaElFormulario() {
    if (!m_contexto->formulario)
        return;
    frmGenerarFormulario dialogo(*m_contexto, this);
    // The pane already shows what was generated; the window's own views follow it.
    connect(&dialogo, &frmGenerarFormulario::generado, this, [this] {
        sincronizarPanel();
        programarRecuperacion();
    });
    dialogo.exec();
}

} // namespace quertix
