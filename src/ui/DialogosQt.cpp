#include "ui/DialogosQt.h"

#include "ui/PaletaSistema.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>

namespace quertix {

QWidget* DialogosQt::padre() const {
    // A box asked for from inside another modal window (the About window) belongs on top
    // of that window, not under it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_padre;
}

Respuesta DialogosQt::mensaje(const Mensaje& m) {
    QMessageBox caja(padre());
    caja.setWindowTitle(m.titulo);
    // Plain text: a file called "<b>Form1.frm" is shown as those characters, not in bold.
    caja.setTextFormat(Qt::PlainText);
    caja.setText(QString(m.texto).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (m.icono) {
    case Icono::Ninguno:
        caja.setIcon(QMessageBox::NoIcon);
        break;
    case Icono::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    case Icono::Exclamacion:
        caja.setIcon(QMessageBox::Warning);
        break;
    case Icono::Critico:
        caja.setIcon(QMessageBox::Critical);
        break;
    case Icono::Pregunta:
        caja.setIcon(QMessageBox::Question);
        break;
    }
    switch (m.botones) {
    case Botones::Aceptar:
        caja.setStandardButtons(QMessageBox::Ok);
        caja.setEscapeButton(QMessageBox::Ok);
        break;
    case Botones::SiNo:
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Botones::SiNoCancelar:
        caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        caja.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (m.predeterminado) {
    case Respuesta::Aceptar:
        caja.setDefaultButton(QMessageBox::Ok);
        break;
    case Respuesta::Si:
        caja.setDefaultButton(QMessageBox::Yes);
        break;
    case Respuesta::No:
        caja.setDefaultButton(QMessageBox::No);
        break;
    case Respuesta::Cancelar:
        caja.setDefaultButton(QMessageBox::Cancel);
        break;
    }
    const int r = caja.exec();
    switch (r) {
    case QMessageBox::Yes:
        return Respuesta::Si;
    case QMessageBox::No:
        return Respuesta::No;
    case QMessageBox::Cancel:
        return Respuesta::Cancelar;
    default:
        return m.botones == Botones::SiNoCancelar ? Respuesta::Cancelar : Respuesta::Aceptar;
    }
}

QString DialogosQt::filtroQt(const QString& filtro) {
    const qsizetype barra = filtro.indexOf(QLatin1Char('|'));
    if (barra < 0)
        return filtro;
    const QString descripcion = filtro.left(barra).trimmed();
    const QString patron = filtro.mid(barra + 1).trimmed();
    // The description already names its pattern in brackets, which is what Qt reads.
    if (descripcion.contains(QLatin1Char('(')))
        return descripcion;
    return descripcion + QLatin1String(" (") + patron + QLatin1Char(')');
}

std::optional<QString> DialogosQt::guardarArchivo(const QString& filtro, const QString& carpetaInicial) {
    const QString ruta = QFileDialog::getSaveFileName(padre(), QString(), carpetaInicial, filtroQt(filtro));
    if (ruta.isEmpty())
        return std::nullopt;
    return ruta;
}

std::optional<QString> DialogosQt::abrirArchivo(const QString& filtro, const QString& carpetaInicial) {
    return abrirArchivo(filtro, carpetaInicial, QString());
}

std::optional<QString> DialogosQt::abrirArchivo(const QString& filtro, const QString& carpetaInicial,
                                                const QString& archivoElegido) {
    // Not restricted to existing files: the command itself tells the user when the chosen
    // path names no file.
    QFileDialog dialogo(padre(), QString(), carpetaInicial, filtroQt(filtro));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (!archivoElegido.isEmpty())
        dialogo.selectFile(archivoElegido);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    return dialogo.selectedFiles().constFirst();
}

std::optional<ColorVB> DialogosQt::elegirColor(ColorVB colorEntregado, int banderas) {
    // Flag 1 makes the dialog start on the colour handed in; without it the dialog starts on
    // black, as the common colour dialog does. Flag 4 keeps the part for defining custom
    // colours closed: the spectrum, its sliders and the button that adds a custom colour.
    constexpr int kIniciarEnColor = 1;
    constexpr int kSinDefinirColores = 4;
    const QColor inicial =
        (banderas & kIniciarEnColor) ? ColorEnPantalla(colorEntregado, QApplication::palette()) : QColor(Qt::black);
    QColorDialog dialogo(inicial, padre());
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    if (banderas & kSinDefinirColores) {
        // Every way to a colour outside the basic and custom ones goes: the spectrum and its
        // fields, and every button but OK and Cancel (adding a custom colour, taking one from
        // the screen).
        for (QWidget* w : dialogo.findChildren<QWidget*>()) {
            const QByteArray clase = w->metaObject()->className();
            const auto* boton = qobject_cast<QPushButton*>(w);
            const bool deLaCaja = boton && qobject_cast<QDialogButtonBox*>(boton->parentWidget());
            if (clase.endsWith("QColorPicker") || clase.endsWith("QColorLuminancePicker") ||
                clase.endsWith("QColorShower") || (boton && !deLaCaja))
                w->hide();
        }
        dialogo.adjustSize();
    }
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dialogo.selectedColor();
    if (!c.isValid())
        return std::nullopt;
    return ColorDesdeQColor(c);
}

std::optional<FuenteDialogo> DialogosQt::elegirFuente(const FuenteDialogo& entregada, int banderas) {
    Q_UNUSED(banderas);
    QFont inicial(entregada.nombre);
    inicial.setBold(entregada.negrita);
    inicial.setItalic(entregada.cursiva);
    if (entregada.tamano > 0)
        inicial.setPointSizeF(entregada.tamano);
    // Qt's own dialog, so that its effects group (strike-out, underline) can be hidden: the
    // pane keeps one plain font, and the dialog offers only name, style and size.
    // A name this desktop knows only through a substitute (Arial is Liberation Sans here) is
    // shown as the face it resolves to, and handed back unchanged when the user keeps that face.
    const QString resuelta = QFontInfo(inicial).family();
    QFont mostrada = inicial;
    mostrada.setFamily(resuelta);
    QFontDialog dialogo(mostrada, padre());
    dialogo.setOption(QFontDialog::DontUseNativeDialog);
    for (QGroupBox* grupo : dialogo.findChildren<QGroupBox*>()) {
        if (!grupo->findChildren<QCheckBox*>().isEmpty())
            grupo->hide();
        else
            grupo->setMinimumHeight(72); // the sample keeps the room the effects left
    }
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont elegida = dialogo.selectedFont();
    FuenteDialogo f;
    f.nombre = elegida.family() == resuelta ? entregada.nombre : elegida.family();
    f.negrita = elegida.bold();
    f.cursiva = elegida.italic();
    f.tamano = elegida.pointSizeF();
    return f;
}

} // namespace quertix
