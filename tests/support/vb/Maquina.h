#pragma once

#include "support/InterpreteVB.h"
#include "support/vb/Arbol.h"
#include "support/vb/Valores.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quertix::pruebas::vb {

// The running form: the module's procedures and variables, the box and what the handlers did.
struct Maquina {
    FormularioVB formulario;
    QHash<int, QString> textos;
    std::vector<std::unique_ptr<Procedimiento>> procedimientos;
    Procedimiento* keyPress = nullptr;
    Procedimiento* change = nullptr;
    Procedimiento* mouseDown = nullptr;
    QHash<QString, std::pair<Declarado, Valor>> modulo;
    QString error;

    // The box
    QByteArray texto;
    int selStart = 0;
    int selLength = 0;
    bool locked = false;
    QByteArray portapapeles;
    // The Windows edit box keeps one step of undo; a run of typed characters is one step.
    std::optional<QByteArray> deshacer;
    bool escribiendo = false;
    int finEscritura = 0;

    QString foco;
    QStringList enfoques;
    QVector<MensajeVB> mensajes;
    int pitidos = 0;
    int cambios = 0;

    int linea = 0;       // of the statement running, for the error
    int profundidad = 0; // of event procedures running inside each other
    long pasos = 0;      // loop turns in one route
    using Marco = QHash<QString, std::pair<Declarado, Valor>>;

    [[noreturn]] void fallar(const QString& motivo) const { throw Fallo{linea, motivo}; }
    [[noreturn]] void errorVB(int numero, const QString& detalle) const { fallar(ErrorVB(numero, detalle)); }

    QString describir(const Fallo& f) const;

    // --- conversions (MaquinaValores.cpp)
    qint64 aEntero(const Valor& v, qint64 menor = -2147483648LL, qint64 mayor = 2147483647LL) const;
    QByteArray aCadena(const Valor& v, const char* uso) const;
    bool aBooleano(const Valor& v) const;
    Valor convertir(const Valor& v, Declarado t) const;

    // --- variables
    std::pair<Declarado, Valor>& variable(Marco& marco, Procedimiento& proc, const QString& nombre);
    Matriz& elementos(Marco& m, Procedimiento& p, const QString& nombre, qint64 i);
    Valor inicial(const Procedimiento& p, const QString& nombre, Declarado t) const;
    Valor cstr(const Valor& v, bool literal) const;

    // --- expressions (MaquinaExpresiones.cpp)
    Valor evaluar(const Expr& e, Marco& m, Procedimiento& p);
    Valor operar(const QString& op, const Valor& a, const Valor& b) const;
    Valor aritmetica(const QString& op, const Valor& a, const Valor& b) const;
    QByteArray textoDe(const Valor& v, const QString& funcion) const;
    Valor funcion(const QString& f, const std::vector<Valor>& a);
    void comprobarIndice(const Expr& e, Marco& m, Procedimiento& p);

    // --- statements and calls (MaquinaSentencias.cpp)
    enum class Salida { Sigue, Sub, For, Do };

    void vuelta();
    Salida ejecutar(const Bloque& b, Marco& m, Procedimiento& p);
    Salida ejecutar(const Sentencia& s, Marco& m, Procedimiento& p);
    bool comparar(const QString& op, const Valor& a, const Valor& b) const { return operar(op, a, b).n != 0; }
    QString nombreControl(const QString& clave) const;
    void asignar(const Expr& destino, const Valor& v, Marco& m, Procedimiento& p);
    void llamar(Procedimiento& p, std::vector<Valor>& args);
    std::vector<Valor> conIndice(std::vector<Valor> a) const;

    // --- the box and its events (CajaTexto.cpp)
    void asignarTexto(const QByteArray& nuevo);
    void cambiarTexto(const QByteArray& nuevo, int caret);
    void editar(const QByteArray& inserto, bool tecleado);
    void aplicarTecla(int k);
    void pegarTexto(QByteArray t);

    // One route of the user into the box: nothing runs after a run-time error, and the first
    // one stops the program.
    template <typename F> bool ruta(F&& f) {
        if (!error.isEmpty())
            return false;
        pasos = 0;
        try {
            f();
            return true;
        } catch (const Fallo& fallo) {
            error = describir(fallo);
            return false;
        }
    }
};

} // namespace quertix::pruebas::vb
