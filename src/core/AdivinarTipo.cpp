#include "core/AdivinarTipo.h"

#include "core/ClasesFijas.h"
#include "core/EstadoPrincipal.h"
#include "core/PanelOpciones.h"

#include <initializer_list>

namespace quertix {

bool TipoTextBox::operator==(const TipoTextBox& o) const {
    return preset == o.preset && manual == o.manual && letras == o.letras && caso == o.caso && tilde == o.tilde &&
           espacios == o.espacios && numeros == o.numeros && operadores == o.operadores && signos == o.signos &&
           caracteres == o.caracteres && numeroBienFormado == o.numeroBienFormado && decimales == o.decimales;
}

namespace {

TipoTextBox DePreset(Preset p) {
    TipoTextBox t;
    t.preset = p;
    return t;
}

// Money and measures: the number's form, with two decimals as prices are written.
TipoTextBox Importe() {
    TipoTextBox t = DePreset(Preset::Decimales);
    t.numeroBienFormado = true;
    t.decimales = 2;
    return t;
}

TipoTextBox Digitos(const QString& ademas = QString()) {
    TipoTextBox t;
    t.manual = true;
    t.numeros = true;
    t.caracteres = ademas;
    return t;
}

// One row of the table: the words (without accents, lower case) and the kind they tell.
// A word matches a word of the name exactly; one of five letters or more also matches the
// start of a longer word ("precios", "fechanac"), when no word matched whole. English puts the word that tells the kind
// last ("birthDate", "unitPrice"), Spanish and Portuguese first ("fechaNacimiento"): a row
// marked english is taken only when no other row matched, and then its last match.
struct Regla {
    std::initializer_list<const char*> palabras;
    TipoTextBox (*tipo)();
    bool ingles;
};

const Regla kReglas[] = {
    // Spanish and Portuguese (and the words English shares with them).
    {{"edad", "idade", "cantidad", "cant", "quantidade", "qtd", "qtde", "unidades", "stock", "estoque"},
     [] { return DePreset(Preset::Enteros); },
     false},
    {{"precio", "preco", "importe", "monto", "montante", "valor", "total", "subtotal", "saldo", "costo", "custo",
      "sueldo", "salario", "descuento", "desconto", "iva"},
     Importe,
     false},
    {{"email", "correo", "mail"}, [] { return DePreset(Preset::Email); }, false},
    {{"clave", "contrasena", "senha", "password", "pass", "pwd"}, [] { return DePreset(Preset::Password); }, false},
    {{"telefono", "fone", "tel", "cel", "celular", "movil", "fax"},
     [] { return Digitos(QStringLiteral("-() +")); },
     false},
    {{"fecha", "data"}, [] { return Digitos(QStringLiteral("/")); }, false},
    {{"nombre", "nome", "apellido", "sobrenome", "ciudad", "cidade"}, [] { return DePreset(Preset::Literal); }, false},
    {{"direccion", "endereco", "domicilio", "calle", "rua"}, [] { return DePreset(Preset::LiteralSimbolos); }, false},
    {{"codigo", "cod", "dni", "cpf", "cnpj", "rut", "ruc", "cuit", "cuil", "nit", "cp", "cep"},
     [] { return Digitos(); },
     false},
    // English.
    {{"age", "qty", "quantity", "count"}, [] { return DePreset(Preset::Enteros); }, true},
    {{"price", "amount", "cost", "salary", "discount", "balance"}, Importe, true},
    {{"phone", "mobile"}, [] { return Digitos(QStringLiteral("-() +")); }, true},
    {{"date"}, [] { return Digitos(QStringLiteral("/")); }, true},
    {{"name", "surname", "city"}, [] { return DePreset(Preset::Literal); }, true},
    {{"address", "street"}, [] { return DePreset(Preset::LiteralSimbolos); }, true},
    {{"code", "zip"}, [] { return Digitos(); }, true},
};

// The prefixes a TextBox's name starts with, longest first.
const char* const kPrefijos[] = {"textbox", "txtbox", "text", "txt", "txb", "edt", "tb", "tx", "t"};

bool EsPrefijo(const QString& palabra) {
    for (const char* p : kPrefijos)
        if (palabra == QLatin1String(p))
            return true;
    return false;
}

// 2: the word is the key; 1: the key of five letters or more starts it; 0: no match.
int Coincidencia(const QString& palabra, const char* clave) {
    const QLatin1String c(clave);
    if (palabra == c)
        return 2;
    return c.size() >= 5 && palabra.startsWith(c) ? 1 : 0;
}

// The row and the key a word matches best, or null; `grado` as Coincidencia gives it.
const Regla* ReglaDe(const QString& palabra, QString& clave, int& grado) {
    const Regla* mejor = nullptr;
    grado = 0;
    for (const Regla& r : kReglas)
        for (const char* c : r.palabras) {
            const int g = Coincidencia(palabra, c);
            if (g > grado) {
                grado = g;
                mejor = &r;
                clave = QLatin1String(c);
            }
        }
    return mejor;
}

const Regla* ReglaDe(const QString& palabra, QString& clave) {
    int grado = 0;
    return ReglaDe(palabra, clave, grado);
}

QString SinTildes(const QString& texto) {
    QString r;
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c);
    return r;
}

QString Comillas(const QString& t) {
    return QString::fromUtf16(u"\u00AB") + t + QString::fromUtf16(u"\u00BB");
}

// A numeric Format: the decimals are the digit places after its first separator.
int DecimalesDeFormato(const QString& formato) {
    const qsizetype punto = formato.indexOf(QLatin1Char('.'));
    if (punto < 0)
        return 0;
    int n = 0;
    for (qsizetype i = punto + 1;
         i < formato.size() && (formato.at(i) == QLatin1Char('0') || formato.at(i) == QLatin1Char('#')); ++i)
        ++n;
    return n;
}

} // namespace

