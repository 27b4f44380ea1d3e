/*
 * Checks how a text box's name and properties lead to a guess of what it holds, and what that
 * guess does once set on the options panel. The tables feed AdivinarTipo and compare its answer,
 * put into words by DescribirTipo, with the constants below; another table checks the words a name
 * is cut into. The last two tests pass kinds on to AplicarEleccion and read the accepted
 * characters back from the state through ConjuntoAceptado. Panel and state work as a pair there,
 * since the set depends on both the state's fields and the panel's manual mode.
 */
#include "app/Arranque.h"
#include "core/AdivinarTipo.h"
#include "core/ClasesFijas.h"
#include "core/ConjuntoAceptado.h"
#include "core/PanelOpciones.h"

#include <QTest>

using namespace quertix;
using C = PanelOpciones::Casilla;
using O = PanelOpciones::Opcion;

namespace {

// The main panel right after start-up, as the window has it.
struct Panel {
    // Declared before p because members are initialised in declaration order and p is built from
    // e.
    EstadoPrincipal e;
    PanelOpciones p{e};
    Panel() {
        // The start-up selects the Auto option through this hook, so the hook has to be set before
        // EjecutarArranque runs.
        GanchosArranque g;
        g.seleccionarAuto = [this] { p.seleccionarOpcion(O::Auto); };
        EjecutarArranque(e, QString(), g);
    }
};

// Expected texts are compared whole, so a guess with the right characters but another number of
// decimals, or a manual set in place of a preset, still fails its row.
const QString kEnteros = QStringLiteral("Enteros");
const QString kImporte = QString::fromUtf16(u"Decimales, n\u00FAmero bien formado con 2 decimales");
const QString kEmail = QStringLiteral("E-Mail");
const QString kPassword = QStringLiteral("Password");
const QString kTelefono = QString::fromUtf16(u"Manual: n\u00FAmeros y \u00AB-() +\u00BB");
const QString kFecha = QString::fromUtf16(u"Manual: n\u00FAmeros y \u00AB/\u00BB");
const QString kDigitos = QString::fromUtf16(u"Manual: n\u00FAmeros");
const QString kLiteral = QStringLiteral("Literal");
const QString kSimbolos = QString::fromUtf16(u"Literal con S\u00EDmbolos");

} // namespace

class TstAdivinarTipo : public QObject {
    Q_OBJECT
private slots:
    void porElNombre_data();
    void porElNombre();
    void porLasPropiedades_data();
    void porLasPropiedades();
    void palabrasDelNombre_data();
    void palabrasDelNombre();
    void aplicarDaElConjuntoDeLosClics_data();
    void aplicarDaElConjuntoDeLosClics();
    void aplicarNoDejaNadaDeLaEleccionAnterior();
};

