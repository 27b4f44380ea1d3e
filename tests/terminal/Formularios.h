/*
 * Holds the bytes of a small form and two helpers that write a file whole and read it back whole.
 * Both open the file without text translation, so the CRLF line ends of a form reach the disk and
 * come back unchanged, and tests can compare files byte by byte.
 */
#pragma once

// Small forms of the terminal tests' own, and the files they go in.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace quertix::pruebas {

// A TextBox, a control array of two, a button, and a KeyPress the form already has for txtEdad.
inline const QByteArray kFormularioTerminal = "VERSION 5.00\r\n"
                                              "Begin VB.Form frmAlta\r\n"
                                              "   Caption         =   \"Alta\"\r\n"
                                              "   Begin VB.TextBox txtEdad\r\n"
                                              "   End\r\n"
                                              "   Begin VB.TextBox txtNombre\r\n"
                                              "   End\r\n"
                                              "   Begin VB.TextBox txtDato\r\n"
                                              "      Index           =   0\r\n"
                                              "   End\r\n"
                                              "   Begin VB.TextBox txtDato\r\n"
                                              "      Index           =   1\r\n"
                                              "   End\r\n"
                                              "   Begin VB.CommandButton cmdAceptar\r\n"
                                              "   End\r\n"
                                              "End\r\n"
                                              "Attribute VB_Name = \"frmAlta\"\r\n"
                                              "Private Sub txtEdad_KeyPress(KeyAscii As Integer)\r\n"
                                              "End Sub\r\n";

inline bool Escribir(const QString& ruta, const QByteArray& bytes) {
    // WriteOnly does not create missing folders, so a path such as "t/frmCliente.frm" needs its
    // folder made first.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    // Opening this way empties a file that was there. A short write counts as a failure, like a
    // failed open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    // The text in place of the bytes lets a failed comparison show an unreadable file, which an
    // empty result would hide.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se pudo leer)");
}

} // namespace quertix::pruebas