QStringList PalabrasDelNombre(const QString& nombre) {
    QStringList palabras;
    QString actual;
    const auto cerrar = [&] {
        if (!actual.isEmpty())
            palabras.append(SinTildes(actual).toLower());
        actual.clear();
    };
    for (qsizetype i = 0; i < nombre.size(); ++i) {
        const QChar c = nombre.at(i);
        if (!c.isLetter()) {
            cerrar();
            continue;
        }
        if (c.isUpper() && !actual.isEmpty()) {
            const bool trasMinuscula = actual.back().isLower();
            // "TXTPrecio": the last capital of a run starts the next word.
            const bool empiezaPalabra = i + 1 < nombre.size() && nombre.at(i + 1).isLower();
            if (trasMinuscula || empiezaPalabra)
                cerrar();
        }
        actual.append(c);
    }
    cerrar();
    if (palabras.size() > 1 && EsPrefijo(palabras.first()))
        palabras.removeFirst();
    return palabras;
}

TipoAdivinado AdivinarTipo(const PistasTextBox& pistas) {
    if (pistas.conPasswordChar)
        return {DePreset(Preset::Password), QStringLiteral("PasswordChar")};
    if (pistas.tipoFormato) {
        switch (*pistas.tipoFormato) {
        case 1:   // number
        case 2:   // currency
        case 5:   // percentage
        case 6: { // scientific
            const int decimales = DecimalesDeFormato(pistas.formato);
            const bool moneda = *pistas.tipoFormato == 2;
            if (decimales == 0 && !moneda)
                return {DePreset(Preset::Enteros), QString::fromUtf16(u"DataFormat num\u00E9rico")};
            TipoTextBox t = Importe();
            t.decimales = decimales > 0 ? decimales : 2;
            return {t, QString::fromUtf16(u"DataFormat num\u00E9rico")};
        }
        case 3: // date
            return {Digitos(QStringLiteral("/")), QStringLiteral("DataFormat de fecha")};
        default:
            break;
        }
    }

    QStringList palabras = PalabrasDelNombre(pistas.nombre);
    // A name written in one piece ("txtprecio", "TXTEDAD"): the prefix is only found by
    // trying it off.
    if (palabras.size() == 1) {
        QString clave;
        if (!ReglaDe(palabras.first(), clave)) {
            for (const char* p : kPrefijos) {
                const QLatin1String prefijo(p);
                if (palabras.first().size() > prefijo.size() && palabras.first().startsWith(prefijo) &&
                    ReglaDe(palabras.first().mid(prefijo.size()), clave)) {
                    palabras.first() = palabras.first().mid(prefijo.size());
                    break;
                }
            }
        }
    }
    // A whole word before a word's start ("txtCustomerName" is a name, though "customer"
    // starts like "custo"); then the Spanish and Portuguese rows by the first word, the
    // English by the last.
    for (const int grado : {2, 1}) {
        const Regla* ingles = nullptr;
        QString claveIngles;
        for (const QString& p : palabras) {
            QString clave;
            int g = 0;
            const Regla* r = ReglaDe(p, clave, g);
            if (!r || g != grado)
                continue;
            if (!r->ingles)
                return {r->tipo(), Comillas(clave) + QStringLiteral(" en el nombre")};
            ingles = r;
            claveIngles = clave;
        }
        if (ingles)
            return {ingles->tipo(), Comillas(claveIngles) + QStringLiteral(" en el nombre")};
    }
    return {};
}

