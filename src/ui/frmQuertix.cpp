#include "ui/frmQuertix.h"

#include "model/Arranque.h"
#include "platform/CajaTextoRica.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quertix {

frmQuertix::frmQuertix(Servicios servicios, QWidget* padre) : QMainWindow(padre), m_servicios(std::move(servicios)) {
    if (!m_servicios.dialogos)
        m_servicios.dialogos = std::make_shared<DialogosQt>(this);
    if (!m_servicios.sonido)
        m_servicios.sonido = std::make_shared<ReproductorQt>();
    if (!m_servicios.almacen)
        m_servicios.almacen = std::make_shared<AlmacenQSettings>();
    if (m_servicios.carpetaPrograma.isEmpty())
        m_servicios.carpetaPrograma = QCoreApplication::applicationDirPath();
    if (m_servicios.nombreAplicacion.isEmpty())
        m_servicios.nombreAplicacion = NombreAplicacion();
    construir();
    arrancar();
}

frmQuertix::~frmQuertix() = default;

void frmQuertix::construir() {
    setObjectName(QStringLiteral("frmQuertix"));
    setWindowTitle(QStringLiteral("Quertix"));
    auto* central = new QWidget(this);
    auto* capa = new QVBoxLayout(central);
    m_txtResultado = new CajaTextoRica(central);
    m_txtResultado->setObjectName(QStringLiteral("txtResultado"));
    capa->addWidget(m_txtResultado);
    m_txtFont = new QLineEdit(central);
    m_txtFont->setObjectName(QStringLiteral("txtFont"));
    m_txtFont->hide();
    setCentralWidget(central);
    resize(792, 516);
}

void frmQuertix::arrancar() {
    GanchosArranque g;
    g.fuenteArial = [this] {
        QFont f = m_txtResultado->font();
        f.setFamily(QStringLiteral("Arial"));
        m_txtResultado->setFont(f);
    };
    EjecutarArranque(m_estado, m_servicios.carpetaPrograma, g);
}

} // namespace quertix
