#include "forms/ResultadoFormulario.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <mutex>

namespace quertix {

namespace {

bool igualesSinMayusculas(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool enLista(const QString& clase, std::initializer_list<const char*> lista) {
    for (const char* c : lista) {
        if (clase.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool ControlFormulario::esTextBox() const {
    return clase.compare(QLatin1String("VB.TextBox"), Qt::CaseInsensitive) == 0;
}

bool ControlFormulario::puedeTomarFoco() const {
    // Visual Basic's own controls are a closed set: these are the ones with a TabStop.
    if (clase.startsWith(QLatin1String("VB."), Qt::CaseInsensitive)) {
        return enLista(clase, {"VB.TextBox", "VB.CommandButton", "VB.CheckBox", "VB.OptionButton", "VB.ComboBox",
                               "VB.ListBox", "VB.HScrollBar", "VB.VScrollBar", "VB.DriveListBox", "VB.DirListBox",
                               "VB.FileListBox", "VB.PictureBox", "VB.OLE"});
    }
    // The ActiveX controls of Visual Basic's own box that are invisible at run time or only
    // show something; ComctlLib is the Visual Basic 5 edition of the common controls.
    return !enLista(clase,
                    {"MSComDlg.CommonDialog", "MSComctlLib.ImageList", "MSComctlLib.StatusBar",
                     "MSComctlLib.ProgressBar", "MSComctlLib.Toolbar", "ComctlLib.ImageList", "ComctlLib.StatusBar",
                     "ComctlLib.ProgressBar", "ComctlLib.Toolbar", "MSComCtl2.Animation", "MSWinsockLib.Winsock",
                     "MSCommLib.MSComm", "InetCtlsObjects.Inet", "SysInfoLib.SysInfo", "MSMAPI.MAPISession",
                     "MSMAPI.MAPIMessages", "MSAdodcLib.Adodc", "Threed.SSPanel", "Threed.SSFrame"});
}

// Each name folded as the case-blind comparison folds it, with the first control or procedure
// of that name and whether some member of it has an Index.
struct LecturaFormulario::IndiceNombres {
    qsizetype controles = 0;
    qsizetype procedimientos = 0;
    struct Control {
        qsizetype primero = 0;
        bool arreglo = false;
    };
    QHash<QString, Control> porControl;
    QHash<QString, qsizetype> porProcedimiento;
};

// The index a reading asked for, made by the first lookup that needs it, whatever thread that is.
struct LecturaFormulario::IndicePendiente {
    std::once_flag hecho;
    IndiceNombres indice;
};

namespace {

// The key a name is looked up by: its case folded. Visual Basic names are nearly always Latin-1
// (ASCII with the odd ñ or accent): those are folded through a table of Qt's own folding of
// those 256 characters, without its full Unicode path (which cost most of a large form's
// lookups), and one that folds to itself is shared as it is. Anything else takes Qt's path.
QString clavePlegada(const QString& nombre) {
    static const std::array<char16_t, 256> kPlegado = [] {
        std::array<char16_t, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<size_t>(c)] = QChar(char16_t(c)).toCaseFolded().unicode();
        return t;
    }();
    const char16_t* c = reinterpret_cast<const char16_t*>(nombre.constData());
    const qsizetype n = nombre.size();
    qsizetype primero = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] >= 0x100)
            return nombre.toCaseFolded();
        if (primero < 0 && kPlegado[c[i]] != c[i])
            primero = i;
    }
    if (primero < 0)
        return nombre;
    QString r(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = kPlegado[c[i]];
    return r;
}

} // namespace

void LecturaFormulario::indexar() {
    m_indice = std::make_shared<IndicePendiente>();
}

const LecturaFormulario::IndiceNombres* LecturaFormulario::indiceVigente() const {
    if (!m_indice)
        return nullptr;
    std::call_once(m_indice->hecho, [this] {
        IndiceNombres& indice = m_indice->indice;
        indice.controles = controles.size();
        indice.procedimientos = procedimientos.size();
        indice.porControl.reserve(controles.size());
        for (qsizetype i = 0; i < controles.size(); ++i) {
            const ControlFormulario& c = controles.at(i);
            const QString clave = clavePlegada(c.nombre);
            auto it = indice.porControl.find(clave);
            if (it == indice.porControl.end())
                it = indice.porControl.insert(clave, {i, false});
            it->arreglo = it->arreglo || c.indice.has_value();
        }
        indice.porProcedimiento.reserve(procedimientos.size());
        for (qsizetype i = 0; i < procedimientos.size(); ++i) {
            const QString clave = clavePlegada(procedimientos.at(i).nombre);
            if (!indice.porProcedimiento.contains(clave))
                indice.porProcedimiento.insert(clave, i);
        }
    });
    const IndiceNombres& indice = m_indice->indice;
    if (indice.controles != controles.size() || indice.procedimientos != procedimientos.size())
        return nullptr;
    return &indice;
}

const ControlFormulario* LecturaFormulario::control(const QString& nombreControl) const {
    if (const IndiceNombres* indice = indiceVigente()) {
        const auto it = indice->porControl.constFind(clavePlegada(nombreControl));
        return it == indice->porControl.cend() ? nullptr : &controles.at(it->primero);
    }
    for (const auto& c : controles) {
        if (igualesSinMayusculas(c.nombre, nombreControl))
            return &c;
    }
    return nullptr;
}

bool LecturaFormulario::esArreglo(const QString& nombreControl) const {
    if (const IndiceNombres* indice = indiceVigente())
        return indice->porControl.value(clavePlegada(nombreControl)).arreglo;
    for (const auto& c : controles) {
        if (c.indice && igualesSinMayusculas(c.nombre, nombreControl))
            return true;
    }
    return false;
}

const ProcedimientoFormulario* LecturaFormulario::procedimiento(const QString& nombreProcedimiento) const {
    if (const IndiceNombres* indice = indiceVigente()) {
        const auto it = indice->porProcedimiento.constFind(clavePlegada(nombreProcedimiento));
        return it == indice->porProcedimiento.cend() ? nullptr : &procedimientos.at(*it);
    }
    for (const auto& p : procedimientos) {
        if (igualesSinMayusculas(p.nombre, nombreProcedimiento))
            return &p;
    }
    return nullptr;
}

bool LecturaFormulario::declara(const QString& nombreProcedimiento) const {
    return procedimiento(nombreProcedimiento) != nullptr;
}

namespace {
// The first control of each name that `vale` takes, in file order.
template <typename Condicion>
QList<ControlFormulario> UnoPorNombre(const QList<ControlFormulario>& controles, Condicion vale) {
    QList<ControlFormulario> lista;
    QSet<QString> vistos;
    for (const auto& c : controles) {
        if (!vale(c))
            continue;
        const QString clave = clavePlegada(c.nombre);
        if (vistos.contains(clave))
            continue;
        vistos.insert(clave);
        lista.append(c);
    }
    return lista;
}
} // namespace

QList<ControlFormulario> LecturaFormulario::textBoxes() const {
    return UnoPorNombre(controles, [](const ControlFormulario& c) { return c.esTextBox(); });
}

QList<ControlFormulario> LecturaFormulario::destinosDeFoco() const {
    return UnoPorNombre(controles, [](const ControlFormulario& c) { return c.puedeTomarFoco(); });
}

QList<qsizetype> LecturaFormulario::ordenDeTabulacion() const {
    QList<qsizetype> orden(controles.size());
    for (qsizetype i = 0; i < orden.size(); ++i)
        orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [this](qsizetype a, qsizetype b) {
        return controles.at(a).tabIndex.value_or(0) < controles.at(b).tabIndex.value_or(0);
    });
    return orden;
}

bool LecturaFormulario::alcanzablePorTab(qsizetype indice) const {
    if (indice < 0 || indice >= controles.size())
        return false;
    const ControlFormulario& c = controles.at(indice);
    if (!c.puedeTomarFoco() || !c.tabStop)
        return false;
    // The chain of containers is short and always leads up: a container's block opens before
    // the blocks inside it.
    for (qsizetype i = indice; i >= 0 && i < controles.size(); i = controles.at(i).indiceContenedor) {
        if (!controles.at(i).enabled || !controles.at(i).visible)
            return false;
        if (controles.at(i).indiceContenedor >= i)
            break;
    }
    return true;
}

int LecturaFormulario::cantidadTextBoxes() const {
    return static_cast<int>(textBoxes().size());
}

} // namespace quertix