QString DescribirTipo(const TipoTextBox& tipo) {
    QString texto;
    if (tipo.manual) {
        QStringList partes;
        if (tipo.letras) {
            QString letras = tipo.caso == CasoLetras::May   ? QStringLiteral("may\u00FAsculas")
                             : tipo.caso == CasoLetras::Min ? QStringLiteral("min\u00FAsculas")
                                                            : QStringLiteral("letras");
            if (tipo.tilde)
                letras += QStringLiteral(" con tilde");
            if (tipo.espacios)
                letras += QStringLiteral(", espacios");
            partes << letras;
        }
        if (tipo.numeros)
            partes << QString::fromUtf16(u"n\u00FAmeros");
        if (tipo.operadores)
            partes << QStringLiteral("operadores");
        if (tipo.signos)
            partes << QStringLiteral("signos");
        if (!tipo.caracteres.isEmpty())
            partes << Comillas(tipo.caracteres);
        texto = QStringLiteral("Manual: ");
        if (partes.isEmpty())
            texto += QStringLiteral("nada");
        else if (partes.size() == 1)
            texto += partes.first();
        else
            texto +=
                partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + partes.last();
    } else if (tipo.preset) {
        const QString nombres[] = {fijas::nombreLiteral(),   fijas::nombreLiteralSimbolos(), fijas::nombreEnteros(),
                                   fijas::nombreDecimales(), fijas::nombreEmail(),           fijas::nombrePassword()};
        texto = nombres[static_cast<int>(*tipo.preset)];
    } else {
        return QString();
    }
    if (tipo.numeroBienFormado) {
        texto += QString::fromUtf16(u", n\u00FAmero bien formado");
        if (tipo.decimales == 1)
            texto += QStringLiteral(" con 1 decimal");
        else if (tipo.decimales > 1)
            texto += QStringLiteral(" con %1 decimales").arg(tipo.decimales);
    }
    return texto;
}

void AplicarEleccion(PanelOpciones& panel, EstadoPrincipal& estado, const EleccionGenerar& eleccion) {
    using C = PanelOpciones::Casilla;
    using O = PanelOpciones::Opcion;
    const TipoTextBox& t = eleccion.tipo;
    if (t.manual) {
        panel.seleccionarOpcion(O::Manual);
        panel.clicCasilla(C::Letras, t.letras);
        if (t.letras) {
            panel.elegirOpcion(t.caso == CasoLetras::May ? O::May : t.caso == CasoLetras::Min ? O::Min : O::MayMin);
            panel.clicCasilla(C::Tilde, t.tilde);
            panel.clicCasilla(C::Espacios, t.espacios);
        }
        panel.clicCasilla(C::Numeros, t.numeros);
        panel.clicCasilla(C::Operadores, t.operadores);
        panel.clicCasilla(C::Literales, t.signos);
        panel.cambiarManual(t.caracteres);
    } else {
        panel.seleccionarOpcion(O::Auto);
        // The classes of manual mode stay as they are in automatic mode; emptied here so that
        // they are what they would be after a generation.
        for (C c : {C::Numeros, C::Operadores, C::Literales})
            panel.clicCasilla(c, false);
        panel.cambiarManual(QString());
        if (t.preset)
            panel.elegirTipo(static_cast<int>(*t.preset));
        else
            estado.sTipoElegido = QString();
    }
    panel.clicCasilla(C::CopyPaste, eleccion.noCopiarPegar);
    panel.clicCasilla(C::Mensaje, eleccion.mensaje);
    estado.bNumeroBienFormado = t.numeroBienFormado;
    estado.iDecimales = t.decimales;
    estado.bFiltrarPegado = eleccion.filtrarPegado;
}

} // namespace quertix
