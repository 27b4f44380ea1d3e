#pragma once

#include "platform/Registro.h"

#include <QDialog>

class QPushButton;

namespace quertix {

class Dialogos;
class Lanzador;
struct Contexto;

// The About window: title, version, description and picture in the upper band, the
// project's contact texts and the two buttons in the lower one. It reads the registry to
// find the desktop's system-information program and starts it on request.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(Registro& registro, Lanzador& lanzador, Dialogos& dialogos, QWidget* padre = nullptr);
    ~frmAbout() override;

    // Starts the system-information program, or says that there is none. The window stays
    // open either way.
    void StartSysInfo();

    // The registry read, through this window's registry.
    bool GetKeyValue(RaizRegistro KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

private:
    void construir();
    void Form_Load();

    Registro& m_registro;
    Lanzador& m_lanzador;
    Dialogos& m_dialogos;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdSysInfo = nullptr;
};

// The menu item "Acerca de Quertix": the About cue and its yield first, then a new About
// window shown modal over padre, released once it has closed.
void AbrirAcerca(Contexto& c, QWidget* padre, Registro& registro, Lanzador& lanzador);

} // namespace quertix
