#include "ui/frmAbout.h"

#include "app/Contexto.h"
#include "core/ColorVB.h"
#include "platform/Dialogos.h"
#include "platform/Lanzador.h"
#include "ui/Iconos.h"
#include "ui/PaletaSistema.h"

#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace quertix {
namespace {

// Where the two look-ups find the system-information program.
const char* const kClaveInfo = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char* const kValorInfo = "PATH";
const char* const kClaveUbicacion = "SOFTWARE\\Microsoft\\Shared Tools Location";
const char* const kValorUbicacion = "MSINFO";
const char* const kProgramaInfo = "MSINFO32.EXE";

constexpr ColorVB kNegro = ColorVB::rgb(0, 0, 0);
constexpr ColorVB kTextoBoton = ColorVB::sistema(18); // what a label shows its text in unless told
constexpr ColorVB kAzulClaro = ColorVB(0x00FFC0C0);
constexpr ColorVB kGris = ColorVB(0x00808080);
constexpr ColorVB kBlanco = ColorVB(0x00FFFFFF);

// The window is laid out in twips: 1440 to the inch, so 15 to a pixel at 96 dpi. The same
// layout scales with the screen's logical resolution.
class Twips {
public:
    Twips(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}
    int x(int twips) const { return qRound(twips * m_dpiX / 1440.0); }
    int y(int twips) const { return qRound(twips * m_dpiY / 1440.0); }
    QRect rect(int left, int top, int ancho, int alto) const { return {x(left), y(top), x(ancho), y(alto)}; }

private:
    int m_dpiX;
    int m_dpiY;
};

QFont Arial(qreal puntos) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(true);
    return f;
}

// A band, a line or a label with a background of its own; without one it is transparent.
void Colorear(QWidget* w, std::optional<ColorVB> fondo, std::optional<ColorVB> texto) {
    QPalette p = w->palette();
    if (fondo) {
        p.setColor(QPalette::Window, ColorEnPantalla(*fondo, p));
        w->setAutoFillBackground(true);
    }
    if (texto)
        p.setColor(QPalette::WindowText, ColorEnPantalla(*texto, p));
    w->setPalette(p);
}

QFrame* Banda(QWidget* padre, const char* nombre, const QRect& lugar, ColorVB fondo) {
    auto* banda = new QFrame(padre);
    banda->setObjectName(QLatin1String(nombre));
    banda->setFrameShape(QFrame::NoFrame);
    banda->setGeometry(lugar);
    Colorear(banda, fondo, std::nullopt);
    return banda;
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& lugar,
                 std::optional<ColorVB> fondo = std::nullopt, ColorVB colorTexto = kTextoBoton,
                 Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setGeometry(lugar);
    l->setFont(Arial(8.25));
    l->setAlignment(alineacion);
    l->setTextFormat(Qt::PlainText);
    Colorear(l, fondo, colorTexto);
    return l;
}

// The path of the program in the folder the second look-up names. An empty folder names
// none (joining the name to it would look in the root folder instead).
QString EnCarpeta(const QString& carpeta) {
    if (carpeta.isEmpty())
        return {};
    const QString nombre = QLatin1String(kProgramaInfo);
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta + nombre : carpeta + QLatin1Char('/') + nombre;
}

} // namespace