void TstAdivinarTipo::porElNombre_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("tipo"); // DescribirTipo of the guess; empty: no kind

    QTest::newRow("edad con prefijo txt") << "txtEdad" << kEnteros;
    QTest::newRow("idade en portugues") << "txtIdade" << kEnteros;
    QTest::newRow("age en ingles") << "txtAge" << kEnteros;
    QTest::newRow("cantidad") << "txtCantidad" << kEnteros;
    QTest::newRow("quantidade") << "tbQuantidade" << kEnteros;
    QTest::newRow("qty") << "txtQty" << kEnteros;
    // The underscore parts the words and the digit belongs to none, which leaves "cant" to decide.
    QTest::newRow("cant con guion bajo y digitos") << "txt_cant_2" << kEnteros;
    QTest::newRow("precio") << "txtPrecio" << kImporte;
    QTest::newRow("preco con cedilla y tilde") << QString::fromUtf16(u"txtPre\u00E7o") << kImporte;
    QTest::newRow("price al final en ingles") << "txtUnitPrice" << kImporte;
    QTest::newRow("importe") << "txtImporte" << kImporte;
    QTest::newRow("monto") << "txtMonto" << kImporte;
    QTest::newRow("valor") << "txtValor" << kImporte;
    // The prefix "t" is also accepted, as in tEdad, yet here the first letter belongs to the word:
    // cut to "otal", the name would say nothing.
    QTest::newRow("total sin prefijo") << "Total" << kImporte;
    QTest::newRow("amount") << "txtAmount" << kImporte;
    QTest::newRow("saldo") << "txtSaldo" << kImporte;
    QTest::newRow("plural de precio") << "txtPrecios" << kImporte;
    QTest::newRow("email") << "txtEmail" << kEmail;
    QTest::newRow("e_mail partido") << "txtE_Mail" << kEmail;
    QTest::newRow("correo") << "txtCorreo" << kEmail;
    QTest::newRow("mail") << "txtMail" << kEmail;
    QTest::newRow("clave") << "txtClave" << kPassword;
    QTest::newRow(u8"contraseña") << QString::fromUtf16(u"txtContrase\u00F1a") << kPassword;
    QTest::newRow("senha") << "txtSenha" << kPassword;
    QTest::newRow("password") << "txtPassword" << kPassword;
    QTest::newRow("pass") << "txtPass" << kPassword;
    QTest::newRow("pwd") << "txtPwd" << kPassword;
    QTest::newRow(u8"teléfono") << QString::fromUtf16(u"txtTel\u00E9fono") << kTelefono;
    QTest::newRow("fone") << "txtFone" << kTelefono;
    QTest::newRow("phone") << "txtPhone" << kTelefono;
    QTest::newRow("tel") << "txtTel" << kTelefono;
    QTest::newRow("cel") << "txtCel" << kTelefono;
    QTest::newRow("fecha y mas palabras") << "txtFechaNacimiento" << kFecha;
    // No capital parts this name, so it is the single word "fechanac" and has to be recognised by
    // how it begins.
    QTest::newRow("fecha pegada a otra palabra") << "txtFechanac" << kFecha;
    QTest::newRow("data en portugues") << "txtData" << kFecha;
    QTest::newRow("date al final en ingles") << "txtBirthDate" << kFecha;
    QTest::newRow("nombre") << "txtNombre" << kLiteral;
    QTest::newRow("nome") << "txtNome" << kLiteral;
    QTest::newRow("name al final en ingles") << "txtCustomerName" << kLiteral;
    QTest::newRow("apellido") << "txtApellido" << kLiteral;
    QTest::newRow("sobrenome") << "txtSobrenome" << kLiteral;
    QTest::newRow(u8"dirección") << QString::fromUtf16(u"txtDirecci\u00F3n") << kSimbolos;
    QTest::newRow(u8"endereço") << QString::fromUtf16(u"txtEndere\u00E7o") << kSimbolos;
    QTest::newRow("address") << "txtAddress" << kSimbolos;
    QTest::newRow(u8"código") << QString::fromUtf16(u"txtC\u00F3digo") << kDigitos;
    QTest::newRow("code") << "txtCode" << kDigitos;
    QTest::newRow("zip code: dos palabras inglesas, la ultima") << "txtZipCode" << kDigitos;
    for (const char* d : {"Dni", "Cpf", "Rut", "Ruc", "Cuit", "Nit", "Cp", "Cep", "Zip"})
        QTest::newRow(d) << QStringLiteral("txt") + QLatin1String(d) << kDigitos;
    // The words are precio, total and cantidad. Going by the last one would give Enteros, as
    // txtCantidad does; the first gives the amount.
    QTest::newRow("la primera palabra en castellano manda") << "txtPrecioTotalCantidad" << kImporte;
    // "code" alone gives digits and stands last, where English names carry their main word
    // (txtUnitPrice, txtBirthDate). The Spanish "nombre" still wins, so the result is Literal.
    QTest::newRow("castellano antes que ingles") << "txtNombreCode" << kLiteral;

    // Case and prefixes.
    QTest::newRow("todo en mayusculas") << "TXTEDAD" << kEnteros;
    // With no capital after it, the prefix has to be recognised by its letters alone.
    QTest::newRow("todo en minusculas") << "txtprecio" << kImporte;
    // The run of capitals is TXTP, but its last letter starts the next word: the cut falls between
    // TXT and Precio.
    QTest::newRow("mayusculas tras prefijo") << "TXTPrecio" << kImporte;
    QTest::newRow("prefijo text") << "textEmail" << kEmail;
    QTest::newRow("prefijo tb") << "tbEdad" << kEnteros;
    QTest::newRow("prefijo t") << "tEdad" << kEnteros;
    QTest::newRow("prefijo con guion bajo") << "txt_Email" << kEmail;
    QTest::newRow("digitos delante de la palabra") << "txt1Edad" << kEnteros;

    // Nothing to go on.
    QTest::newRow("Text1 de Visual Basic") << "Text1" << QString();
    QTest::newRow("palabra desconocida") << "txtObservaciones" << QString();
    // "hotel" ends in "tel", which as a word of its own means a telephone (txtTel). Matching it
    // anywhere inside a word would give a false guess here.
    QTest::newRow("palabra corta dentro de otra no cuenta") << "txtHotel" << QString();
    QTest::newRow("solo el prefijo") << "txt" << QString();
}

