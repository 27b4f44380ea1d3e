#include "ui/frmQuertix.h"

#include "app/ComandosArchivo.h"
#include "core/BancoPrueba.h"
#include "core/ConjuntoAceptado.h"
#include "ui/CajaManual.h"
#include "ui/CajaPrueba.h"
#include "ui/Controles.h"
#include "ui/ModeloControles.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

// What the window shows of the state below it: the open form in the status line and the name
// lists, the option panel on its controls, the test bench's verdict.
namespace quertix {

using namespace controles;

void frmQuertix::mostrarFormulario() {
    const auto& f = m_contexto->formulario;
    const QString texto = EstadoDelFormulario(*m_contexto);
    lblFormulario->setText(texto);
    lblFormulario->setAccessibleName(texto);
    accion(Comando::GenerarFormulario)->setEnabled(f.has_value());
    generarFormulario->setEnabled(f.has_value());
    const std::pair<QComboBox*, QList<ControlOfrecido>> listas[] = {
        {cmbNombre, f ? TextBoxesOfrecidos(f->lectura) : QList<ControlOfrecido>()},
        {cmbEnter, f ? DestinosOfrecidos(f->lectura) : QList<ControlOfrecido>()}};
    for (const auto& [lista, ofrecidos] : listas)
        llenarLista(lista, ofrecidos);
}

void frmQuertix::llenarLista(QComboBox* lista, const QList<ControlOfrecido>& ofrecidos) {
    if (ofrecidos.isEmpty() && !qobject_cast<QTreeView*>(lista->view()))
        return;
    VistasDeLista(lista);
    auto* modelo = static_cast<ModeloControles*>(lista->model());
    QLineEdit* campo = lista->lineEdit();
    // Refilling the list moves its current entry, and the list would then write that entry's
    // name into the field: what the user typed stays.
    const QString escrito = campo->text();
    {
        const QSignalBlocker bloqueo(lista);
        modelo->fijar(ofrecidos);
        lista->setCurrentIndex(-1);
    }
    if (campo->text() != escrito)
        campo->setText(escrito);
    // Wide enough for the longest name and the longest description, in the lists' own font.
    // Measured on the longest texts only: asking the view would lay out every row of a form of
    // many thousand controls, and the widest text is among the longest.
    const auto mayores = [&](bool descripcion) {
        QList<QString> textos;
        textos.reserve(ofrecidos.size());
        for (const ControlOfrecido& o : ofrecidos)
            textos.append(descripcion ? o.descripcion : o.nombre);
        constexpr qsizetype kMedidos = 24;
        if (textos.size() > kMedidos) {
            std::nth_element(textos.begin(), textos.begin() + kMedidos, textos.end(),
                             [](const QString& a, const QString& b) { return a.size() > b.size(); });
            textos.resize(kMedidos);
        }
        return textos;
    };
    const QList<QString> columnas[2] = {mayores(false), mayores(true)};
    for (QAbstractItemView* v : {lista->view(), lista->completer()->popup()}) {
        auto* vista = static_cast<QTreeView*>(v);
        // The rows laid out now, not when the list is first shown: a screen reader finds the
        // entries in the window's tree from the moment the form is open.
        vista->doItemsLayout();
        const QFontMetrics medida(vista->font());
        // What the item's frame and the text's margins add to the text itself.
        const int margen = 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1) + 8;
        int ancho = 2 * vista->frameWidth() + vista->verticalScrollBar()->sizeHint().width();
        for (int columna = 0; columna < 2; ++columna) {
            int mayor = 0;
            for (const QString& t : columnas[columna])
                mayor = qMax(mayor, medida.horizontalAdvance(t));
            const int conMargen = mayor + margen;
            // The last column stretches to whatever the view has.
            if (columna == 0)
                vista->header()->resizeSection(0, conMargen);
            ancho += conMargen;
        }
        vista->setMinimumWidth(ofrecidos.isEmpty() ? 0 : ancho);
    }
}

void frmQuertix::sincronizarPanel() {
    // An exclusive group would refuse to clear its selected option; the panel may, at times.
    m_grupoModo->setExclusive(false);
    m_grupoCaso->setExclusive(false);
    for (const Enlace& e : m_enlaces) {
        const ControlBinario& c = m_panel.*(e.control);
        const QSignalBlocker bloqueo(e.boton);
        e.boton->setChecked(c.valor);
        e.boton->setEnabled(c.habilitado);
    }
    m_grupoModo->setExclusive(true);
    m_grupoCaso->setExclusive(true);
    // One Tab stop per group, on its selected option (or its first when none is); the arrow
    // keys move within the group.
    for (QButtonGroup* g : {m_grupoModo, m_grupoCaso}) {
        const QList<QAbstractButton*> opciones = g->buttons();
        QAbstractButton* parada = g->checkedButton() ? g->checkedButton() : opciones.value(0);
        for (QAbstractButton* o : opciones)
            o->setFocusPolicy(o == parada ? Qt::StrongFocus : Qt::ClickFocus);
    }
    {
        const QSignalBlocker bloqueo(cmbTipos);
        QStringList actuales;
        for (int i = 0; i < cmbTipos->count(); ++i)
            actuales << cmbTipos->itemText(i);
        if (actuales != m_panel.cmbTipos.elementos) {
            cmbTipos->clear();
            cmbTipos->addItems(m_panel.cmbTipos.elementos);
        }
        cmbTipos->setCurrentIndex(m_panel.cmbTipos.elegido);
        cmbTipos->setEnabled(m_panel.cmbTipos.habilitado);
    }
    Label4->setEnabled(m_panel.label4Habilitado);
    {
        const QSignalBlocker bloqueo(txtManual);
        txtManual->fijarTexto(m_panel.txtManual.texto);
    }
    txtManual->setEnabled(m_panel.txtManual.habilitado);
    actualizarBanco();
}

void frmQuertix::actualizarBanco() {
    if (!txtProbar)
        return;
    const ConjuntoAceptado conjunto = ConjuntoAceptado::DelEstado(m_estado, m_panel.modoManual());
    // The number checks as the handler would run them here: with this system's separator.
    ReglasNumero reglas;
    reglas.decimales = m_estado.iDecimales;
    reglas.separador = QLocale().decimalPoint().at(0);
    const bool conNumero = NumeroBienFormadoAplica(m_estado.bNumeroBienFormado, conjunto);
    const ResultadoPrueba r =
        conNumero ? ProbarTeclas(conjunto, txtProbar->teclas(), reglas) : ProbarTeclas(conjunto, txtProbar->teclas());
    txtProbar->mostrar(r.aceptado);
    QStringList visibles;
    for (QChar c : r.rechazados)
        visibles << CaracterVisible(c);
    txtRechazados->setText(visibles.join(QLatin1Char(' ')));

    const RutasPrueba rutas =
        ProbarRutas(conjunto, txtProbar->teclas(), m_estado.bFiltrarPegado, conNumero ? &reglas : nullptr);
    txtConCtrlV->setText(rutas.ctrlV);
    txtSinTeclado->setText(rutas.sinTecla);
    // The advice goes in the tooltip: the column has room for two lines.
    const QString aviso = AvisoRutas(rutas);
    const QString consejo = ConsejoRutas(rutas, m_estado.bFiltrarPegado);
    lblRutas->setText(aviso);
    lblRutas->setToolTip(consejo);
    lblRutas->setAccessibleName(aviso);
    lblRutas->setAccessibleDescription(consejo);
}

} // namespace quertix