frmAbout::frmAbout(Registro& registro, Lanzador& lanzador, Dialogos& dialogos, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_registro(registro),
      m_lanzador(lanzador), m_dialogos(dialogos) {
    construir();
    Form_Load();
}

frmAbout::~frmAbout() = default;

void frmAbout::construir() {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Acerca de Quertix"));
    setModal(true);
    const Twips t(logicalDpiX(), logicalDpiY());
    setFixedSize(t.x(5895), t.y(3510));

    QFrame* Frame1 = Banda(this, "Frame1", t.rect(0, -120, 5895, 2535), colores::kTextoResaltado);

    auto* picAbout = new QLabel(Frame1);
    picAbout->setObjectName(QStringLiteral("picAbout"));
    picAbout->setGeometry(t.rect(120, 240, 960, 960));
    picAbout->setAlignment(Qt::AlignCenter);

    QLabel* lblTitle = Etiqueta(Frame1, QStringLiteral("lblTitle"), QStringLiteral("Quertix"),
                                t.rect(1320, 480, 3885, 480), colores::kTextoTitulo, kNegro);
    lblTitle->setFont(Arial(18));
    Etiqueta(Frame1, QStringLiteral("lblVersion"), QStringLiteral("Versión 1.0"), t.rect(3600, 960, 3885, 225),
             colores::kTextoTitulo);
    Etiqueta(Frame1, QStringLiteral("Label3"), QStringLiteral("Descripción:"), t.rect(120, 1560, 1095, 255));
    QLabel* lblDescription = Etiqueta(Frame1, QStringLiteral("lblDescription"),
                                      QStringLiteral("Quertix, es una aplicación que te ayudará a la hora de validar "
                                                     "las Cajas de Texto de tus programas."),
                                      t.rect(1440, 1560, 3885, 810), colores::kTextoTitulo, kNegro);
    lblDescription->setWordWrap(true);

    QFrame* Frame2 = Banda(this, "Frame2", t.rect(0, 2400, 6015, 1215), kAzulClaro);

    m_cmdOK = new QPushButton(QStringLiteral("Aceptar"), Frame2);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setAccessibleName(QStringLiteral("Aceptar"));
    m_cmdOK->setGeometry(t.rect(4320, 240, 1500, 345));
    m_cmdOK->setFont(Arial(8.25));
    m_cmdOK->setDefault(true);
    m_cmdSysInfo = new QPushButton(QStringLiteral("&Info. del sistema..."), Frame2);
    m_cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    m_cmdSysInfo->setAccessibleName(QStringLiteral("Info. del sistema..."));
    m_cmdSysInfo->setGeometry(t.rect(4320, 690, 1485, 345));
    m_cmdSysInfo->setFont(Arial(8.25));
    setTabOrder(m_cmdOK, m_cmdSysInfo);
    m_cmdOK->setFocus();
    // Enter reaches the default button; Esc ends the dialog the same way the button does.
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignTop;
    struct Texto {
        int indice;
        const char* texto;
        int x, y, ancho;
        Qt::Alignment alineacion;
    };
    // The personal texts name the team that keeps the program and the project's own
    // mailing list: the program has no single author to send people to.
    const Texto textos[] = {
        {1, "Autor:", 120, 120, 615, derecha},
        {2, "Ciudad:", 0, 360, 735, derecha},
        {3, "Pais:", 240, 600, 495, derecha},
        {0, "E-mail:", 120, 840, 615, derecha},
        {4, "Equipo de desarrollo de Quertix", 840, 120, 3255, Qt::AlignLeft | Qt::AlignTop},
        {5, "Internet", 840, 360, 1575, Qt::AlignLeft | Qt::AlignTop},
        {6, "Internacional", 840, 600, 1095, Qt::AlignLeft | Qt::AlignTop},
        {7, "quertix@lists.quertix.org", 840, 840, 2655, Qt::AlignLeft | Qt::AlignTop},
    };
    for (const Texto& e : textos)
        Etiqueta(Frame2, QStringLiteral("Label1_%1").arg(e.indice), QString::fromUtf8(e.texto),
                 t.rect(e.x, e.y, e.ancho, 255), std::nullopt, kTextoBoton, e.alineacion);

    // The etched line between the bands lies over the top edge of the lower band, so it is
    // drawn above both.
    const int grosor = qMax(1, t.y(30));
    QFrame* Line1_1 = Banda(this, "Line1_1", QRect(t.x(90), t.y(2445), t.x(5654) - t.x(90), qMax(1, t.y(15))), kGris);
    QFrame* Line1_0 = Banda(this, "Line1_0", QRect(t.x(105), t.y(2460), t.x(5654) - t.x(105), grosor), kBlanco);
    Line1_1->raise();
    Line1_0->raise();
}

void frmAbout::Form_Load() {
    auto* picAbout = findChild<QLabel*>(QStringLiteral("picAbout"));
    const QIcon icono(QStringLiteral(":/icons/quertix.svg"));
    QPixmap dibujo = icono.pixmap(picAbout->size(), devicePixelRatioF());
    // Without Qt SVG (the Windows build has none) the program's own picture, made at build time.
    if (dibujo.isNull())
        dibujo = IconoPrograma().pixmap(picAbout->size(), devicePixelRatioF());
    picAbout->setPixmap(dibujo);
}

bool frmAbout::GetKeyValue(RaizRegistro KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    return quertix::GetKeyValue(m_registro, KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void frmAbout::StartSysInfo() {
    QString SysInfoPath;
    // The path the first key names is started as it is: that key names the program itself.
    if (GetKeyValue(kHkeyLocalMachine, QLatin1String(kClaveInfo), QLatin1String(kValorInfo), SysInfoPath)) {
        if (!SysInfoPath.isEmpty() && m_lanzador.lanzar(SysInfoPath))
            return;
    } else if (GetKeyValue(kHkeyLocalMachine, QLatin1String(kClaveUbicacion), QLatin1String(kValorUbicacion),
                           SysInfoPath)) {
        // The second key names only the folder, so the program must be there to be started.
        SysInfoPath = EnCarpeta(SysInfoPath);
        if (!SysInfoPath.isEmpty() && QFileInfo(SysInfoPath).isFile() && m_lanzador.lanzar(SysInfoPath))
            return;
    }
    m_dialogos.mensaje(Mensaje{QStringLiteral("La información del sistema no está disponible en este momento"),
                               Icono::Ninguno, Botones::Aceptar, Respuesta::Aceptar, QStringLiteral("Quertix")});
}

void AbrirAcerca(Contexto& c, QWidget* padre, Registro& registro, Lanzador& lanzador) {
    TocarSonidoYCeder(c, c.estado.sWavAbout);
    // A fresh window every time, released as soon as it closes. QPointer: should the owner
    // go away while the window is open, it takes the window with it and nothing is freed twice.
    QPointer<frmAbout> ventana = new frmAbout(registro, lanzador, c.dialogos, padre);
    ventana->exec();
    delete ventana.data();
}

} // namespace quertix