void TstAdivinarTipo::porElNombre() {
    QFETCH(QString, nombre);
    QFETCH(QString, tipo);
    // No PasswordChar, no format type and an empty format: the name is the only evidence. For a
    // row with no kind, DescribirTipo has to return an empty text too.
    const TipoAdivinado a = AdivinarTipo({nombre, false, std::nullopt, QString()});
    QCOMPARE(DescribirTipo(a.tipo), tipo);
    QCOMPARE(a.tipo.conocido(), !tipo.isEmpty());
    // What the guess went by is said, and only for a guess.
    QCOMPARE(a.motivo.isEmpty(), tipo.isEmpty());
}

void TstAdivinarTipo::porLasPropiedades_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("passwordChar");
    QTest::addColumn<int>("tipoFormato"); // -1: no DataFormat block
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("tipo");

    QTest::newRow("PasswordChar sin nombre que diga nada") << "Text3" << true << -1 << "" << kPassword;
    // The name alone would give Literal, as in porElNombre, so this row shows which evidence ranks
    // higher.
    QTest::newRow("PasswordChar por encima del nombre") << "txtNombre" << true << -1 << "" << kPassword;
    QTest::newRow("numero sin decimales") << "Text1" << false << 1 << "0" << kEnteros;
    // The decimals come from the zeros after the point: two here give the same kind as a price,
    // three in the next row give 3 decimals, and "0" gives integers.
    QTest::newRow("numero con dos decimales") << "Text1" << false << 1 << "#,##0.00" << kImporte;
    QTest::newRow("numero con tres decimales")
        << "txtNombre" << false << 1 << "0.000"
        << QString::fromUtf16(u"Decimales, n\u00FAmero bien formado con 3 decimales");
    // With no format text to count decimals in, currency falls back to two.
    QTest::newRow("moneda sin formato") << "Text1" << false << 2 << "" << kImporte;
    QTest::newRow("porcentaje entero") << "Text1" << false << 5 << "0%" << kEnteros;
    QTest::newRow("fecha") << "Text1" << false << 3 << "dd/MM/yyyy" << kFecha;
    // Type 0 is a DataFormat block that is present but says nothing about the content, so the name
    // decides as if there were no block.
    QTest::newRow("formato general: cuenta el nombre") << "txtEdad" << false << 0 << "" << kEnteros;
    QTest::newRow("formato general sin nombre: nada") << "Text1" << false << 0 << "" << QString();
}

void TstAdivinarTipo::porLasPropiedades() {
    QFETCH(QString, nombre);
    QFETCH(bool, passwordChar);
    QFETCH(int, tipoFormato);
    QFETCH(QString, formato);
    QFETCH(QString, tipo);
    // The table holds plain ints, so -1 becomes nullopt here; 0 is a real type and must reach
    // AdivinarTipo as a value.
    const TipoAdivinado a =
        AdivinarTipo({nombre, passwordChar, tipoFormato < 0 ? std::nullopt : std::optional<int>(tipoFormato), formato});
    QCOMPARE(DescribirTipo(a.tipo), tipo);
}

void TstAdivinarTipo::palabrasDelNombre_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QStringList>("palabras");
    QTest::newRow("prefijo fuera, digitos parten") << "txtFechaNac1" << QStringList{"fecha", "nac"};
    // The capitals CPFC split before the last one, because a lower-case letter follows it: "cpf"
    // and "cliente".
    QTest::newRow("una racha de mayusculas") << "txtCPFCliente" << QStringList{"cpf", "cliente"};
    QTest::newRow("tildes y eñe fuera") << QString::fromUtf16(u"txtA\u00F1oC\u00F3digo")
                                        << QStringList{"ano", "codigo"};
    // Taking the prefix away would leave no word at all, so it stays as the only one.
    QTest::newRow("el prefijo solo no se quita") << "txt" << QStringList{"txt"};
    // Two underscores in a row must not produce an empty word between them.
    QTest::newRow("guiones bajos") << "txt__precio_total" << QStringList{"precio", "total"};
}

void TstAdivinarTipo::palabrasDelNombre() {
    QFETCH(QString, nombre);
    QFETCH(QStringList, palabras);
    QCOMPARE(PalabrasDelNombre(nombre), palabras);
}

