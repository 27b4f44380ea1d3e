#include "app/GenerarFormulario.h"

#include "app/ComandoGenerar.h"
#include "app/OfertaControles.h"
#include "core/PanelOpciones.h"

#include <utility>

namespace quertix {

namespace {

// A name field of the batch: it holds the row's name or target and nothing more; the focus a
// refusal would give it has no field to go to.
class CampoDeFila final : public CampoTexto {
public:
    explicit CampoDeFila(QString texto) : m_texto(std::move(texto)) {}
    QString texto() const override { return m_texto; }
    void fijarTexto(const QString& texto) override { m_texto = texto; }
    void enfocar() override {}

private:
    QString m_texto;
};

// The batch's dialogs: a message with only an OK button is a refusal, said in its row; every
// question goes to the user through the window's own dialogs.
class DialogosDeLote final : public Dialogos {
public:
    explicit DialogosDeLote(Dialogos& real) : m_real(real) {}
    Respuesta mensaje(const Mensaje& m) override {
        if (m.botones == Botones::Aceptar) {
            m_rechazo = m.texto;
            return Respuesta::Aceptar;
        }
        const Respuesta r = m_real.mensaje(m);
        if (r != Respuesta::Si)
            m_rechazo = QStringLiteral("Se respondi\u00F3 que no a: ") +
                        QString(m.texto).replace(QLatin1String("\r\n"), QLatin1String(" "));
        return r;
    }
    std::optional<QString> guardarArchivo(const QString& filtro, const QString& carpeta) override {
        return m_real.guardarArchivo(filtro, carpeta);
    }
    std::optional<QString> abrirArchivo(const QString& filtro, const QString& carpeta) override {
        return m_real.abrirArchivo(filtro, carpeta);
    }
    std::optional<ColorVB> elegirColor(ColorVB color, int banderas) override {
        return m_real.elegirColor(color, banderas);
    }
    std::optional<FuenteDialogo> elegirFuente(const FuenteDialogo& f, int banderas) override {
        return m_real.elegirFuente(f, banderas);
    }
    QString tomarRechazo() { return std::exchange(m_rechazo, QString()); }

private:
    Dialogos& m_real;
    QString m_rechazo;
};

// The batch plays its cue once, at the end, instead of once a handler.
class SonidoDeLote final : public ReproductorSonido {
public:
    void reproducir(const QString& ruta) override { m_pedido = ruta; }
    QString m_pedido;
};

// The option values of the state a row sets, kept to be put back after the batch: the main
// panel shows what the user left on it, and its values must go on matching its controls.
struct OpcionesGuardadas {
    explicit OpcionesGuardadas(EstadoPrincipal& e)
        : m_e(e), vLetras(e.vLetras), vNumeros(e.vNumeros), vOperadores(e.vOperadores),
          sSignosElegidos(e.sSignosElegidos), sManual(e.sManual), sTipoElegido(e.sTipoElegido),
          bNoCopiarPegar(e.bNoCopiarPegar), bMensaje(e.bMensaje), bFiltrarPegado(e.bFiltrarPegado),
          bNumeroBienFormado(e.bNumeroBienFormado), iDecimales(e.iDecimales) {}
    ~OpcionesGuardadas() {
        m_e.vLetras = vLetras;
        m_e.vNumeros = vNumeros;
        m_e.vOperadores = vOperadores;
        m_e.sSignosElegidos = sSignosElegidos;
        m_e.sManual = sManual;
        m_e.sTipoElegido = sTipoElegido;
        m_e.bNoCopiarPegar = bNoCopiarPegar;
        m_e.bMensaje = bMensaje;
        m_e.bFiltrarPegado = bFiltrarPegado;
        m_e.bNumeroBienFormado = bNumeroBienFormado;
        m_e.iDecimales = iDecimales;
    }
    OpcionesGuardadas(const OpcionesGuardadas&) = delete;
    OpcionesGuardadas& operator=(const OpcionesGuardadas&) = delete;

    EstadoPrincipal& m_e;
    VarianteTexto vLetras, vNumeros, vOperadores;
    QString sSignosElegidos, sManual, sTipoElegido;
    Bandera bNoCopiarPegar, bMensaje, bFiltrarPegado, bNumeroBienFormado;
    int iDecimales;
};

} // namespace

QStringList DestinosDelFormulario(const LecturaFormulario& lectura) {
    QStringList nombres;
    for (const ControlOfrecido& o : DestinosOfrecidos(lectura))
        nombres << o.nombre;
    return nombres;
}

ResumenLote GenerarFilas(Contexto& c, QList<FilaFormulario>& filas) {
    ResumenLote resumen;
    DialogosDeLote dialogos(c.dialogos);
    SonidoDeLote sonido;
    Contexto lote{c.estado, c.txtResultado, dialogos, sonido, c.cdGuardar};
    lote.ceder = c.ceder;
    lote.formulario = c.formulario;
    {
        const OpcionesGuardadas guardadas(c.estado);
        for (FilaFormulario& fila : filas) {
            fila.generado.reset();
            fila.resultado.clear();
            if (!fila.generar)
                continue;
            // A panel of the row's own, set as the user would set the main one.
            PanelOpciones panel(c.estado);
            AplicarEleccion(panel, c.estado, fila.eleccion);
            CampoDeFila nombre(fila.nombre);
            CampoDeFila enter(fila.controlEnter);
            const bool generado = ComandoGenerar(lote, panel, nombre, enter);
            fila.generado = generado;
            if (generado) {
                ++resumen.generados;
                fila.resultado = QStringLiteral("Generado.");
            } else {
                ++resumen.rechazados;
                fila.resultado = dialogos.tomarRechazo();
            }
            dialogos.tomarRechazo();
        }
    }
    if (!sonido.m_pedido.isEmpty())
        c.sonido.reproducir(sonido.m_pedido);

    const auto manejadores = [](int n) {
        return n == 1 ? QStringLiteral("1 manejador") : QStringLiteral("%1 manejadores").arg(n);
    };
    resumen.texto = resumen.generados == 1 ? QStringLiteral("Se gener\u00F3 ") + manejadores(1)
                                           : QStringLiteral("Se generaron ") + manejadores(resumen.generados);
    if (resumen.rechazados == 1)
        resumen.texto += QStringLiteral("; 1 no se gener\u00F3 (vea la columna Resultado)");
    else if (resumen.rechazados > 1)
        resumen.texto += QStringLiteral("; %1 no se generaron (vea la columna Resultado)").arg(resumen.rechazados);
    resumen.texto += QLatin1Char('.');
    return resumen;
}

} // namespace quertix
