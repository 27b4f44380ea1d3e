#include "forms/ResultadoFormulario.h"

#include <QSet>

#include <algorithm>
#include <initializer_list>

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

const ControlFormulario* LecturaFormulario::control(const QString& nombreControl) const {
    for (const auto& c : controles) {
        if (igualesSinMayusculas(c.nombre, nombreControl))
            return &c;
    }
    return nullptr;
}

bool LecturaFormulario::esArreglo(const QString& nombreControl) const {
    for (const auto& c : controles) {
        if (c.indice && igualesSinMayusculas(c.nombre, nombreControl))
            return true;
    }
    return false;
}

const ProcedimientoFormulario* LecturaFormulario::procedimiento(const QString& nombreProcedimiento) const {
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
        const QString clave = c.nombre.toCaseFolded();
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
