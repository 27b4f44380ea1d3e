/*
 * The constructor turns the module's text into lines, parses them, and hands the variables and
 * procedures to the machine in `d`, where it also ties the box's event procedures to their
 * handlers. The user's routes then run inside `ruta`, changing the box, the clipboard and the
 * focus held in that same machine, and the getters read the outcome from it. Text crosses this
 * boundary as a QString and is held inside as Windows-1252 bytes.
 */
#include "support/InterpreteVB.h"

#include "core/CodigoPagina.h"
#include "support/vb/Lector.h"
#include "support/vb/Lineas.h"
#include "support/vb/Maquina.h"

namespace quertix::pruebas {

using namespace vb;

// The header keeps the running form out of sight of the tests; it is the whole of the state.
struct InterpreteVB::Estado : Maquina {};

// A module that is refused does not throw to the caller: the failure is caught and kept as the
// error text, so the test must look at `error()` or `valido()` before trusting the rest.
InterpreteVB::InterpreteVB(const QString& modulo, const FormularioVB& formulario) : d(std::make_unique<Estado>()) {
    d->formulario = formulario;
    d->foco = formulario.sCaja;
    try {
        std::vector<Linea> lineas = Lineas(modulo, d->textos);
        Lector lector(lineas, formulario);
        lector.leerModulo();
        // Module variables get the default of their declared type once, here, and are not reset
        // between routes.
        for (auto it = lector.m_modulo.cbegin(); it != lector.m_modulo.cend(); ++it)
            d->modulo.insert(it.key(), {it.value(), PorOmision(it.value())});
        // The machine must own the procedures before the loop below, which stores plain pointers
        // to them as handlers.
        d->procedimientos = std::move(lector.m_procedimientos);

        // The events of the form's controls: only the three of the box that the model fires,
        // with the parameters the language demands of them.
        QStringList controles = formulario.otrosControles;
        controles.prepend(formulario.sCaja);
        controles.append(QStringLiteral("Form"));
        for (const auto& p : d->procedimientos) {
            QString dueno;
            // The longest matching name wins, since a control's name may itself hold an
            // underscore: with controls Txt and Txt_A, txt_a_change is the change event of Txt_A,
            // not an a_change of Txt.
            for (const QString& c : controles)
                if (p->nombre.startsWith(c.toLower() + QLatin1Char('_')) && c.size() > dueno.size())
                    dueno = c;
            // No control in front of the name: an ordinary procedure, left for the code to call.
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
                // Ignoring the handler would hide code that the real form runs, so a Form_Load is
                // enough to refuse the module.
                throw Fallo{p->linea, QStringLiteral("un evento que el modelo no dispara: ") + p->nombre};
            }
            // In a control array the index comes first: KeyPress must then declare two Integers,
            // and Change one instead of none.
            if (formulario.indice)
                tipos.prepend(Declarado::Integer);
            // The count is compared first, so the loop cannot index past the declared parameters.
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
        // No statement is running yet, so the line left by an earlier route is cleared before
        // anything here can fail.
        d->linea = 0;
        if (keyAscii < 1 || keyAscii > 255)
            d->fallar(QStringLiteral("una tecla con el código %1, que un teclado occidental no da").arg(keyAscii));
        d->foco = d->formulario.sCaja; // keys go to the box: the user is typing in it
        int k = keyAscii;
        if (d->keyPress) {
            auto a = d->conIndice({Numero(k, Tipo::Entero)});
            d->llamar(*d->keyPress, a);
            // The handler's change to KeyAscii comes back in `a`, where the key is the last
            // argument with or without an index before it.
            k = int(d->aEntero(a.back()));
            if (k < 0 || k > 255)
                d->fallar(QStringLiteral("KeyPress devolvió KeyAscii = %1").arg(k));
        }
        // A handler that sets KeyAscii to 0 swallows the key; one that turns 97 into 65 makes the
        // box receive A.
        if (k != 0)
            d->aplicarTecla(k);
    });
}

bool InterpreteVB::pegar(const QString& texto) {
    return d->ruta([&] {
        d->linea = 0;
        const auto bytes = cp1252::codificar(texto);
        // The text is converted before the box is touched, so a character outside Windows-1252
        // leaves it unchanged. Reading `*bytes` below relies on `fallar` not returning.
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
        // The two last arguments, the position, are 0 on each call, so a handler cannot tell where
        // the box was pressed.
        auto a = d->conIndice({Numero(boton, Tipo::Entero), Numero(shift, Tipo::Entero),
                               Valor{Tipo::Real, 0, 0, {}, {}}, Valor{Tipo::Real, 0, 0, {}, {}}});
        d->llamar(*d->mouseDown, a);
    });
}

void InterpreteVB::seleccionar(int inicio, int largo) {
    d->selStart = qBound(0, inicio, int(d->texto.size()));
    // The length is limited by the start already corrected above: in a text of 5 characters, start
    // 3 and length 10 select 2.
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
        // Reached only when the conversion worked, so a failed call keeps the previous clipboard.
        d->portapapeles = *bytes;
    });
}
QString InterpreteVB::foco() const {
    return d->foco;
}
// This is a reference to the live list: later routes add to it, and it must not outlive the
// interpreter.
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
