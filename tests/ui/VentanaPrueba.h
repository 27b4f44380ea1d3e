#pragma once

#include "support/DialogosFalsos.h"
#include "support/Dobles.h"
#include "ui/frmQuertix.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace quertix::pruebas {

// The real main window, shown offscreen, with scripted dialogs, a silent player, a settings
// store in memory and a program folder of its own (with the cue files asked for).
struct VentanaPrueba {
    QTemporaryDir carpeta;
    std::shared_ptr<DialogosFalsos> dialogos = std::make_shared<DialogosFalsos>();
    std::shared_ptr<ReproductorFalso> sonido = std::make_shared<ReproductorFalso>();
    std::shared_ptr<AlmacenMemoria> almacen = std::make_shared<AlmacenMemoria>();
    std::unique_ptr<frmQuertix> w;

    // ajustes: what the settings store holds before the window starts, by key of the pane's
    // section, or as "section/key" for another one.
    // carpetaRecuperacion: where the window keeps its recovery file; by default a folder of its
    // own, empty to the start, so that no test meets another's.
    explicit VentanaPrueba(const QStringList& sonidos = {}, const QMap<QString, QString>& ajustes = {},
                           const QString& carpetaRecuperacion = QString()) {
        for (auto i = ajustes.begin(); i != ajustes.end(); ++i)
            almacen->valores.insert(QLatin1String("quertix-prueba/") +
                                        (i.key().contains('/') ? i.key() : "txtResultado/" + i.key()),
                                    i.value());
        if (!sonidos.isEmpty())
            QDir(carpeta.path()).mkpath("GenerarWav");
        for (const QString& s : sonidos) {
            QFile f(carpeta.filePath("GenerarWav/" + s));
            f.open(QIODevice::WriteOnly);
            f.write("RIFF");
        }
        Servicios s;
        s.dialogos = dialogos;
        s.sonido = sonido;
        s.almacen = almacen;
        s.carpetaPrograma = carpeta.path();
        s.nombreAplicacion = "quertix-prueba";
        s.carpetaRecuperacion = carpetaRecuperacion.isNull() ? carpeta.filePath("estado") : carpetaRecuperacion;
        w = std::make_unique<frmQuertix>(s);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    ~VentanaPrueba() {
        // Leave without the close guard: the tests that want it close the window themselves.
        if (w)
            w->estado().bGuardado = true;
    }

    template <typename T = QWidget> T* hijo(const char* nombre) const {
        T* c = w->findChild<T*>(QLatin1String(nombre));
        if (!c)
            qWarning("no hay control %s", nombre);
        return c;
    }
};

// A key as the keyboard sends it: the key, its text and modifiers, pressed and released.
inline void Tecla(QWidget* destino, int tecla, const QString& texto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QKeyEvent baja(QEvent::KeyPress, tecla, mod, texto);
    QApplication::sendEvent(destino, &baja);
    QKeyEvent sube(QEvent::KeyRelease, tecla, mod, texto);
    QApplication::sendEvent(destino, &sube);
}

// Types each character as a key of its own.
inline void Escribir(QWidget* destino, const QString& texto) {
    for (QChar c : texto)
        Tecla(destino, c.isLetterOrNumber() && c.unicode() < 128 ? int(c.toUpper().unicode()) : 0, QString(c));
}

} // namespace quertix::pruebas
