#include "support/InterpreteVB.h"

#include "platform/CodigoPagina.h"

#include <QHash>

#include <cmath>
#include <memory>
#include <vector>

namespace quertix::pruebas {
namespace {

// ---------------------------------------------------------------------------------------------
// Values. Strings are kept as the bytes of the code page, so that Chr, Asc, InStr and Len
// count and compare exactly what the Western Visual Basic does.

struct Fallo {
    int linea;
    QString motivo;
};

enum class Tipo { Vacio, Booleano, Entero, Largo, Real, Cadena, Matriz };
enum class Declarado { Integer, Long, Byte, Boolean, String, Single, Double, Variant };

struct Matriz;
struct Valor {
    Tipo tipo = Tipo::Vacio;
    qint64 n = 0; // Booleano (-1 or 0), Entero, Largo
    double r = 0;
    QByteArray s;
    // A fixed-size array: the variable holds it, only its elements are ever read or written.
    std::shared_ptr<Matriz> matriz;
};

// The elements never written keep the type's initial value; only the others are stored, so
// that an array of 32768 strings costs nothing until it is used.
struct Matriz {
    Declarado tipo;
    qint64 desde, hasta;
    QHash<qint64, Valor> valores;
};

Valor Booleano(bool b) {
    return {Tipo::Booleano, b ? -1 : 0, 0, {}, {}};
}
Valor Numero(qint64 n, Tipo t) {
    return {t, n, 0, {}, {}};
}
Valor Cadena(const QByteArray& s) {
    return {Tipo::Cadena, 0, 0, s, {}};
}
bool EsNumerico(const Valor& v) {
    return v.tipo != Tipo::Cadena;
}

// Error numbers and texts as the run-time reports them.
QString ErrorVB(int numero, const QString& detalle) {
    static const QHash<int, QString> textos = {{5, QStringLiteral("argumento o llamada a procedimiento no válida")},
                                               {6, QStringLiteral("desbordamiento")},
                                               {9, QStringLiteral("el subíndice está fuera del intervalo")},
                                               {11, QStringLiteral("división por cero")},
                                               {13, QStringLiteral("no coinciden los tipos")},
                                               {28, QStringLiteral("espacio de pila insuficiente")},
                                               {340, QStringLiteral("el elemento de la matriz de controles no existe")},
                                               {380, QStringLiteral("valor de propiedad no válido")}};
    return QStringLiteral("error %1 en tiempo de ejecución (%2): %3").arg(numero).arg(textos.value(numero), detalle);
}

// ---------------------------------------------------------------------------------------------
// Lines and tokens.

enum class Clase { Nombre, Numero, Texto, Signo };

struct Token {
    Clase clase;
    QString texto; // as written
    QString clave; // names in lower case: the language ignores case everywhere
    Valor valor;   // numbers and strings
};

struct Linea {
    int numero; // of its first physical line
    QString texto;
    std::vector<Token> tokens;
};

bool LetraNombre(QChar c) {
    return c.isLetter() && cp1252::representable(c);
}
bool DigitoAscii(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::vector<Token> Tokenizar(const QString& t, int numero) {
    std::vector<Token> r;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            QString s;
            for (++i;; ++i) {
                if (i >= n)
                    throw Fallo{numero, QStringLiteral("cadena sin cerrar")};
                if (t.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && t.at(i + 1) == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += t.at(i);
            }
            const auto bytes = cp1252::codificar(s);
            if (!bytes)
                throw Fallo{numero, QStringLiteral("una cadena con un carácter que Windows-1252 no tiene")};
            r.push_back({Clase::Texto, s, {}, Cadena(*bytes)});
        } else if (DigitoAscii(c) ||
                   (c == QLatin1Char('&') && i + 1 < n && t.at(i + 1).toLower() == QLatin1Char('h'))) {
            const bool hex = !DigitoAscii(c);
            const qsizetype inicio = i;
            i += hex ? 2 : 0;
            const qsizetype cifras = i;
            while (i < n && (DigitoAscii(t.at(i)) || (hex && QStringLiteral("abcdefABCDEF").contains(t.at(i)))))
                ++i;
            bool real = false;
            if (!hex && i + 1 < n && t.at(i) == QLatin1Char('.') && DigitoAscii(t.at(i + 1))) {
                real = true;
                for (++i; i < n && DigitoAscii(t.at(i));)
                    ++i;
            }
            if (i == cifras || (i < n && (LetraNombre(t.at(i)) || QStringLiteral("_%&!#@$.").contains(t.at(i)))))
                throw Fallo{numero, QStringLiteral("número que el modelo no lee: ") + t.mid(inicio, i - inicio + 1)};
            Token k{Clase::Numero, t.mid(inicio, i - inicio), {}, {}};
            bool ok = true;
            if (real) {
                k.valor = {Tipo::Real, 0, k.texto.toDouble(&ok), {}, {}};
            } else {
                const qint64 v = hex ? t.mid(cifras, i - cifras).toLongLong(&ok, 16) : k.texto.toLongLong(&ok);
                // &H literals of four digits are Integers, sign bit included; decimal ones are
                // Integer while they fit, then Long.
                if (hex && ok && v <= 0xFFFF)
                    k.valor = Numero(v > 0x7FFF ? v - 0x10000 : v, Tipo::Entero);
                else if (ok && v <= 0x7FFF && !hex)
                    k.valor = Numero(v, Tipo::Entero);
                else if (ok && v <= 0x7FFFFFFF)
                    k.valor = Numero(v, Tipo::Largo);
                else
                    ok = false;
            }
            if (!ok)
                throw Fallo{numero, QStringLiteral("número fuera de lo que el modelo lee: ") + k.texto};
            r.push_back(k);
        } else if (LetraNombre(c)) {
            const qsizetype inicio = i;
            while (i < n && (LetraNombre(t.at(i)) || DigitoAscii(t.at(i)) || t.at(i) == QLatin1Char('_')))
                ++i;
            if (i < n && t.at(i) == QLatin1Char('$'))
                ++i; // Chr$, Mid$...: the String-typed forms of the functions
            else if (i < n && QStringLiteral("%!#@").contains(t.at(i)))
                throw Fallo{numero, QStringLiteral("un sufijo de tipo en un nombre")};
            const QString nombre = t.mid(inicio, i - inicio);
            r.push_back({Clase::Nombre, nombre, nombre.toLower(), {}});
        } else {
            static const QStringList signos = {
                QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("="),
                QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("+"),  QStringLiteral("-"),
                QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("\\"), QStringLiteral("&"),
                QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral(","),  QStringLiteral(".")};
            QString hallado;
            for (const QString& s : signos)
                if (QStringView(t).mid(i).startsWith(s)) {
                    hallado = s;
                    break;
                }
            if (hallado.isEmpty())
                throw Fallo{numero, QStringLiteral("un signo que el modelo no conoce: ") + QString(c)};
            r.push_back({Clase::Signo, hallado, hallado, {}});
            i += hallado.size();
        }
    }
    return r;
}

// Physical lines (CR LF) to logical ones: comments dropped, " _" continuations joined.
std::vector<Linea> Lineas(const QString& modulo, QHash<int, QString>& textos) {
    const QStringList fisicas = modulo.split(QLatin1String("\r\n"));
    std::vector<Linea> r;
    QString pendiente;
    int desde = 0;
    for (qsizetype k = 0; k < fisicas.size(); ++k) {
        const QString& l = fisicas.at(k);
        const int numero = int(k) + 1;
        textos.insert(numero, l.trimmed());
        for (QChar c : l)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                throw Fallo{numero,
                            QStringLiteral("un carácter de control en la línea (¿un fin de línea que no es CR LF?)")};
        qsizetype corte = l.size();
        bool enCadena = false;
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (l.at(i) == QLatin1Char('"'))
                enCadena = !enCadena;
            else if (l.at(i) == QLatin1Char('\'') && !enCadena) {
                corte = i;
                break;
            }
        }
        // A comment that ends in " _" goes on to the next line; nothing we write does that.
        if (corte < l.size() && l.mid(corte).trimmed().endsWith(QLatin1String(" _")))
            throw Fallo{numero, QStringLiteral("un comentario continuado con _")};
        QString codigo = l.left(corte).trimmed();
        if (pendiente.isEmpty())
            desde = numero;
        const bool sigue = codigo == QLatin1String("_") || codigo.endsWith(QLatin1String(" _")) ||
                           codigo.endsWith(QLatin1String("\t_"));
        if (sigue) {
            codigo.chop(1);
            pendiente += codigo;
            if (k + 1 == fisicas.size())
                throw Fallo{numero, QStringLiteral("la última línea sigue con _")};
            continue;
        }
        codigo = (pendiente + codigo).trimmed();
        pendiente.clear();
        if (codigo.isEmpty())
            continue;
        if (desde != numero)
            textos.insert(desde, codigo);
        if (codigo.compare(QLatin1String("rem"), Qt::CaseInsensitive) == 0 ||
            codigo.startsWith(QLatin1String("rem "), Qt::CaseInsensitive))
            continue;
        r.push_back({desde, codigo, Tokenizar(codigo, desde)});
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// The program: expressions, statements and procedures.

struct Expr;
using ExprP = std::unique_ptr<Expr>;
struct Expr {
    enum class K { Literal, Variable, Elemento, Control, Funcion, Unario, Binario } k;
    Valor valor;
    QString nombre;    // variable, control or function; operator
    QString propiedad; // control: text, selstart, sellength, locked; empty for a plain control
    std::vector<ExprP> args;
    ExprP indice; // control of an array; element of an array variable
};

struct Sentencia;
using Bloque = std::vector<std::unique_ptr<Sentencia>>;

struct PruebaCaso {
    QString op; // "=", "<>"... for Is and a plain value, "to" for a range
    ExprP a, b;
};
struct Caso {
    std::vector<PruebaCaso> pruebas; // empty: Case Else
    Bloque cuerpo;
};

struct Sentencia {
    enum class K { Asignar, MsgBox, Beep, SetFocus, If, Select, For, Do, Salir } k;
    int linea = 0;
    ExprP destino, valor, hasta, paso; // assignment; For's counter, start, end, step; Select's value
    std::vector<ExprP> args;
    std::vector<std::pair<ExprP, Bloque>> ramas; // If and ElseIf
    Bloque sino, cuerpo;
    std::vector<Caso> casos;
    ExprP condicion;
    bool antes = false, mientras = false; // Do: test before the body; While rather than Until
    QString salir;                        // sub, for, do
};

struct Procedimiento {
    QString nombre;
    int linea = 0;
    std::vector<std::pair<QString, Declarado>> parametros;
    QHash<QString, Declarado> locales; // Dim and implicit
    QHash<QString, Declarado> estaticas;
    QHash<QString, std::pair<qint64, qint64>> limites; // the locals and statics that are arrays
    QHash<QString, std::pair<Declarado, Valor>> valoresEstaticos;
    bool estaticasCreadas = false;
    Bloque cuerpo;
};

Valor PorOmision(Declarado t) {
    switch (t) {
    case Declarado::String:
        return Cadena({});
    case Declarado::Boolean:
        return Booleano(false);
    case Declarado::Long:
        return Numero(0, Tipo::Largo);
    case Declarado::Single:
    case Declarado::Double:
        return {Tipo::Real, 0, 0, {}, {}};
    case Declarado::Variant:
        return {};
    default:
        return Numero(0, Tipo::Entero);
    }
}

const QHash<QString, Valor>& Constantes() {
    static const QHash<QString, Valor> c = [] {
        QHash<QString, Valor> h;
        const std::pair<const char*, int> enteros[] = {
            {"vbokonly", 0},     {"vbokcancel", 1},     {"vbyesno", 4},        {"vbcritical", 16},
            {"vbquestion", 32},  {"vbexclamation", 48}, {"vbinformation", 64}, {"vbok", 1},
            {"vbkeyreturn", 13}, {"vbkeyback", 8},      {"vbkeyescape", 27},   {"vbkeytab", 9},
            {"vbleftbutton", 1}, {"vbrightbutton", 2},  {"vbmiddlebutton", 4}, {"vbshiftmask", 1},
            {"vbctrlmask", 2},   {"vbaltmask", 4}};
        for (const auto& [nombre, v] : enteros)
            h.insert(QLatin1String(nombre), Numero(v, Tipo::Largo));
        h.insert(QStringLiteral("vbcr"), Cadena("\r"));
        h.insert(QStringLiteral("vblf"), Cadena("\n"));
        h.insert(QStringLiteral("vbcrlf"), Cadena("\r\n"));
        h.insert(QStringLiteral("vbtab"), Cadena("\t"));
        h.insert(QStringLiteral("vbnullstring"), Cadena({}));
        h.insert(QStringLiteral("true"), Booleano(true));
        h.insert(QStringLiteral("false"), Booleano(false));
        return h;
    }();
    return c;
}

// Function name -> fewest and most arguments.
const QHash<QString, std::pair<int, int>>& Funciones() {
    static const QHash<QString, std::pair<int, int>> f = {
        {QStringLiteral("chr"), {1, 1}},   {QStringLiteral("chr$"), {1, 1}},   {QStringLiteral("asc"), {1, 1}},
        {QStringLiteral("len"), {1, 1}},   {QStringLiteral("instr"), {2, 3}},  {QStringLiteral("mid"), {2, 3}},
        {QStringLiteral("mid$"), {2, 3}},  {QStringLiteral("left"), {2, 2}},   {QStringLiteral("left$"), {2, 2}},
        {QStringLiteral("right"), {2, 2}}, {QStringLiteral("right$"), {2, 2}}, {QStringLiteral("msgbox"), {1, 3}},
        {QStringLiteral("cstr"), {1, 1}}};
    return f;
}

bool Reservada(const QString& clave) {
    static const QStringList r = {
        "if",     "then",  "else", "elseif", "end",      "sub",        "function", "dim",    "static",  "as",
        "select", "case",  "to",   "step",   "for",      "next",       "do",       "loop",   "while",   "until",
        "exit",   "and",   "or",   "not",    "xor",      "mod",        "is",       "option", "private", "public",
        "call",   "let",   "rem",  "byval",  "byref",    "beep",       "with",     "goto",   "on",      "resume",
        "set",    "const", "new",  "me",     "optional", "paramarray", "eqv",      "imp",    "like",    "wend"};
    return r.contains(clave);
}

std::optional<Declarado> TipoDeclarado(const QString& clave) {
    static const QHash<QString, Declarado> t = {{"integer", Declarado::Integer}, {"long", Declarado::Long},
                                                {"byte", Declarado::Byte},       {"boolean", Declarado::Boolean},
                                                {"string", Declarado::String},   {"single", Declarado::Single},
                                                {"double", Declarado::Double},   {"variant", Declarado::Variant}};
    const auto it = t.constFind(clave);
    return it == t.constEnd() ? std::nullopt : std::optional<Declarado>(*it);
}

// ---------------------------------------------------------------------------------------------
// The reader of one module.

class Lector {
public:
    Lector(std::vector<Linea>& lineas, const FormularioVB& f) : m_lineas(lineas) {
        m_caja = f.sCaja.toLower();
        m_arreglo = f.indice.has_value();
        for (const QString& o : f.otrosControles)
            m_otros.insert(o.toLower(), o);
    }

    bool m_explicita = false;
    QHash<QString, Declarado> m_modulo;
    std::vector<std::unique_ptr<Procedimiento>> m_procedimientos;

    void leerModulo() {
        bool declaraciones = true;
        while (m_i < m_lineas.size()) {
            abrir(m_lineas[m_i]);
            if (es("option")) {
                tomar();
                if (!declaraciones || !es("explicit") || m_procedimientos.size() || m_modulo.size())
                    fallar(QStringLiteral("una instrucción Option que el modelo no lee aquí"));
                tomar();
                finDeLinea();
                m_explicita = true;
                ++m_i;
                continue;
            }
            declaraciones = false;
            bool alcance = es("private") || es("public");
            if (alcance)
                tomar();
            if (es("sub")) {
                leerSub();
                continue;
            }
            if (es("dim") ||
                (alcance && m_p < m_t->size() && ver().clase == Clase::Nombre && !Reservada(ver().clave))) {
                if (!m_procedimientos.empty())
                    fallar(QStringLiteral("una declaración del módulo después de sus procedimientos"));
                if (es("dim"))
                    tomar();
                leerDeclaraciones(m_modulo);
                ++m_i;
                continue;
            }
            fallar(QStringLiteral("algo que el modelo no lee fuera de un procedimiento"));
        }
    }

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
    void abrir(const Linea& l) {
        m_linea = &l;
        m_t = &l.tokens;
        m_p = 0;
    }
    bool hay() const { return m_p < m_t->size(); }
    const Token& ver(size_t k = 0) const {
        static const Token nada{Clase::Signo, {}, {}, {}};
        return m_p + k < m_t->size() ? (*m_t)[m_p + k] : nada;
    }
    bool es(const char* clave, size_t k = 0) const {
        return ver(k).clase == Clase::Nombre && ver(k).clave == QLatin1String(clave);
    }
    bool esSigno(const char* s, size_t k = 0) const {
        return ver(k).clase == Clase::Signo && ver(k).texto == QLatin1String(s);
    }
    const Token& tomar() {
        if (!hay())
            fallar(QStringLiteral("la línea termina antes de tiempo"));
        return (*m_t)[m_p++];
    }
    void esperar(const char* clave) {
        if (!es(clave))
            fallar(QStringLiteral("se esperaba %1").arg(QLatin1String(clave)));
        tomar();
    }
    void esperarSigno(const char* s) {
        if (!esSigno(s))
            fallar(QStringLiteral("se esperaba %1").arg(QLatin1String(s)));
        tomar();
    }
    void finDeLinea() const {
        if (hay())
            fallar(QStringLiteral("algo que el modelo no lee en «%1»").arg(ver().texto));
    }
    // The line at m_i begins with these words.
    bool empieza(std::initializer_list<const char*> palabras) const {
        if (m_i >= m_lineas.size())
            return false;
        const auto& t = m_lineas[m_i].tokens;
        size_t k = 0;
        for (const char* p : palabras) {
            if (k >= t.size() || t[k].clase != Clase::Nombre || t[k].clave != QLatin1String(p))
                return false;
            ++k;
        }
        return true;
    }

    Declarado leerTipo() {
        if (!es("as"))
            return Declarado::Variant;
        tomar();
        const auto t = TipoDeclarado(ver().clave);
        if (ver().clase != Clase::Nombre || !t)
            fallar(QStringLiteral("un tipo que el modelo no conoce: ") + ver().texto);
        tomar();
        if (esSigno("*"))
            fallar(QStringLiteral("una cadena de largo fijo"));
        return *t;
    }

    QString nombreNuevo(const QHash<QString, Declarado>& donde, bool matriz = false) {
        const Token& t = tomar();
        if (t.clase != Clase::Nombre || Reservada(t.clave) || Funciones().contains(t.clave) ||
            Constantes().contains(t.clave))
            fallar(QStringLiteral("un nombre que no puede declararse: ") + t.texto);
        if (t.clave == m_caja || m_otros.contains(t.clave))
            fallar(QStringLiteral("una variable con el nombre de un control: ") + t.texto);
        if (donde.contains(t.clave) ||
            (m_proc && (m_proc->locales.contains(t.clave) || m_proc->estaticas.contains(t.clave))))
            fallar(QStringLiteral("declaración duplicada: ") + t.texto);
        if (esSigno("(") && !matriz)
            fallar(QStringLiteral("una matriz, que el modelo no conoce aquí"));
        return t.clave;
    }

    // A bound of an array as we write it: a whole number, no sign, no constant.
    qint64 limite() {
        const Token& t = tomar();
        if (t.clase != Clase::Numero || (t.valor.tipo != Tipo::Entero && t.valor.tipo != Tipo::Largo) || t.valor.n < 0)
            fallar(QStringLiteral("un límite de matriz que el modelo no lee: ") + t.texto);
        return t.valor.n;
    }

    // `limites`: where arrays may be declared (inside a procedure), their bounds go.
    void leerDeclaraciones(QHash<QString, Declarado>& donde,
                           QHash<QString, std::pair<qint64, qint64>>* limites = nullptr) {
        for (;;) {
            const QString nombre = nombreNuevo(donde, limites != nullptr);
            if (esSigno("(")) {
                // Only "(a To b)": without the lower bound it would hang on Option Base.
                tomar();
                const qint64 desde = limite();
                if (!es("to"))
                    fallar(QStringLiteral("una matriz sin su límite inferior o de más de una dimensión"));
                tomar();
                const qint64 hasta = limite();
                esperarSigno(")");
                if (hasta < desde)
                    fallar(QStringLiteral("una matriz con el límite superior menor que el inferior"));
                limites->insert(nombre, {desde, hasta});
            }
            donde.insert(nombre, leerTipo());
            if (!esSigno(","))
                break;
            tomar();
        }
        finDeLinea();
    }

    void leerSub() {
        esperar("sub");
        auto proc = std::make_unique<Procedimiento>();
        proc->linea = m_linea->numero;
        const Token& nombre = tomar();
        if (nombre.clase != Clase::Nombre || Reservada(nombre.clave))
            fallar(QStringLiteral("se esperaba el nombre del procedimiento"));
        proc->nombre = nombre.clave;
        for (const auto& otro : m_procedimientos)
            if (otro->nombre == proc->nombre)
                fallar(QStringLiteral("procedimiento duplicado: ") + nombre.texto);
        m_proc = proc.get();
        esperarSigno("(");
        while (!esSigno(")")) {
            if (!proc->parametros.empty())
                esperarSigno(",");
            if (es("byval") || es("byref"))
                tomar();
            QHash<QString, Declarado> vistos;
            for (const auto& [n, t] : proc->parametros)
                vistos.insert(n, t);
            const QString p = nombreNuevo(vistos);
            const Declarado t = leerTipo();
            proc->parametros.emplace_back(p, t);
            proc->locales.insert(p, t);
        }
        tomar();
        finDeLinea();
        ++m_i;
        proc->cuerpo = leerBloque({{"end", "sub"}});
        if (m_i >= m_lineas.size())
            throw Fallo{proc->linea, QStringLiteral("falta End Sub")};
        abrir(m_lineas[m_i]);
        tomar();
        tomar();
        finDeLinea();
        ++m_i;
        m_procedimientos.push_back(std::move(proc));
        m_proc = nullptr;
    }

    // Statements up to a line that begins with one of `fin` (left unread at m_i).
    Bloque leerBloque(std::initializer_list<std::initializer_list<const char*>> fin) {
        Bloque b;
        while (m_i < m_lineas.size()) {
            for (const auto& f : fin)
                if (empieza(f))
                    return b;
            abrir(m_lineas[m_i]);
            if (es("end") || es("next") || es("loop") || es("elseif") || es("else") || es("case") || es("wend"))
                fallar(QStringLiteral("el cierre de un bloque que no está abierto"));
            if (auto s = leerSentencia())
                b.push_back(std::move(s));
        }
        return b;
    }

    std::unique_ptr<Sentencia> nueva(Sentencia::K k) {
        auto s = std::make_unique<Sentencia>();
        s->k = k;
        s->linea = m_linea->numero;
        return s;
    }

    // Reads the statement of the line at m_i (and the lines of its block) and moves past it.
    std::unique_ptr<Sentencia> leerSentencia() {
        const int inicio = m_linea->numero;
        if (es("dim") || es("static")) {
            const bool estatica = es("static");
            tomar();
            leerDeclaraciones(estatica ? m_proc->estaticas : m_proc->locales, &m_proc->limites);
            ++m_i;
            return nullptr;
        }
        if (es("if")) {
            auto s = nueva(Sentencia::K::If);
            tomar();
            ExprP c = expresion();
            esperar("then");
            if (hay()) { // the one-line form
                s->ramas.emplace_back(std::move(c), Bloque{});
                s->ramas.back().second.push_back(simple(true));
                if (es("else")) {
                    tomar();
                    s->sino.push_back(simple(true));
                }
                finDeLinea();
                ++m_i;
                return s;
            }
            ++m_i;
            s->ramas.emplace_back(std::move(c), leerBloque({{"elseif"}, {"else"}, {"end", "if"}}));
            for (;;) {
                if (m_i >= m_lineas.size())
                    throw Fallo{inicio, QStringLiteral("falta End If")};
                abrir(m_lineas[m_i]);
                if (es("elseif")) {
                    tomar();
                    ExprP c2 = expresion();
                    esperar("then");
                    finDeLinea();
                    ++m_i;
                    s->ramas.emplace_back(std::move(c2), leerBloque({{"elseif"}, {"else"}, {"end", "if"}}));
                } else if (es("else")) {
                    tomar();
                    finDeLinea();
                    ++m_i;
                    s->sino = leerBloque({{"end", "if"}});
                } else {
                    tomar();
                    tomar();
                    finDeLinea();
                    ++m_i;
                    return s;
                }
            }
        }
        if (es("select")) {
            auto s = nueva(Sentencia::K::Select);
            tomar();
            esperar("case");
            s->valor = expresion();
            finDeLinea();
            ++m_i;
            for (;;) {
                if (m_i >= m_lineas.size())
                    throw Fallo{inicio, QStringLiteral("falta End Select")};
                abrir(m_lineas[m_i]);
                if (empieza({"end", "select"})) {
                    tomar();
                    tomar();
                    finDeLinea();
                    ++m_i;
                    return s;
                }
                if (!es("case"))
                    fallar(QStringLiteral("una sentencia antes del primer Case"));
                tomar();
                Caso caso;
                if (es("else")) {
                    tomar();
                } else {
                    for (;;) {
                        PruebaCaso p;
                        if (es("is")) {
                            tomar();
                            static const QStringList ops = {"=", "<>", "<", ">", "<=", ">="};
                            if (ver().clase != Clase::Signo || !ops.contains(ver().texto))
                                fallar(QStringLiteral("se esperaba una comparación tras Is"));
                            p.op = tomar().texto;
                            p.a = expresion();
                        } else {
                            p.op = QStringLiteral("=");
                            p.a = expresion();
                            if (es("to")) {
                                tomar();
                                p.op = QStringLiteral("to");
                                p.b = expresion();
                            }
                        }
                        caso.pruebas.push_back(std::move(p));
                        if (!esSigno(","))
                            break;
                        tomar();
                    }
                }
                finDeLinea();
                ++m_i;
                caso.cuerpo = leerBloque({{"case"}, {"end", "select"}});
                s->casos.push_back(std::move(caso));
            }
        }
        if (es("for")) {
            auto s = nueva(Sentencia::K::For);
            tomar();
            s->destino = expresion(true);
            if (s->destino->k != Expr::K::Variable)
                fallar(QStringLiteral("el contador de For no es una variable"));
            esperarSigno("=");
            s->valor = expresion();
            esperar("to");
            s->hasta = expresion();
            if (es("step")) {
                tomar();
                s->paso = expresion();
            }
            finDeLinea();
            ++m_i;
            ++m_fors;
            s->cuerpo = leerBloque({{"next"}});
            --m_fors;
            if (m_i >= m_lineas.size())
                throw Fallo{inicio, QStringLiteral("falta Next")};
            abrir(m_lineas[m_i]);
            tomar();
            if (hay() && tomar().clave != s->destino->nombre)
                fallar(QStringLiteral("Next de otro contador"));
            finDeLinea();
            ++m_i;
            return s;
        }
        if (es("do")) {
            auto s = nueva(Sentencia::K::Do);
            tomar();
            auto leerCondicion = [&] {
                if (es("while") || es("until")) {
                    s->mientras = es("while");
                    tomar();
                    s->condicion = expresion();
                }
                finDeLinea();
            };
            leerCondicion();
            s->antes = s->condicion != nullptr;
            ++m_i;
            ++m_dos;
            s->cuerpo = leerBloque({{"loop"}});
            --m_dos;
            if (m_i >= m_lineas.size())
                throw Fallo{inicio, QStringLiteral("falta Loop")};
            abrir(m_lineas[m_i]);
            tomar();
            if (s->antes && hay())
                fallar(QStringLiteral("un Do con condición al principio y al final"));
            leerCondicion();
            ++m_i;
            return s;
        }
        auto s = simple(false);
        finDeLinea();
        ++m_i;
        return s;
    }

    // A statement that fits in one line: assignment, call, Exit. `enIf`: after a one-line If's
    // Then or Else, where it ends at Else.
    std::unique_ptr<Sentencia> simple(bool enIf) {
        if (es("exit")) {
            auto s = nueva(Sentencia::K::Salir);
            tomar();
            if (!es("sub") && !(es("for") && m_fors > 0) && !(es("do") && m_dos > 0))
                fallar(QStringLiteral("un Exit que el modelo no conoce aquí"));
            s->salir = tomar().clave;
            return s;
        }
        if (es("beep")) {
            tomar();
            return nueva(Sentencia::K::Beep);
        }
        if (es("msgbox")) { // MsgBox ("x") too: the parentheses belong to the argument
            auto s = nueva(Sentencia::K::MsgBox);
            tomar();
            s->args.push_back(expresion());
            while (esSigno(",")) {
                tomar();
                s->args.push_back(expresion());
            }
            if (s->args.size() > 3)
                fallar(QStringLiteral("un MsgBox con más argumentos de los que el modelo lee"));
            return s;
        }
        if (es("let"))
            tomar();
        if (ver().clase != Clase::Nombre || Reservada(ver().clave) || Funciones().contains(ver().clave) ||
            Constantes().contains(ver().clave) || (!esSigno("=", 1) && !esSigno("(", 1) && !esSigno(".", 1)))
            fallar(enIf && (es("if") || es("dim")) ? QStringLiteral("un bloque dentro de un If de una línea")
                                                   : QStringLiteral("una sentencia que el modelo no conoce"));
        ExprP destino = expresion(true);
        if (destino->k == Expr::K::Control && destino->propiedad == QLatin1String("setfocus")) {
            auto s = nueva(Sentencia::K::SetFocus);
            s->destino = std::move(destino);
            return s;
        }
        auto s = nueva(Sentencia::K::Asignar);
        esperarSigno("=");
        s->destino = std::move(destino);
        s->valor = expresion();
        return s;
    }

    bool esControl(const QString& clave) const { return clave == m_caja || m_otros.contains(clave); }

    // --- expressions
    // `referencia`: only a variable or a control's property, as assignments take.
    ExprP expresion(bool referencia = false) { return referencia ? primario(true) : nivel(0); }

    // The binary operators by the language's precedence, loosest first; Not stands between And
    // and the comparisons. Xor, Eqv, Imp, Like, Is and ^ are not here: an expression stops
    // before them and the line is refused.
    ExprP nivel(size_t n) {
        static const std::vector<QStringList> niveles = {
            {"or"}, {"and"}, {}, {"=", "<>", "<", ">", "<=", ">="}, {"&"}, {"+", "-"}, {"mod"}, {"\\"}, {"*", "/"}};
        if (n == niveles.size())
            return unario();
        if (niveles[n].isEmpty()) {
            if (!es("not"))
                return nivel(n + 1);
            tomar();
            auto e = std::make_unique<Expr>();
            e->k = Expr::K::Unario;
            e->nombre = QStringLiteral("not");
            e->args.push_back(nivel(n));
            return e;
        }
        ExprP a = nivel(n + 1);
        while (ver().clase != Clase::Texto && ver().clase != Clase::Numero && niveles[n].contains(ver().clave)) {
            auto e = std::make_unique<Expr>();
            e->k = Expr::K::Binario;
            e->nombre = tomar().clave;
            e->args.push_back(std::move(a));
            e->args.push_back(nivel(n + 1));
            a = std::move(e);
        }
        return a;
    }
    ExprP unario() {
        if (esSigno("-") || esSigno("+")) {
            const QString op = tomar().texto;
            auto e = std::make_unique<Expr>();
            e->k = Expr::K::Unario;
            e->nombre = op;
            e->args.push_back(unario());
            return e;
        }
        return primario(false);
    }

    ExprP primario(bool referencia) {
        auto e = std::make_unique<Expr>();
        const Token& t = tomar();
        if (!referencia && (t.clase == Clase::Numero || t.clase == Clase::Texto)) {
            e->k = Expr::K::Literal;
            e->valor = t.valor;
            return e;
        }
        if (!referencia && t.clase == Clase::Signo && t.texto == QLatin1String("(")) {
            e = nivel(0);
            esperarSigno(")");
            return e;
        }
        if (t.clase != Clase::Nombre)
            fallar(QStringLiteral("se esperaba una expresión en «%1»").arg(t.texto));
        if (!referencia && Constantes().contains(t.clave)) {
            e->k = Expr::K::Literal;
            e->valor = Constantes().value(t.clave);
            return e;
        }
        if (!referencia && Funciones().contains(t.clave)) {
            e->k = Expr::K::Funcion;
            e->nombre = t.clave;
            esperarSigno("(");
            while (!esSigno(")")) {
                if (!e->args.empty())
                    esperarSigno(",");
                e->args.push_back(nivel(0));
            }
            tomar();
            const auto [menos, mas] = Funciones().value(t.clave);
            if (int(e->args.size()) < menos || int(e->args.size()) > mas)
                fallar(QStringLiteral("%1 con %2 argumentos").arg(t.texto).arg(e->args.size()));
            return e;
        }
        if (Reservada(t.clave))
            fallar(QStringLiteral("se esperaba una expresión en «%1»").arg(t.texto));
        if (esControl(t.clave))
            return control(t, referencia);
        if (Funciones().contains(t.clave) || Constantes().contains(t.clave))
            fallar(QStringLiteral("no se puede asignar a ") + t.texto);
        if (!m_proc->locales.contains(t.clave) && !m_proc->estaticas.contains(t.clave) && !m_modulo.contains(t.clave)) {
            if (esSigno("("))
                fallar(QStringLiteral("una función o matriz que el modelo no conoce: ") + t.texto);
            if (esSigno("."))
                fallar(QStringLiteral("un objeto que el formulario no tiene: ") + t.texto);
            if (m_explicita)
                fallar(QStringLiteral("variable no definida: ") + t.texto);
            m_proc->locales.insert(t.clave, Declarado::Variant); // declared by its first use
        }
        if (m_proc->limites.contains(t.clave)) {
            if (!esSigno("("))
                fallar(QStringLiteral("una matriz sin su índice: ") + t.texto);
            tomar();
            e->k = Expr::K::Elemento;
            e->nombre = t.clave;
            e->indice = nivel(0);
            esperarSigno(")");
            return e;
        }
        if (esSigno("(") || esSigno("."))
            fallar(QStringLiteral("una variable usada como objeto o matriz: ") + t.texto);
        e->k = Expr::K::Variable;
        e->nombre = t.clave;
        return e;
    }

    ExprP control(const Token& t, bool referencia) {
        auto e = std::make_unique<Expr>();
        e->k = Expr::K::Control;
        e->nombre = t.clave;
        const bool caja = t.clave == m_caja;
        if (esSigno("(")) {
            if (!caja || !m_arreglo)
                fallar(QStringLiteral("un índice en un control que no es de una matriz: ") + t.texto);
            tomar();
            e->indice = nivel(0);
            esperarSigno(")");
        } else if (caja && m_arreglo) {
            fallar(QStringLiteral("un miembro de una matriz de controles sin su índice: ") + t.texto);
        }
        if (esSigno(".")) {
            tomar();
            const Token& p = tomar();
            e->propiedad = p.clave;
        } else if (caja) {
            e->propiedad = QStringLiteral("text"); // the TextBox's default property
        }
        static const QStringList propiedades = {"text", "selstart", "sellength", "locked"};
        if (e->propiedad == QLatin1String("setfocus")) {
            if (!referencia || hay())
                fallar(QStringLiteral("SetFocus donde el modelo no lo lee"));
        } else if (!caja && e->propiedad.isEmpty()) {
            fallar(QStringLiteral("el valor de un control que el modelo no conoce: ") + t.texto);
        } else if (!caja || !propiedades.contains(e->propiedad)) {
            fallar(QStringLiteral("una propiedad que el modelo no conoce: %1.%2").arg(t.texto, e->propiedad));
        }
        return e;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The running form.

struct InterpreteVB::Estado {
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

    QString describir(const Fallo& f) const {
        if (f.linea == 0)
            return QStringLiteral("fuera del código: ") + f.motivo;
        return QStringLiteral("línea %1: %2: %3").arg(f.linea).arg(f.motivo, textos.value(f.linea));
    }

    // --- conversions
    qint64 aEntero(const Valor& v, qint64 menor = -2147483648LL, qint64 mayor = 2147483647LL) const {
        qint64 n = 0;
        switch (v.tipo) {
        case Tipo::Vacio:
            break;
        case Tipo::Real:
            if (!std::isfinite(v.r) || std::fabs(v.r) > 4e18)
                errorVB(6, QStringLiteral("un número demasiado grande"));
            n = qint64(std::nearbyint(v.r)); // half to even, as the language rounds
            break;
        case Tipo::Cadena: {
            bool ok = false;
            n = QString::fromLatin1(v.s).trimmed().toLongLong(&ok);
            if (!ok)
                errorVB(13, QStringLiteral("el texto «%1» no es un número entero").arg(cp1252::decodificar(v.s)));
            break;
        }
        default:
            n = v.n;
        }
        if (n < menor || n > mayor)
            errorVB(6, QString::number(n));
        return n;
    }
    QByteArray aCadena(const Valor& v, const char* uso) const {
        switch (v.tipo) {
        case Tipo::Cadena:
            return v.s;
        case Tipo::Vacio:
            return {};
        case Tipo::Entero:
        case Tipo::Largo:
            return QByteArray::number(v.n);
        default:
            // True and 1.5 are written in the system's language: "Verdadero", "1,5".
            fallar(QStringLiteral("%1 de un valor que se escribe según el idioma del sistema").arg(QLatin1String(uso)));
        }
    }
    bool aBooleano(const Valor& v) const {
        if (v.tipo == Tipo::Cadena)
            fallar(QStringLiteral("un texto usado como condición"));
        return v.tipo == Tipo::Real ? v.r != 0 : v.n != 0;
    }
    Valor convertir(const Valor& v, Declarado t) const {
        switch (t) {
        case Declarado::Integer:
            return Numero(aEntero(v, -32768, 32767), Tipo::Entero);
        case Declarado::Byte:
            return Numero(aEntero(v, 0, 255), Tipo::Entero);
        case Declarado::Long:
            return Numero(aEntero(v), Tipo::Largo);
        case Declarado::Boolean:
            return Booleano(aBooleano(v));
        case Declarado::String:
            return Cadena(aCadena(v, "una asignación a String"));
        case Declarado::Single:
        case Declarado::Double: {
            if (v.tipo == Tipo::Cadena)
                fallar(QStringLiteral("un texto asignado a un número con decimales"));
            const double r = v.tipo == Tipo::Real ? v.r : double(v.n);
            return {Tipo::Real, 0, t == Declarado::Single ? double(float(r)) : r, {}, {}};
        }
        case Declarado::Variant:
            break;
        }
        return v;
    }

    // --- variables
    std::pair<Declarado, Valor>& variable(Marco& marco, Procedimiento& proc, const QString& nombre) {
        if (auto it = marco.find(nombre); it != marco.end())
            return *it;
        if (auto it = proc.valoresEstaticos.find(nombre); it != proc.valoresEstaticos.end())
            return *it;
        return modulo[nombre]; // the reader made sure it is declared
    }

    // The array a variable holds, with `i` checked against its bounds.
    Matriz& elementos(Marco& m, Procedimiento& p, const QString& nombre, qint64 i) {
        Matriz& a = *variable(m, p, nombre).second.matriz;
        if (i < a.desde || i > a.hasta)
            errorVB(9, QStringLiteral("%1(%2)").arg(nombre).arg(i));
        return a;
    }

    Valor inicial(const Procedimiento& p, const QString& nombre, Declarado t) const {
        const auto it = p.limites.constFind(nombre);
        if (it == p.limites.constEnd())
            return PorOmision(t);
        Valor v;
        v.tipo = Tipo::Matriz;
        v.matriz = std::make_shared<Matriz>(Matriz{t, it->first, it->second, {}});
        return v;
    }

    // CStr writes a whole number as its digits. A number with decimals comes out in the system's
    // language: only a literal is written here, whose digits are known, with the separator the
    // form's system has; a computed one could need digits the model cannot promise.
    Valor cstr(const Valor& v, bool literal) const {
        switch (v.tipo) {
        case Tipo::Entero:
        case Tipo::Largo:
            return Cadena(QByteArray::number(v.n));
        case Tipo::Cadena:
        case Tipo::Vacio:
            return Cadena(v.s);
        case Tipo::Real: {
            const QString digitos = QString::number(v.r, 'g', 15);
            const double a = std::fabs(v.r);
            const auto separador = cp1252::codificar(QString(formulario.separadorDecimal));
            if (!literal || a < 0.1 || a >= 1e9 || digitos.contains(QLatin1Char('e')) || !separador ||
                separador->size() != 1)
                fallar(QStringLiteral("CStr de un número con decimales que el modelo no sabe escribir"));
            return Cadena(digitos.toLatin1().replace('.', *separador));
        }
        default:
            fallar(QStringLiteral("CStr de un valor que se escribe según el idioma del sistema"));
        }
    }

    // --- expressions
    Valor evaluar(const Expr& e, Marco& m, Procedimiento& p) {
        switch (e.k) {
        case Expr::K::Literal:
            return e.valor;
        case Expr::K::Variable:
            return variable(m, p, e.nombre).second;
        case Expr::K::Elemento: {
            const qint64 i = aEntero(evaluar(*e.indice, m, p));
            const Matriz& a = elementos(m, p, e.nombre, i);
            return a.valores.value(i, PorOmision(a.tipo));
        }
        case Expr::K::Control:
            comprobarIndice(e, m, p);
            if (e.propiedad == QLatin1String("text"))
                return Cadena(texto);
            if (e.propiedad == QLatin1String("selstart"))
                return Numero(selStart, Tipo::Largo);
            if (e.propiedad == QLatin1String("sellength"))
                return Numero(selLength, Tipo::Largo);
            return Booleano(locked);
        case Expr::K::Funcion: {
            std::vector<Valor> a;
            for (const auto& x : e.args)
                a.push_back(evaluar(*x, m, p));
            if (e.nombre == QLatin1String("cstr"))
                return cstr(a[0], e.args[0]->k == Expr::K::Literal);
            return funcion(e.nombre, a);
        }
        case Expr::K::Unario: {
            const Valor a = evaluar(*e.args[0], m, p);
            if (e.nombre == QLatin1String("not")) {
                if (a.tipo == Tipo::Booleano || a.tipo == Tipo::Vacio)
                    return Booleano(a.n == 0);
                return Numero(~aEntero(a), a.tipo == Tipo::Entero ? Tipo::Entero : Tipo::Largo);
            }
            return aritmetica(e.nombre == QLatin1String("-") ? "neg" : "pos", Numero(0, Tipo::Entero), a);
        }
        case Expr::K::Binario:
            break;
        }
        // Both sides always: And and Or do not stop at the first operand.
        const Valor a = evaluar(*e.args[0], m, p);
        const Valor b = evaluar(*e.args[1], m, p);
        return operar(e.nombre, a, b);
    }

    Valor operar(const QString& op, const Valor& a, const Valor& b) const {
        if (op == QLatin1String("&"))
            return Cadena(aCadena(a, "una concatenación") + aCadena(b, "una concatenación"));
        if (op == QLatin1String("and") || op == QLatin1String("or")) {
            const bool y = op == QLatin1String("and");
            if (a.tipo == Tipo::Cadena || b.tipo == Tipo::Cadena)
                errorVB(13, QStringLiteral("un texto en ") + op);
            if (a.tipo == Tipo::Booleano && b.tipo == Tipo::Booleano)
                return Booleano(y ? (a.n && b.n) : (a.n || b.n));
            const qint64 x = aEntero(a), z = aEntero(b);
            const Tipo t =
                (a.tipo == Tipo::Largo || b.tipo == Tipo::Largo || a.tipo == Tipo::Real || b.tipo == Tipo::Real)
                    ? Tipo::Largo
                    : Tipo::Entero;
            return Numero(y ? (x & z) : (x | z), t);
        }
        static const QStringList comparaciones = {"=", "<>", "<", ">", "<=", ">="};
        if (comparaciones.contains(op)) {
            int c = 0;
            if (a.tipo == Tipo::Cadena || b.tipo == Tipo::Cadena) {
                if (!(a.tipo == Tipo::Cadena || a.tipo == Tipo::Vacio) ||
                    !(b.tipo == Tipo::Cadena || b.tipo == Tipo::Vacio))
                    fallar(QStringLiteral("una comparación de un texto con un número"));
                // Option Compare Binary: byte by byte.
                const QByteArray& x = a.s;
                const QByteArray& z = b.s;
                for (qsizetype i = 0; c == 0 && i < qMin(x.size(), z.size()); ++i)
                    c = int(uchar(x.at(i))) - int(uchar(z.at(i)));
                if (c == 0)
                    c = x.size() < z.size() ? -1 : (x.size() > z.size() ? 1 : 0);
            } else {
                const double x = a.tipo == Tipo::Real ? a.r : double(a.n);
                const double z = b.tipo == Tipo::Real ? b.r : double(b.n);
                c = x < z ? -1 : (x > z ? 1 : 0);
            }
            return Booleano(op == QLatin1String("=")    ? c == 0
                            : op == QLatin1String("<>") ? c != 0
                            : op == QLatin1String("<")  ? c < 0
                            : op == QLatin1String(">")  ? c > 0
                            : op == QLatin1String("<=") ? c <= 0
                                                        : c >= 0);
        }
        if (op == QLatin1String("+") && a.tipo == Tipo::Cadena && b.tipo == Tipo::Cadena)
            return Cadena(a.s + b.s);
        return aritmetica(op, a, b);
    }

    Valor aritmetica(const QString& op, const Valor& a, const Valor& b) const {
        if (!EsNumerico(a) || !EsNumerico(b))
            fallar(QStringLiteral("un texto en una operación aritmética (%1)").arg(op));
        auto rango = [](const Valor& v) { return v.tipo == Tipo::Real ? 2 : (v.tipo == Tipo::Largo ? 1 : 0); };
        const int r = qMax(rango(a), rango(b));
        if (op == QLatin1String("\\") || op == QLatin1String("mod")) {
            const qint64 x = aEntero(a), z = aEntero(b);
            if (z == 0)
                errorVB(11, op);
            const qint64 n = op == QLatin1String("mod") ? x % z : x / z;
            return Numero(n, r == 0 ? Tipo::Entero : Tipo::Largo);
        }
        if (r == 2 || op == QLatin1String("/")) {
            const double x = a.tipo == Tipo::Real ? a.r : double(a.n);
            const double z = b.tipo == Tipo::Real ? b.r : double(b.n);
            if (op == QLatin1String("/") && z == 0)
                errorVB(11, op);
            const double v = op == QLatin1String("+")     ? x + z
                             : op == QLatin1String("-")   ? x - z
                             : op == QLatin1String("*")   ? x * z
                             : op == QLatin1String("/")   ? x / z
                             : op == QLatin1String("neg") ? -z
                                                          : z;
            return {Tipo::Real, 0, v, {}, {}};
        }
        const qint64 x = a.n, z = b.n;
        const qint64 n = op == QLatin1String("+")     ? x + z
                         : op == QLatin1String("-")   ? x - z
                         : op == QLatin1String("*")   ? x * z
                         : op == QLatin1String("neg") ? -z
                                                      : z;
        // An Integer result that leaves 16 bits overflows, whatever it is assigned to.
        const qint64 limite = r == 0 ? 32767 : 2147483647LL;
        if (n > limite || n < -limite - 1)
            errorVB(6, QString::number(n));
        return Numero(n, r == 0 ? Tipo::Entero : Tipo::Largo);
    }

    QByteArray textoDe(const Valor& v, const QString& funcion) const {
        if (v.tipo != Tipo::Cadena && v.tipo != Tipo::Vacio)
            fallar(QStringLiteral("%1 de un número, que el modelo no convierte").arg(funcion));
        return v.s;
    }

    Valor funcion(const QString& f, const std::vector<Valor>& a) {
        if (f == QLatin1String("chr") || f == QLatin1String("chr$")) {
            const qint64 n = aEntero(a[0]);
            // A Western code page has 256 characters; anything else is refused at run time.
            if (n < 0 || n > 255)
                errorVB(5, QStringLiteral("Chr(%1)").arg(n));
            return Cadena(QByteArray(1, char(n)));
        }
        if (f == QLatin1String("asc")) {
            const QByteArray s = textoDe(a[0], QStringLiteral("Asc"));
            if (s.isEmpty())
                errorVB(5, QStringLiteral("Asc(\"\")"));
            return Numero(uchar(s.at(0)), Tipo::Entero);
        }
        if (f == QLatin1String("len"))
            return Numero(textoDe(a[0], QStringLiteral("Len")).size(), Tipo::Largo);
        if (f == QLatin1String("instr")) {
            const bool conInicio = a.size() == 3;
            const qint64 inicio = conInicio ? aEntero(a[0]) : 1;
            if (inicio < 1)
                errorVB(5, QStringLiteral("InStr desde %1").arg(inicio));
            const QByteArray s = textoDe(a[conInicio ? 1 : 0], QStringLiteral("InStr"));
            const QByteArray t = textoDe(a[conInicio ? 2 : 1], QStringLiteral("InStr"));
            if (s.isEmpty() || inicio > s.size())
                return Numero(0, Tipo::Largo);
            if (t.isEmpty())
                return Numero(inicio, Tipo::Largo);
            return Numero(s.indexOf(t, inicio - 1) + 1, Tipo::Largo);
        }
        if (f.startsWith(QLatin1String("mid"))) {
            const QByteArray s = textoDe(a[0], QStringLiteral("Mid"));
            const qint64 inicio = aEntero(a[1]);
            const qint64 largo = a.size() == 3 ? aEntero(a[2]) : s.size();
            if (inicio < 1 || largo < 0)
                errorVB(5, QStringLiteral("Mid desde %1 con %2").arg(inicio).arg(largo));
            return Cadena(s.mid(qMin<qint64>(inicio - 1, s.size()), largo));
        }
        if (f.startsWith(QLatin1String("left")) || f.startsWith(QLatin1String("right"))) {
            const QByteArray s = textoDe(a[0], QStringLiteral("Left o Right"));
            const qint64 n = aEntero(a[1]);
            if (n < 0)
                errorVB(5, QStringLiteral("un largo negativo"));
            return Cadena(f.startsWith(QLatin1String("left")) ? s.left(n) : s.right(n));
        }
        // MsgBox, also called as a function.
        MensajeVB m;
        m.texto = cp1252::decodificar(aCadena(a[0], "el texto de MsgBox"));
        m.botones = a.size() > 1 ? int(aEntero(a[1])) : 0;
        m.titulo = a.size() > 2 ? cp1252::decodificar(aCadena(a[2], "el título de MsgBox")) : QString();
        if ((m.botones & 7) != 0)
            fallar(QStringLiteral("un MsgBox con botones a elegir: el modelo no sabe cuál se pulsa"));
        mensajes.append(m);
        return Numero(1, Tipo::Largo); // vbOK
    }

    void comprobarIndice(const Expr& e, Marco& m, Procedimiento& p) {
        if (!e.indice)
            return;
        const qint64 i = aEntero(evaluar(*e.indice, m, p));
        if (i != *formulario.indice)
            errorVB(340, QStringLiteral("%1(%2)").arg(formulario.sCaja).arg(i));
    }

    // --- statements
    enum class Salida { Sigue, Sub, For, Do };

    void vuelta() {
        if (++pasos > 1000000)
            fallar(QStringLiteral("un bucle que no termina"));
    }

    Salida ejecutar(const Bloque& b, Marco& m, Procedimiento& p) {
        for (const auto& s : b) {
            const Salida r = ejecutar(*s, m, p);
            if (r != Salida::Sigue)
                return r;
        }
        return Salida::Sigue;
    }

    Salida ejecutar(const Sentencia& s, Marco& m, Procedimiento& p) {
        linea = s.linea;
        switch (s.k) {
        case Sentencia::K::Asignar:
            asignar(*s.destino, evaluar(*s.valor, m, p), m, p);
            break;
        case Sentencia::K::MsgBox: {
            std::vector<Valor> a;
            for (const auto& x : s.args)
                a.push_back(evaluar(*x, m, p));
            funcion(QStringLiteral("msgbox"), a);
            break;
        }
        case Sentencia::K::Beep:
            ++pitidos;
            break;
        case Sentencia::K::SetFocus: {
            comprobarIndice(*s.destino, m, p);
            foco =
                s.destino->nombre == formulario.sCaja.toLower() ? formulario.sCaja : nombreControl(s.destino->nombre);
            enfoques.append(foco);
            break;
        }
        case Sentencia::K::If:
            for (const auto& [c, cuerpo] : s.ramas) {
                linea = s.linea;
                if (aBooleano(evaluar(*c, m, p)))
                    return ejecutar(cuerpo, m, p);
            }
            return ejecutar(s.sino, m, p);
        case Sentencia::K::Select: {
            const Valor v = evaluar(*s.valor, m, p);
            for (const Caso& c : s.casos) {
                bool entra = c.pruebas.empty();
                for (const PruebaCaso& pr : c.pruebas) {
                    const Valor a = evaluar(*pr.a, m, p);
                    if (pr.op == QLatin1String("to"))
                        entra = entra || (comparar(QStringLiteral(">="), v, a) &&
                                          comparar(QStringLiteral("<="), v, evaluar(*pr.b, m, p)));
                    else
                        entra = entra || comparar(pr.op, v, a);
                }
                if (entra)
                    return ejecutar(c.cuerpo, m, p);
            }
            break;
        }
        case Sentencia::K::For: {
            const Valor desde = evaluar(*s.valor, m, p);
            const Valor hasta = evaluar(*s.hasta, m, p);
            const Valor paso = s.paso ? evaluar(*s.paso, m, p) : Numero(1, Tipo::Entero);
            const bool sube = !comparar(QStringLiteral("<"), paso, Numero(0, Tipo::Entero));
            asignar(*s.destino, desde, m, p);
            for (;;) {
                linea = s.linea;
                const Valor i = evaluar(*s.destino, m, p);
                if (!comparar(sube ? QStringLiteral("<=") : QStringLiteral(">="), i, hasta))
                    break;
                vuelta();
                const Salida r = ejecutar(s.cuerpo, m, p);
                if (r == Salida::For)
                    break;
                if (r != Salida::Sigue)
                    return r;
                linea = s.linea;
                asignar(*s.destino, aritmetica(QStringLiteral("+"), evaluar(*s.destino, m, p), paso), m, p);
            }
            break;
        }
        case Sentencia::K::Do:
            for (;;) {
                linea = s.linea;
                if (s.antes && aBooleano(evaluar(*s.condicion, m, p)) != s.mientras)
                    break;
                vuelta();
                const Salida r = ejecutar(s.cuerpo, m, p);
                if (r == Salida::Do)
                    break;
                if (r != Salida::Sigue)
                    return r;
                linea = s.linea;
                if (!s.antes && s.condicion && aBooleano(evaluar(*s.condicion, m, p)) != s.mientras)
                    break;
            }
            break;
        case Sentencia::K::Salir:
            return s.salir == QLatin1String("sub")   ? Salida::Sub
                   : s.salir == QLatin1String("for") ? Salida::For
                                                     : Salida::Do;
        }
        return Salida::Sigue;
    }

    bool comparar(const QString& op, const Valor& a, const Valor& b) const { return operar(op, a, b).n != 0; }

    QString nombreControl(const QString& clave) const {
        for (const QString& o : formulario.otrosControles)
            if (o.toLower() == clave)
                return o;
        return clave;
    }

    void asignar(const Expr& destino, const Valor& v, Marco& m, Procedimiento& p) {
        if (destino.k == Expr::K::Variable) {
            auto& var = variable(m, p, destino.nombre);
            var.second = convertir(v, var.first);
            return;
        }
        if (destino.k == Expr::K::Elemento) {
            const qint64 i = aEntero(evaluar(*destino.indice, m, p));
            Matriz& a = elementos(m, p, destino.nombre, i);
            a.valores.insert(i, convertir(v, a.tipo));
            return;
        }
        comprobarIndice(destino, m, p);
        const QString& prop = destino.propiedad;
        if (prop == QLatin1String("text")) {
            asignarTexto(aCadena(v, "una asignación a Text"));
        } else if (prop == QLatin1String("selstart")) {
            const qint64 n = aEntero(v);
            if (n < 0)
                errorVB(380, QStringLiteral("SelStart = %1").arg(n));
            selStart = int(qMin<qint64>(n, texto.size()));
            selLength = 0;
        } else if (prop == QLatin1String("sellength")) {
            const qint64 n = aEntero(v);
            if (n < 0)
                errorVB(380, QStringLiteral("SelLength = %1").arg(n));
            selLength = int(qMin<qint64>(n, texto.size() - selStart));
        } else {
            locked = aBooleano(v);
        }
    }

    void asignarTexto(const QByteArray& nuevo) {
        if (nuevo == texto && change)
            fallar(QStringLiteral("Text recibe el texto que ya tiene: el modelo no sabe si Change se dispara"));
        deshacer.reset(); // setting Text empties the box's undo
        escribiendo = false;
        cambiarTexto(nuevo, 0);
    }

    // --- events
    void llamar(Procedimiento& p, std::vector<Valor>& args) {
        if (++profundidad > 200)
            errorVB(28, QStringLiteral("eventos que se disparan sin fin"));
        if (!p.estaticasCreadas) {
            for (auto it = p.estaticas.cbegin(); it != p.estaticas.cend(); ++it)
                p.valoresEstaticos.insert(it.key(), {it.value(), inicial(p, it.key(), it.value())});
            p.estaticasCreadas = true;
        }
        Marco m;
        for (auto it = p.locales.cbegin(); it != p.locales.cend(); ++it)
            m.insert(it.key(), {it.value(), inicial(p, it.key(), it.value())});
        for (size_t i = 0; i < args.size(); ++i)
            m[p.parametros[i].first].second = convertir(args[i], p.parametros[i].second);
        const int antes = linea;
        ejecutar(p.cuerpo, m, p);
        linea = antes;
        for (size_t i = 0; i < args.size(); ++i) // parameters are ByRef: the handler's KeyAscii comes back
            args[i] = m.value(p.parametros[i].first).second;
        --profundidad;
    }

    std::vector<Valor> conIndice(std::vector<Valor> a) const {
        if (formulario.indice)
            a.insert(a.begin(), Numero(*formulario.indice, Tipo::Entero));
        return a;
    }

    void cambiarTexto(const QByteArray& nuevo, int caret) {
        const bool cambia = nuevo != texto;
        texto = nuevo;
        selStart = caret;
        selLength = 0;
        if (!cambia)
            return;
        ++cambios;
        if (change) {
            auto a = conIndice({});
            llamar(*change, a);
        }
    }

    // What the user does to the text: typing, Backspace, paste, cut.
    void editar(const QByteArray& inserto, bool tecleado) {
        if (!(tecleado && escribiendo && selLength == 0 && selStart == finEscritura))
            deshacer = texto;
        QByteArray t = texto;
        t.replace(selStart, selLength, inserto);
        const int caret = selStart + int(inserto.size());
        escribiendo = tecleado;
        finEscritura = caret;
        cambiarTexto(t, caret);
    }

    void aplicarTecla(int k) {
        if (k == 3) {
            if (selLength > 0)
                portapapeles = texto.mid(selStart, selLength);
            return;
        }
        if (locked)
            return;
        if (k >= 32) {
            editar(QByteArray(1, char(k)), true);
        } else if (k == 8) {
            if (selLength == 0 && selStart == 0)
                return;
            if (selLength == 0) {
                --selStart;
                selLength = 1;
            }
            editar({}, false);
        } else if (k == 22) {
            pegarTexto(portapapeles);
        } else if (k == 24) {
            if (selLength == 0)
                return;
            portapapeles = texto.mid(selStart, selLength);
            editar({}, false);
        } else if (k == 26) {
            if (!deshacer)
                return;
            const QByteArray ahora = texto;
            const QByteArray previo = *deshacer;
            deshacer = ahora; // a second undo takes the step back again
            escribiendo = false;
            cambiarTexto(previo, int(previo.size()));
        }
        // Enter and the other control codes put nothing in a one-line box.
    }

    void pegarTexto(QByteArray t) {
        if (locked)
            return;
        // A one-line box takes what comes before the first line break.
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t.at(i) == '\r' || t.at(i) == '\n') {
                t.truncate(i);
                break;
            }
        if (t.isEmpty() && selLength == 0)
            return;
        editar(t, false);
    }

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

InterpreteVB::InterpreteVB(const QString& modulo, const FormularioVB& formulario) : d(std::make_unique<Estado>()) {
    d->formulario = formulario;
    d->foco = formulario.sCaja;
    try {
        std::vector<Linea> lineas = Lineas(modulo, d->textos);
        Lector lector(lineas, formulario);
        lector.leerModulo();
        for (auto it = lector.m_modulo.cbegin(); it != lector.m_modulo.cend(); ++it)
            d->modulo.insert(it.key(), {it.value(), PorOmision(it.value())});
        d->procedimientos = std::move(lector.m_procedimientos);

        // The events of the form's controls: only the three of the box that the model fires,
        // with the parameters the language demands of them.
        QStringList controles = formulario.otrosControles;
        controles.prepend(formulario.sCaja);
        controles.append(QStringLiteral("Form"));
        for (const auto& p : d->procedimientos) {
            QString dueno;
            for (const QString& c : controles)
                if (p->nombre.startsWith(c.toLower() + QLatin1Char('_')) && c.size() > dueno.size())
                    dueno = c;
            if (dueno.isEmpty())
                continue;
            const QString evento = p->nombre.mid(dueno.size() + 1);
            QVector<Declarado> tipos;
            Procedimiento** destino = nullptr;
            if (dueno == formulario.sCaja && evento == QLatin1String("keypress")) {
                tipos = {Declarado::Integer};
                destino = &d->keyPress;
            } else if (dueno == formulario.sCaja && evento == QLatin1String("change")) {
                destino = &d->change;
            } else if (dueno == formulario.sCaja && evento == QLatin1String("mousedown")) {
                tipos = {Declarado::Integer, Declarado::Integer, Declarado::Single, Declarado::Single};
                destino = &d->mouseDown;
            } else {
                throw Fallo{p->linea, QStringLiteral("un evento que el modelo no dispara: ") + p->nombre};
            }
            if (formulario.indice)
                tipos.prepend(Declarado::Integer);
            bool coincide = size_t(tipos.size()) == p->parametros.size();
            for (qsizetype i = 0; coincide && i < tipos.size(); ++i)
                coincide = p->parametros[size_t(i)].second == tipos[i];
            if (!coincide)
                throw Fallo{p->linea, QStringLiteral("la declaración no coincide con la del evento")};
            *destino = p.get();
        }
    } catch (const Fallo& f) {
        d->error = d->describir(f);
    }
}

InterpreteVB::~InterpreteVB() = default;

const QString& InterpreteVB::error() const {
    return d->error;
}

bool InterpreteVB::teclear(int keyAscii) {
    return d->ruta([&] {
        d->linea = 0;
        if (keyAscii < 1 || keyAscii > 255)
            d->fallar(QStringLiteral("una tecla con el código %1, que un teclado occidental no da").arg(keyAscii));
        d->foco = d->formulario.sCaja; // keys go to the box: the user is typing in it
        int k = keyAscii;
        if (d->keyPress) {
            auto a = d->conIndice({Numero(k, Tipo::Entero)});
            d->llamar(*d->keyPress, a);
            k = int(d->aEntero(a.back()));
            if (k < 0 || k > 255)
                d->fallar(QStringLiteral("KeyPress devolvió KeyAscii = %1").arg(k));
        }
        if (k != 0)
            d->aplicarTecla(k);
    });
}

bool InterpreteVB::pegar(const QString& texto) {
    return d->ruta([&] {
        d->linea = 0;
        const auto bytes = cp1252::codificar(texto);
        if (!bytes)
            d->fallar(QStringLiteral("pegar un texto que Windows-1252 no tiene"));
        d->pegarTexto(*bytes);
    });
}

bool InterpreteVB::fijarTexto(const QString& texto) {
    return d->ruta([&] {
        d->linea = 0;
        const auto bytes = cp1252::codificar(texto);
        if (!bytes)
            d->fallar(QStringLiteral("un texto que Windows-1252 no tiene"));
        d->asignarTexto(*bytes);
    });
}

bool InterpreteVB::pulsarRaton(int boton, int shift) {
    return d->ruta([&] {
        d->linea = 0;
        if (!d->mouseDown)
            return;
        auto a = d->conIndice({Numero(boton, Tipo::Entero), Numero(shift, Tipo::Entero),
                               Valor{Tipo::Real, 0, 0, {}, {}}, Valor{Tipo::Real, 0, 0, {}, {}}});
        d->llamar(*d->mouseDown, a);
    });
}

void InterpreteVB::seleccionar(int inicio, int largo) {
    d->selStart = qBound(0, inicio, int(d->texto.size()));
    d->selLength = qBound(0, largo, int(d->texto.size()) - d->selStart);
    d->escribiendo = false;
}

QString InterpreteVB::texto() const {
    return cp1252::decodificar(d->texto);
}
int InterpreteVB::selStart() const {
    return d->selStart;
}
int InterpreteVB::selLength() const {
    return d->selLength;
}
bool InterpreteVB::bloqueada() const {
    return d->locked;
}
QString InterpreteVB::portapapeles() const {
    return cp1252::decodificar(d->portapapeles);
}
bool InterpreteVB::fijarPortapapeles(const QString& texto) {
    return d->ruta([&] {
        d->linea = 0;
        const auto bytes = cp1252::codificar(texto);
        if (!bytes)
            d->fallar(QStringLiteral("un portapapeles que Windows-1252 no tiene"));
        d->portapapeles = *bytes;
    });
}
QString InterpreteVB::foco() const {
    return d->foco;
}
const QStringList& InterpreteVB::enfoques() const {
    return d->enfoques;
}
const QVector<MensajeVB>& InterpreteVB::mensajes() const {
    return d->mensajes;
}
int InterpreteVB::pitidos() const {
    return d->pitidos;
}
int InterpreteVB::cambios() const {
    return d->cambios;
}

} // namespace quertix::pruebas
