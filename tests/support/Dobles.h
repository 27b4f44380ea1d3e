/*
 * Test doubles for sound and settings that keep what they were asked in public fields, which a
 * test can fill and inspect directly.
 */
#pragma once

#include "platform/AlmacenConfiguracion.h"
#include "platform/ReproductorSonido.h"

#include <QMap>
#include <QStringList>

namespace quertix::pruebas {

// Records every play request instead of making a sound.
class ReproductorFalso : public ReproductorSonido {
public:
    void reproducir(const QString& ruta) override { llamadas.append(ruta); }
    QStringList llamadas;
};

// A settings store in memory; keys are "application/section/key".
class AlmacenMemoria : public AlmacenConfiguracion {
public:
    QString leer(const QString& a, const QString& s, const QString& c) override {
        // Just the last part of the key is logged, so the same key under two sections looks alike
        // here.
        lecturas.append(c);
        // A key that was not stored reads as an empty string.
        return valores.value(a + QLatin1Char('/') + s + QLatin1Char('/') + c);
    }
    bool escribir(const QString& a, const QString& s, const QString& c, const QString& v) override {
        escrituras.append(c);
        // A refused write is already logged but leaves the old value in place.
        if (falla)
            return false;
        valores.insert(a + QLatin1Char('/') + s + QLatin1Char('/') + c, v);
        return true;
    }
    QMap<QString, QString> valores;
    QStringList lecturas;
    QStringList escrituras;
    bool falla = false;
};

} // namespace quertix::pruebas