void TstAdivinarTipo::aplicarDaElConjuntoDeLosClics_data() {
    QTest::addColumn<QString>("nombre");
    // One name for each of the nine kinds that porElNombre expects, so both presets and manual
    // sets are compared with their clicks.
    for (const char* n : {"txtEdad", "txtPrecio", "txtEmail", "txtClave", "txtTelefono", "txtFecha", "txtNombre",
                          "txtDireccion", "txtCodigo"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

// The guess set on a panel gives the set and the options the user's own clicks for that kind
// give on the main panel.
void TstAdivinarTipo::aplicarDaElConjuntoDeLosClics() {
    QFETCH(QString, nombre);
    const TipoTextBox tipo = AdivinarTipo({nombre, false, std::nullopt, QString()}).tipo;

    Panel aplicado;
    AplicarEleccion(aplicado.p, aplicado.e, {tipo, true, true, true});

    Panel clics;
    // A manual kind is rebuilt from its parts, while a preset takes a single choice. The digits
    // box is ticked without asking, so a manual kind without digits added to the table would need
    // this branch changed.
    if (tipo.manual) {
        clics.p.elegirOpcion(O::Manual);
        clics.p.clicCasilla(C::Numeros, true);
        QString manual;
        // The text grows as it does under a user's typing: for the characters "abc" the panel
        // receives "a", "ab" and "abc". With no extra characters it receives nothing.
        for (QChar c : tipo.caracteres) {
            manual.append(c);
            clics.p.cambiarManual(manual);
        }
    } else {
        // Relies on a kind that is not manual having a preset, since an empty one must not be
        // dereferenced; names in the table must therefore lead to a guess.
        clics.p.elegirTipo(static_cast<int>(*tipo.preset));
    }
    clics.p.clicCasilla(C::CopyPaste, true);
    clics.p.clicCasilla(C::Mensaje, true);

    QCOMPARE(aplicado.p.modoManual(), clics.p.modoManual());
    // Each state is read with its own panel's mode, and the literals are compared, so the sets
    // must match in their written form too.
    QCOMPARE(ConjuntoAceptado::DelEstado(aplicado.e, aplicado.p.modoManual()).literal(),
             ConjuntoAceptado::DelEstado(clics.e, clics.p.modoManual()).literal());
    QVERIFY(aplicado.e.bNoCopiarPegar && aplicado.e.bMensaje && aplicado.e.bFiltrarPegado);
    // QCOMPARE needs both sides to be of one type, hence the conversion to bool.
    QCOMPARE(bool(aplicado.e.bNumeroBienFormado), tipo.numeroBienFormado);
    QCOMPARE(aplicado.e.iDecimales, tipo.decimales);
}

// A row after another: the second's set holds nothing of the first's classes, mode or options.
void TstAdivinarTipo::aplicarNoDejaNadaDeLaEleccionAnterior() {
    // The same panel serves every step below; a fresh one for each would have nothing left over to
    // find.
    Panel f;
    TipoTextBox todo;
    todo.manual = true;
    todo.letras = true;
    todo.caso = CasoLetras::Min;
    todo.tilde = false;
    todo.numeros = todo.operadores = todo.signos = true;
    todo.caracteres = QStringLiteral("#");
    AplicarEleccion(f.p, f.e, {todo, true, true, true});
    // Proves that the first choice took effect; otherwise the absence of its characters later on
    // would prove nothing.
    QVERIFY(ConjuntoAceptado::DelEstado(f.e, true).caracteres().contains(QLatin1Char('#')));

    TipoTextBox digitos;
    digitos.manual = true;
    digitos.numeros = true;
    AplicarEleccion(f.p, f.e, {digitos, false, false, false});
    // Compared for equality with the digits alone, so one leftover letter, operator, sign or "#"
    // is enough to fail.
    QCOMPARE(ConjuntoAceptado::DelEstado(f.e, f.p.modoManual()).caracteres(), fijas::numeros());
    QVERIFY(!f.e.bNoCopiarPegar && !f.e.bMensaje && !f.e.bFiltrarPegado);

    // A default kind stands for no choice: it has to leave manual mode and empty the set, not keep
    // the digits from the step before.
    AplicarEleccion(f.p, f.e, {TipoTextBox{}, false, false, false});
    QVERIFY(!f.p.modoManual());
    QVERIFY(ConjuntoAceptado::DelEstado(f.e, f.p.modoManual()).vacio());
    // Goes from an empty set to a preset, with the option flags left at their defaults.
    AplicarEleccion(f.p, f.e, {AdivinarTipo({QStringLiteral("txtPrecio"), false, std::nullopt, QString()}).tipo});
    QCOMPARE(ConjuntoAceptado::DelEstado(f.e, f.p.modoManual()).caracteres(), fijas::tipoDecimales());
}

// Runs without creating an application object, so tests added here cannot count on one.
QTEST_APPLESS_MAIN(TstAdivinarTipo)
#include "tst_adivinar_tipo.moc"
