#pragma once

// Where the reader takes its bytes from (a descriptor, a Qt device) and the loop that splits them
// into lines for the grammar.

#include <QString>
#include <QtGlobal>

class QIODevice;

namespace quertix::lectura {

// Lines are gathered in one buffer that the source refills; a line must fit in it. Visual Basic
// writes lines of at most 1023 characters, so this only ever refuses files that are no form.
constexpr qsizetype kBuffer = qsizetype(1) << 20;
// Read a piece at a time that the processor's cache still holds when its lines are looked at.
constexpr qsizetype kLectura = qsizetype(128) << 10;

class Analizador;

// A read error in the user's words: the shared ones, but for the two a read says otherwise.
QString motivoDeLectura(int error);

class Fuente {
public:
    virtual ~Fuente() = default;
    // Bytes read into the buffer, 0 at the end, -1 on a fault that motivo() explains.
    virtual qint64 leer(char* destino, qint64 cuantos) = 0;
    virtual QString motivo() const = 0;
};

class FuenteDescriptor : public Fuente {
public:
    explicit FuenteDescriptor(int fd) : m_fd(fd) {}
    qint64 leer(char* destino, qint64 cuantos) override;
    QString motivo() const override { return motivoDeLectura(m_error); }

private:
    int m_fd;
    int m_error = 0;
};

class FuenteDispositivo : public Fuente {
public:
    explicit FuenteDispositivo(QIODevice& d) : m_d(d) {}
    qint64 leer(char* destino, qint64 cuantos) override;
    QString motivo() const override;

private:
    QIODevice& m_d;
};

// Splits the stream into lines inside one buffer, refilled as it empties: the file is never
// held whole, and no line is copied before the analyser has looked at it.
void leerLineas(Fuente& fuente, Analizador& a);

} // namespace quertix::lectura
