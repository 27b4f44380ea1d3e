#pragma once

#include "support/InterpreteVB.h"
#include "support/vb/Arbol.h"
#include "support/vb/Lineas.h"

#include <QHash>
#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

namespace quertix::pruebas::vb {

// The reader of one module: it checks the whole of it and builds its procedures, or throws the
// Fallo of the first line it cannot read.
class Lector {
public:
    Lector(std::vector<Linea>& lineas, const FormularioVB& f);

    bool m_explicita = false;
    QHash<QString, Declarado> m_modulo;
    std::vector<std::unique_ptr<Procedimiento>> m_procedimientos;

    void leerModulo();

private:
    std::vector<Linea>& m_lineas;
    size_t m_i = 0;
    const Linea* m_linea = nullptr;
    const std::vector<Token>* m_t = nullptr;
    size_t m_p = 0;
    QString m_caja;
    bool m_arreglo = false;
    QHash<QString, QString> m_otros;
    Procedimiento* m_proc = nullptr;
    int m_fors = 0; // loops open around the statement being read, for Exit For and Exit Do
    int m_dos = 0;

    [[noreturn]] void fallar(const QString& motivo) const { throw Fallo{m_linea->numero, motivo}; }
    // The walk over the tokens of a line (LectorExpresiones.cpp).
    void abrir(const Linea& l);
    bool hay() const { return m_p < m_t->size(); }
    const Token& ver(size_t k = 0) const;
    bool es(const char* clave, size_t k = 0) const;
    bool esSigno(const char* s, size_t k = 0) const;
    const Token& tomar();
    void esperar(const char* clave);
    void esperarSigno(const char* s);
    void finDeLinea() const;
    bool empieza(std::initializer_list<const char*> palabras) const;

    // Declarations, procedures and statements (LectorSentencias.cpp).
    Declarado leerTipo();
    QString nombreNuevo(const QHash<QString, Declarado>& donde, bool matriz = false);
    qint64 limite();
    void leerDeclaraciones(QHash<QString, Declarado>& donde,
                           QHash<QString, std::pair<qint64, qint64>>* limites = nullptr);
    void leerSub();
    Bloque leerBloque(std::initializer_list<std::initializer_list<const char*>> fin);
    std::unique_ptr<Sentencia> nueva(Sentencia::K k);
    std::unique_ptr<Sentencia> leerSentencia();
    std::unique_ptr<Sentencia> simple(bool enIf);
    bool esControl(const QString& clave) const { return clave == m_caja || m_otros.contains(clave); }

    // --- expressions (LectorExpresiones.cpp)
    // `referencia`: only a variable or a control's property, as assignments take.
    ExprP expresion(bool referencia = false) { return referencia ? primario(true) : nivel(0); }
    ExprP nivel(size_t n);
    ExprP unario();
    ExprP primario(bool referencia);
    ExprP control(const Token& t, bool referencia);
};

} // namespace quertix::pruebas::vb
