// The offscreen platform on Windows reads its fonts from one folder (probar-wine.sh gives it
// Debian's DejaVu and Liberation) and knows none of the families the window asks for. The Linux
// runs get theirs from fontconfig, which answers Arial with Liberation Sans (drawn to Arial's
// widths) and MS Sans Serif with DejaVu Sans. The same answers here make a layout measured under
// Wine the layout measured on Linux, and what a real Windows machine shows with Arial itself.

#include <QCoreApplication>
#include <QFont>
#include <QString>
#include <QtGlobal>

namespace {

void sustituirComoFontconfig() {
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
        return;
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(sustituirComoFontconfig)
