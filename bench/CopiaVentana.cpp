/*
 * Serialises a live main window into a binary stream and rebuilds it from stock Qt widgets. The
 * writing functions compare an object with a freshly made one of the same stock class and store
 * the differences; their reading counterparts make that stock object and apply them. The stream
 * has no field names or lengths, so a writer and its reader must handle the same fields, with the
 * same integer widths, in the same order. A widget's children come before its layout, which refers
 * to them by their position in the child list. Button groups and keyboard focus come last, as they
 * look up finished widgets by object name.
 */
#include "CopiaVentana.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

namespace banco {
namespace {

// The only sign of the stream's format: a change to what is written needs a new value here, or an
// older dump would pass the check in CopiarVentana and its fields be taken for others.
constexpr quint32 kMarca = 0x51585631; // "QXV1"

// The plain Qt classes a copied widget can be. A widget of the window is copied as the first
// of these found up its chain of classes, so a class of the program's own is copied as the Qt
// widget it is built on. A container's children are the window's and are copied too; the
// others make their inner parts themselves, as the original's did.
struct Clase {
    // Serves twice: compared with Qt's class names when writing, and stored in the stream for
    // ClasePorNombre to find when reading.
    const char* nombre;
    // Called with a null parent to make the reference object for a comparison, and with the real
    // parent to make the copy.
    QWidget* (*crear)(QWidget* padre);
    // Decides whether a child count, the children and a layout follow in the stream. Writer and
    // reader both take it from this table, so they stop at the same point.
    bool contenedor;
};

// A constructor has no address to store in a table, so each class gets a small function of one
// common signature.
template <class W> QWidget* Crear(QWidget* padre) {
    return new W(padre);
}

// Only the place of the first entry matters, since ClaseDe falls back on it. The rest may stand in
// any order because names are compared whole: a QTextBrowser isn't taken for a QTextEdit wherever
// the two rows are.
const Clase kClases[] = {
    {"QWidget", &Crear<QWidget>, true},
    {"QFrame", &Crear<QFrame>, true},
    {"QGroupBox", &Crear<QGroupBox>, true},
    {"QLabel", &Crear<QLabel>, false},
    {"QLineEdit", &Crear<QLineEdit>, false},
    {"QComboBox", &Crear<QComboBox>, false},
    {"QCheckBox", &Crear<QCheckBox>, false},
    {"QRadioButton", &Crear<QRadioButton>, false},
    {"QPushButton", &Crear<QPushButton>, false},
    {"QToolButton", &Crear<QToolButton>, false},
    {"QSpinBox", &Crear<QSpinBox>, false},
    {"QDoubleSpinBox", &Crear<QDoubleSpinBox>, false},
    {"QTextEdit", &Crear<QTextEdit>, false},
    {"QTextBrowser", &Crear<QTextBrowser>, false},
    {"QPlainTextEdit", &Crear<QPlainTextEdit>, false},
    {"QListView", &Crear<QListView>, false},
    {"QTreeView", &Crear<QTreeView>, false},
    {"QTableView", &Crear<QTableView>, false},
    {"QListWidget", &Crear<QListWidget>, false},
    {"QTreeWidget", &Crear<QTreeWidget>, false},
    {"QProgressBar", &Crear<QProgressBar>, false},
    {"QSlider", &Crear<QSlider>, false},
    {"QScrollBar", &Crear<QScrollBar>, false},
    {"QDial", &Crear<QDial>, false},
    {"QMenuBar", &Crear<QMenuBar>, false},
    {"QToolBar", &Crear<QToolBar>, false},
    {"QStatusBar", &Crear<QStatusBar>, false},
};

// Exact match only, with no walk up the class chain: the writer has already settled on a name from
// this table. Null means the stream holds something else, and LeerWidget marks it corrupt.
const Clase* ClasePorNombre(const QString& nombre) {
    for (const Clase& c : kClases)
        if (nombre == QLatin1String(c.nombre))
            return &c;
    return nullptr;
}

// The outer loop climbs from the object's own class and the inner one searches the table, so the
// nearest listed ancestor wins. A program class built on QPushButton gives QPushButton, and the
// climb ends before it gets to QWidget.
const Clase& ClaseDe(const QObject& objeto) {
    for (const QMetaObject* m = objeto.metaObject(); m; m = m->superClass())
        for (const Clase& c : kClases)
            if (std::strcmp(m->className(), c.nombre) == 0) {
                // Said once per class: a Qt class the table lacks is copied as a lesser one,
                // which would make the floor cheaper than the window.
                if (m != objeto.metaObject() && objeto.metaObject()->className()[0] == 'Q')
                    std::fprintf(stderr, "copia de la ventana: %s se copia como %s\n", objeto.metaObject()->className(),
                                 c.nombre);
                return c;
            }
    // For a widget the climb ends at QWidget at the latest, so this is reached only by an object
    // that is not a widget.
    return kClases[0];
}

// What a property read says about where the widget stands or what the user is doing with it,
// not how it was made; and what is copied on its own below (the font and palette only when
// set on the widget itself, the pictures as pixels, the enabled state as set on the widget).
bool Excluida(const char* nombre) {
    // The names apply to whatever class is being compared, so adding one drops that property from
    // widgets, menus and actions alike. Some of these values travel another way: a combo box's
    // currentIndex in EscribirWidget, an action's shortcut as a full list in EscribirAccion, the
    // window's size in VolcarVentana.
    static const char* const kExcluidas[] = {
        "geometry",
        "frameGeometry",
        "normalGeometry",
        "pos",
        "size",
        "x",
        "y",
        "width",
        "height",
        "rect",
        "childrenRect",
        "childrenRegion",
        "frameSize",
        "frameRect",
        "visible",
        "enabled",
        "font",
        "palette",
        "icon",
        "windowIcon",
        "cursor",
        "focus",
        "isActiveWindow",
        "minimized",
        "maximized",
        "fullScreen",
        "windowModified",
        "html",
        "markdown",
        "currentText",
        "currentIndex",
        "currentRow",
        "cursorPosition",
        "modified",
        "selectedText",
        "pixmap",
        "movie",
        "down",
        "shortcut",
        "currentCharFormat",
        "currentFont",
        "sliderPosition",
    };
    for (const char* e : kExcluidas)
        if (std::strcmp(nombre, e) == 0)
            return true;
    return false;
}

// One setting to replay. The name is kept as bytes because setProperty takes a C string, and the
// variant carries its own type through the stream.
struct Propiedad {
    QByteArray nombre;
    QVariant valor;
};

// An enumeration's value as its number: the stream knows numbers, and a property takes one.
QVariant ComoNumero(const QVariant& v) {
    // Copies the raw storage of the enumeration, at most 8 bytes, over a zeroed integer, so a
    // narrower type leaves the upper bytes at zero. On a little-endian machine a one-byte
    // enumeration holding 3 gives 3, and a four-byte one holding -1 fills the low four bytes,
    // which the cast to int turns back into -1.
    qint64 n = 0;
    const qsizetype ancho = qMin<qsizetype>(v.metaType().sizeOf(), sizeof n);
    if (v.constData() && ancho > 0)
        std::memcpy(&n, v.constData(), static_cast<size_t>(ancho));
    return QVariant(static_cast<int>(n));
}

// Every writable property in which the original differs from a fresh object of the class it
// is copied as: what the program set on it.
QList<Propiedad> Diferencias(const QObject& original, const QObject& nuevo) {
    // The properties are listed from the fresh object's class, not the original's, so those a
    // program subclass adds are left out; the copy would have nowhere to put them. The original
    // must be of that class or derived from it, since the same QMetaProperty reads both. Results
    // keep the meta-object's order, base classes first, and Fijar sets them in that order.
    QList<Propiedad> r;
    const QMetaObject* m = nuevo.metaObject();
    for (int i = 0; i < m->propertyCount(); ++i) {
        const QMetaProperty p = m->property(i);
        if (!p.isWritable() || Excluida(p.name()))
            continue;
        QVariant a = p.read(&original);
        QVariant b = p.read(&nuevo);
        if (p.isEnumType()) {
            a = ComoNumero(a);
            b = ComoNumero(b);
        }
        // A type without stream operators can't be saved inside a QVariant, so it is dropped here
        // rather than spoiling the stream. Enumerations get through because they are plain
        // integers by now.
        if (a == b || !a.isValid() || !a.metaType().hasRegisteredDataStreamOperators())
            continue;
        r.append({p.name(), a});
    }
    return r;
}

// The count goes first because the reader has no other way to know where the list ends.
void Escribir(QDataStream& s, const QList<Propiedad>& ps) {
    s << quint32(ps.size());
    for (const Propiedad& p : ps)
        s << p.nombre << p.valor;
}

// Applies a list written by Escribir. The status test stops the loop when the data runs out, so a
// wrong count can't keep it turning. A property the object refuses is reported and the rest still
// applied, as its value has been consumed and the stream stays in step.
void Fijar(QDataStream& s, QObject& objeto) {
    quint32 n = 0;
    s >> n;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        QByteArray nombre;
        QVariant valor;
        s >> nombre >> valor;
        if (!objeto.setProperty(nombre.constData(), valor))
            std::fprintf(stderr, "copia de la ventana: %s no toma %s\n", objeto.metaObject()->className(),
                         nombre.constData());
    }
}

// Pictures as their pixels, at every size the icon has (or at the size it is shown in).
void EscribirIcono(QDataStream& s, const QIcon& icono, QSize usado = {}) {
    // A null icon writes a count of 0. One that has pixels but lists no sizes is drawn once at the
    // size given: a button with an iconSize of 16 by 16 stores a single picture of that size.
    // Callers that pass no size leave an invalid QSize, and such an icon is then stored as empty.
    QList<QSize> lados = icono.isNull() ? QList<QSize>() : icono.availableSizes();
    if (lados.isEmpty() && !icono.isNull() && usado.isValid())
        lados.append(usado);
    s << quint32(lados.size());
    for (const QSize& lado : lados) {
        // One fixed format lets the reader rebuild the picture from width and height alone, at 4
        // bytes a pixel with no padding between rows. The image's own measures are written, not
        // the requested ones, because pixmap() may return another size.
        const QImage imagen = icono.pixmap(lado).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        s << qint32(imagen.width()) << qint32(imagen.height())
          << QByteArray(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
    }
}

// Gives a null icon when no picture was stored or usable; callers test for that and leave the
// widget's default icon alone.
QIcon LeerIcono(QDataStream& s) {
    quint32 n = 0;
    s >> n;
    QIcon icono;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        qint32 ancho = 0, alto = 0;
        QByteArray pixeles;
        s >> ancho >> alto >> pixeles;
        QImage imagen(ancho, alto, QImage::Format_ARGB32_Premultiplied);
        // Guards the copy below: the bytes must fill the image exactly. A 16 by 16 picture needs
        // 16 * 16 * 4 = 1024 bytes; with any other number it is skipped, and the next one can
        // still be read.
        if (imagen.sizeInBytes() != pixeles.size())
            continue;
        std::memcpy(imagen.bits(), pixeles.constData(), static_cast<size_t>(pixeles.size()));
        icono.addPixmap(QPixmap::fromImage(std::move(imagen), Qt::NoOpaqueDetection));
    }
    return icono;
}

// The widget attributes that change how a widget is painted, when the program set them.
constexpr Qt::WidgetAttribute kAtributos[] = {
    Qt::WA_TranslucentBackground, Qt::WA_NoSystemBackground, Qt::WA_OpaquePaintEvent,
    Qt::WA_StaticContents,        Qt::WA_StyledBackground,   Qt::WA_Hover,
    Qt::WA_LayoutUsesWidgetRect,
};

// What every widget carries besides its properties.
void EscribirComun(QDataStream& s, const QWidget& w, const QWidget& nuevo) {
    // isHidden() rather than the opposite of isVisible(): a widget that is out of sight only
    // because its parent is hidden must not be hidden by itself in the copy.
    s << w.testAttribute(Qt::WA_Disabled) << w.isHidden();
    // The flag tells the reader whether a font follows. The resolve mask goes with it to record
    // which attributes were set on this widget; without it the whole font would count as set, and
    // nothing would be inherited from the parent any more.
    s << w.testAttribute(Qt::WA_SetFont);
    if (w.testAttribute(Qt::WA_SetFont))
        s << w.font().toString() << quint32(w.font().resolveMask());
    s << w.testAttribute(Qt::WA_SetPalette);
    if (w.testAttribute(Qt::WA_SetPalette))
        s << w.palette() << quint64(w.palette().resolveMask());
    // Bit i stands for kAtributos[i], so the order of that array is part of the stream's format.
    // WA_OpaquePaintEvent at index 2 and WA_Hover at index 5 give 4 + 32 = 36. Attributes the
    // fresh widget already has are left out, since the copy is born with them.
    quint32 atributos = 0;
    for (size_t i = 0; i < std::size(kAtributos); ++i)
        if (w.testAttribute(kAtributos[i]) && !nuevo.testAttribute(kAtributos[i]))
            atributos |= 1u << i;
    s << atributos;
}

void LeerComun(QDataStream& s, QWidget& w) {
    bool deshabilitado = false, oculto = false, conFuente = false, conPaleta = false;
    s >> deshabilitado >> oculto >> conFuente;
    if (conFuente) {
        QString fuente;
        quint32 mascara = 0;
        s >> fuente >> mascara;
        QFont f;
        f.fromString(fuente);
        // Has to come after the font is parsed and before setFont, which uses the mask to tell the
        // widget's own attributes from the inherited ones.
        f.setResolveMask(mascara);
        w.setFont(f);
    }
    s >> conPaleta;
    if (conPaleta) {
        QPalette p;
        quint64 mascara = 0;
        s >> p >> mascara;
        p.setResolveMask(mascara);
        w.setPalette(p);
    }
    quint32 atributos = 0;
    s >> atributos;
    for (size_t i = 0; i < std::size(kAtributos); ++i)
        if (atributos & (1u << i))
            w.setAttribute(kAtributos[i]);
    if (deshabilitado)
        w.setEnabled(false);
    // Windows are left alone, menus and the main window among them: they stay unseen until someone
    // shows them. A child that wasn't hidden needs no call, as it appears along with its parent.
    if (oculto && !w.isWindow())
        w.hide();
}

// The position in this list is the number by which a layout names a widget, so filtering or order
// can't change on one side only. Windows owned by the widget, such as dialogs, are left out, and
// so are children that aren't widgets, such as layouts and actions.
QList<QWidget*> HijosPropios(const QWidget& w) {
    QList<QWidget*> r;
    for (QObject* o : w.children())
        if (auto* h = qobject_cast<QWidget*>(o); h && !h->isWindow())
            r.append(h);
    return r;
}

// The tag written ahead of a layout item's data; the values are stored in the stream, so
// renumbering them changes the format.
enum : quint8 { kNada, kWidget, kCapa, kEspacio };

// Tells only grids from the rest. A layout that is neither grid nor box is written as a
// top-to-bottom box with stretch 0 for its items, and comes back as one.
void EscribirCapa(QDataStream& s, QLayout& capa, const QList<QWidget*>& hijos) {
    auto* rejilla = qobject_cast<QGridLayout*>(&capa);
    auto* caja = qobject_cast<QBoxLayout*>(&capa);
    s << bool(rejilla) << qint32(caja ? caja->direction() : QBoxLayout::TopToBottom);
    const QMargins m = capa.contentsMargins();
    s << qint32(m.left()) << qint32(m.top()) << qint32(m.right()) << qint32(m.bottom());
    // A grid keeps two spacings that may differ, and its plain spacing() can't give both.
    if (rejilla)
        s << qint32(rejilla->horizontalSpacing()) << qint32(rejilla->verticalSpacing());
    else
        s << qint32(capa.spacing());
    s << qint32(capa.sizeConstraint()) << capa.objectName() << qint32(capa.count());
    for (int i = 0; i < capa.count(); ++i) {
        QLayoutItem* item = capa.itemAt(i);
        s << qint32(item->alignment());
        if (rejilla) {
            int fila = 0, columna = 0, filas = 0, columnas = 0;
            rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
            s << qint32(fila) << qint32(columna) << qint32(filas) << qint32(columnas);
        } else {
            s << qint32(caja ? caja->stretch(i) : 0);
        }
        if (QWidget* w = item->widget()) {
            // A widget that isn't in the list gives -1, which LeerCapa takes as no widget and
            // passes over.
            s << quint8(kWidget) << qint32(hijos.indexOf(w));
        } else if (QLayout* sub = item->layout()) {
            s << quint8(kCapa);
            // The same child list goes down to nested layouts: the widgets in them are children of
            // the widget that owns the outermost layout, so their numbers still hold.
            EscribirCapa(s, *sub, hijos);
        } else if (QSpacerItem* e = item->spacerItem()) {
            s << quint8(kEspacio) << e->sizeHint() << qint32(e->sizePolicy().horizontalPolicy())
              << qint32(e->sizePolicy().verticalPolicy());
        } else {
            s << quint8(kNada);
        }
    }
    // Written after the items, at the point where LeerCapa has already placed them.
    if (rejilla) {
        s << qint32(rejilla->rowCount()) << qint32(rejilla->columnCount());
        for (int f = 0; f < rejilla->rowCount(); ++f)
            s << qint32(rejilla->rowStretch(f)) << qint32(rejilla->rowMinimumHeight(f));
        for (int c = 0; c < rejilla->columnCount(); ++c)
            s << qint32(rejilla->columnStretch(c)) << qint32(rejilla->columnMinimumWidth(c));
    }
}

// With an owner, the constructor installs the layout on that widget. A nested layout is made with
// a null owner and gets its parent when it is added to the outer one.
QLayout* LeerCapa(QDataStream& s, QWidget* dueno, const QList<QWidget*>& hijos) {
    bool esRejilla = false;
    qint32 direccion = 0, izq = 0, arr = 0, der = 0, aba = 0;
    s >> esRejilla >> direccion >> izq >> arr >> der >> aba;
    QGridLayout* rejilla = nullptr;
    QBoxLayout* caja = nullptr;
    QLayout* capa = nullptr;
    if (esRejilla)
        capa = rejilla = new QGridLayout(dueno);
    else
        capa = caja = new QBoxLayout(static_cast<QBoxLayout::Direction>(direccion), dueno);
    capa->setContentsMargins(izq, arr, der, aba);
    if (rejilla) {
        qint32 h = 0, v = 0;
        s >> h >> v;
        rejilla->setHorizontalSpacing(h);
        rejilla->setVerticalSpacing(v);
    } else {
        qint32 e = 0;
        s >> e;
        capa->setSpacing(e);
    }
    qint32 restriccion = 0, cuantos = 0;
    QString nombre;
    s >> restriccion >> nombre >> cuantos;
    capa->setSizeConstraint(static_cast<QLayout::SizeConstraint>(restriccion));
    capa->setObjectName(nombre);
    // Gathered while reading and applied after the loop, because items are added without a
    // stretch.
    QList<int> estiramientos;
    for (qint32 i = 0; i < cuantos && s.status() == QDataStream::Ok; ++i) {
        qint32 alineacion = 0, fila = 0, columna = 0, filas = 1, columnas = 1, estirar = 0;
        s >> alineacion;
        if (rejilla)
            s >> fila >> columna >> filas >> columnas;
        else
            s >> estirar;
        const auto a = static_cast<Qt::Alignment>(alineacion);
        quint8 tipo = kNada;
        s >> tipo;
        QLayoutItem* item = nullptr;
        QWidget* w = nullptr;
        QLayout* sub = nullptr;
        if (tipo == kWidget) {
            qint32 indice = -1;
            s >> indice;
            if (indice >= 0 && indice < hijos.size())
                w = hijos.at(indice);
        } else if (tipo == kCapa) {
            sub = LeerCapa(s, nullptr, hijos);
        } else if (tipo == kEspacio) {
            QSize lado;
            qint32 h = 0, v = 0;
            s >> lado >> h >> v;
            item = new QSpacerItem(lado.width(), lado.height(), static_cast<QSizePolicy::Policy>(h),
                                   static_cast<QSizePolicy::Policy>(v));
        }
        // An unusable item leaves no gap in the layout, and its stretch is dropped with it, so the
        // list of stretches still matches the box's real positions. With stretches 1, 5 and 2 and
        // the second item unusable, the list is {1, 2} and the third item, now at index 1, gets 2.
        if (!w && !sub && !item)
            continue;
        if (rejilla) {
            if (w)
                rejilla->addWidget(w, fila, columna, filas, columnas, a);
            else if (sub)
                rejilla->addLayout(sub, fila, columna, filas, columnas, a);
            else
                rejilla->addItem(item, fila, columna, filas, columnas, a);
        } else {
            if (w)
                caja->addWidget(w, 0, a);
            else if (sub)
                caja->addLayout(sub);
            else
                caja->addItem(item);
            // A box's addLayout takes no alignment, unlike its addWidget, so a nested layout gets
            // its alignment in a separate call.
            if (sub && a)
                caja->setAlignment(sub, a);
            estiramientos.append(estirar);
        }
    }
    if (caja)
        for (int i = 0; i < estiramientos.size(); ++i)
            caja->setStretch(i, estiramientos.at(i));
    if (rejilla) {
        qint32 filas = 0, columnas = 0;
        s >> filas >> columnas;
        // Covers rows that hold no item too, as setting a stretch or a minimum height makes the
        // grid grow to that row.
        for (int f = 0; f < filas; ++f) {
            qint32 e = 0, m = 0;
            s >> e >> m;
            rejilla->setRowStretch(f, e);
            rejilla->setRowMinimumHeight(f, m);
        }
        for (int c = 0; c < columnas; ++c) {
            qint32 e = 0, m = 0;
            s >> e >> m;
            rejilla->setColumnStretch(c, e);
            rejilla->setColumnMinimumWidth(c, m);
        }
    }
    return capa;
}

// Writes the class name, the differences, the common state, then the extras for buttons and combo
// boxes, and calls itself for the children of a container. LeerWidget follows this sequence step
// by step.
void EscribirWidget(QDataStream& s, const QWidget& w) {
    const Clase& clase = ClaseDe(w);
    s << QString::fromLatin1(clase.nombre);
    // The reference for both comparisons below; it has no parent and is destroyed when this call
    // returns.
    const std::unique_ptr<QWidget> nuevo(clase.crear(nullptr));
    Escribir(s, Diferencias(w, *nuevo));
    EscribirComun(s, w, *nuevo);
    if (auto* boton = qobject_cast<const QAbstractButton*>(&w))
        EscribirIcono(s, boton->icon(), boton->iconSize());
    if (auto* lista = qobject_cast<const QComboBox*>(&w)) {
        QStringList elementos;
        for (int i = 0; i < lista->count(); ++i)
            elementos.append(lista->itemText(i));
        s << elementos << qint32(lista->currentIndex()) << bool(lista->lineEdit());
        if (lista->lineEdit()) {
            // Against the field an editable list makes for itself.
            QComboBox referencia;
            referencia.setEditable(true);
            Escribir(s, Diferencias(*lista->lineEdit(), *referencia.lineEdit()));
            EscribirComun(s, *lista->lineEdit(), *referencia.lineEdit());
        }
    }
    if (!clase.contenedor)
        return;
    // This one list is used both to write the children and to number them in the layout, so the
    // two can't disagree.
    const QList<QWidget*> hijos = HijosPropios(w);
    s << qint32(hijos.size());
    for (QWidget* h : hijos)
        EscribirWidget(s, *h);
    s << bool(w.layout());
    if (w.layout())
        EscribirCapa(s, *w.layout(), hijos);
}

// Mirror of EscribirWidget. An unknown class name gives null and marks the stream corrupt, which
// ends the reading loops of the callers, since without the class there is no telling what follows.
QWidget* LeerWidget(QDataStream& s, QWidget* padre) {
    QString nombre;
    s >> nombre;
    const Clase* clase = ClasePorNombre(nombre);
    if (!clase) {
        s.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    QWidget* w = clase->crear(padre);
    Fijar(s, *w);
    LeerComun(s, *w);
    if (auto* boton = qobject_cast<QAbstractButton*>(w)) {
        const QIcon icono = LeerIcono(s);
        if (!icono.isNull())
            boton->setIcon(icono);
    }
    if (auto* lista = qobject_cast<QComboBox*>(w)) {
        QStringList elementos;
        qint32 actual = -1;
        bool editable = false;
        s >> elementos >> actual >> editable;
        lista->addItems(elementos);
        // Must follow addItems: before it there is nothing to select, and filling an empty combo
        // box selects the first item by itself. An index of -1 clears that selection again.
        lista->setCurrentIndex(actual);
        if (editable) {
            // The inner field exists only once the box is editable. Its own text is set last, so
            // something typed that matches no item survives the selection above.
            lista->setEditable(true);
            Fijar(s, *lista->lineEdit());
            LeerComun(s, *lista->lineEdit());
        }
    }
    if (!clase->contenedor)
        return w;
    qint32 cuantos = 0;
    s >> cuantos;
    QList<QWidget*> hijos;
    for (qint32 i = 0; i < cuantos && s.status() == QDataStream::Ok; ++i)
        hijos.append(LeerWidget(s, w));
    bool conCapa = false;
    s >> conCapa;
    if (conCapa)
        LeerCapa(s, w, hijos);
    return w;
}

void EscribirAccion(QDataStream& s, const QAction& a) {
    const QAction nueva;
    // Read by the caller of LeerAccion, not by LeerAccion itself, because a separator and an
    // ordinary entry are created by different calls.
    s << a.isSeparator();
    Escribir(s, Diferencias(a, nueva));
    EscribirIcono(s, a.icon());
    QStringList atajos;
    // The full list, as the excluded shortcut property holds only the first one. Portable text
    // reads back the same whatever the interface language.
    for (const QKeySequence& k : a.shortcuts())
        atajos.append(k.toString(QKeySequence::PortableText));
    s << atajos;
}

// The action's own part; the caller has made it (a separator, an entry of a menu or a bar).
void LeerAccion(QDataStream& s, QAction& a) {
    Fijar(s, a);
    const QIcon icono = LeerIcono(s);
    if (!icono.isNull())
        a.setIcon(icono);
    QStringList atajos;
    s >> atajos;
    QList<QKeySequence> secuencias;
    for (const QString& t : atajos)
        secuencias.append(QKeySequence(t, QKeySequence::PortableText));
    if (!secuencias.isEmpty())
        a.setShortcuts(secuencias);
}

void EscribirMenu(QDataStream& s, const QMenu& menu) {
    const QMenu nuevo;
    Escribir(s, Diferencias(menu, nuevo));
    EscribirComun(s, menu, nuevo);
    EscribirIcono(s, menu.icon());
    const QList<QAction*> acciones = menu.actions();
    s << qint32(acciones.size());
    for (QAction* a : acciones) {
        // An entry that opens a submenu is stored as that menu alone; its title and icon stand for
        // the entry's text and picture. The flag tells LeerMenu which of the two forms follows.
        s << bool(a->menu());
        if (a->menu())
            EscribirMenu(s, *a->menu());
        else
            EscribirAccion(s, *a);
    }
}

void LeerMenu(QDataStream& s, QMenu& menu) {
    Fijar(s, menu);
    LeerComun(s, menu);
    const QIcon icono = LeerIcono(s);
    if (!icono.isNull())
        menu.setIcon(icono);
    qint32 cuantas = 0;
    s >> cuantas;
    for (qint32 i = 0; i < cuantas && s.status() == QDataStream::Ok; ++i) {
        bool esMenu = false;
        s >> esMenu;
        if (esMenu) {
            // Created with an empty title; the real one arrives with the properties that the
            // recursive call sets.
            LeerMenu(s, *menu.addMenu(QString()));
            continue;
        }
        bool separador = false;
        s >> separador;
        QAction* a = separador ? menu.addSeparator() : menu.addAction(QString());
        LeerAccion(s, *a);
    }
}

void EscribirBarra(QDataStream& s, const QMainWindow& v, const QToolBar& barra) {
    const QToolBar nueva;
    s << qint32(v.toolBarArea(&barra)) << v.toolBarBreak(const_cast<QToolBar*>(&barra));
    Escribir(s, Diferencias(barra, nueva));
    EscribirComun(s, barra, nueva);
    // A button against one a plain bar makes for a plain action.
    QToolBar referencia;
    QAction* simple = referencia.addAction(QStringLiteral("x"));
    // A tool bar adjusts the buttons it makes, so comparing with a loose QToolButton would record
    // those adjustments as if the program had made them.
    const QWidget* botonSimple = referencia.widgetForAction(simple);
    const QList<QAction*> acciones = barra.actions();
    s << qint32(acciones.size());
    for (QAction* a : acciones) {
        s << bool(a->menu());
        if (a->menu())
            EscribirMenu(s, *a->menu());
        else
            EscribirAccion(s, *a);
        // A separator has no button to compare, so false is written for it and no button data
        // follows.
        const QWidget* boton = a->isSeparator() ? nullptr : barra.widgetForAction(a);
        s << bool(boton && botonSimple);
        if (boton && botonSimple) {
            Escribir(s, Diferencias(*boton, *botonSimple));
            EscribirComun(s, *boton, *botonSimple);
        }
    }
}

void LeerBarra(QDataStream& s, QMainWindow& v) {
    qint32 area = Qt::TopToolBarArea;
    bool corte = false;
    s >> area >> corte;
    auto* barra = new QToolBar(&v);
    Fijar(s, *barra);
    LeerComun(s, *barra);
    // The break goes at the current end of the area, so it must be added before the bar for the
    // bar to start a new line.
    if (corte)
        v.addToolBarBreak(static_cast<Qt::ToolBarArea>(area));
    v.addToolBar(static_cast<Qt::ToolBarArea>(area), barra);
    qint32 cuantas = 0;
    s >> cuantas;
    for (qint32 i = 0; i < cuantas && s.status() == QDataStream::Ok; ++i) {
        bool esMenu = false;
        s >> esMenu;
        QAction* a = nullptr;
        if (esMenu) {
            // Owned by the tool bar, which deletes it; the bar itself is given only the menu's
            // action.
            auto* menu = new QMenu(barra);
            LeerMenu(s, *menu);
            a = menu->menuAction();
            barra->addAction(a);
        } else {
            bool separador = false;
            s >> separador;
            a = separador ? barra->addSeparator() : barra->addAction(QString());
            LeerAccion(s, *a);
        }
        bool conBoton = false;
        s >> conBoton;
        if (conBoton) {
            QWidget* boton = barra->widgetForAction(a);
            // Takes the button's data when the copy's bar made no button for the action, so those
            // fields are still consumed and the next action is read from the right place.
            QWidget relleno;
            Fijar(s, boton ? *boton : relleno);
            LeerComun(s, boton ? *boton : relleno);
        }
    }
}

} // namespace

int ContarWidgets() {
    return static_cast<int>(QApplication::allWidgets().size());
}

void VolcarVentana(const QMainWindow& v, QDataStream& s) {
    // Fixed on both sides before any data, because Qt encodes types such as QVariant and QPalette
    // according to the stream's version.
    s.setVersion(QDataStream::Qt_6_4);
    // Counted before the first reference object below is made, or those extra widgets would be
    // included in the original's figure.
    s << kMarca << qint32(ContarWidgets());
    const QMainWindow nueva;
    Escribir(s, Diferencias(v, nueva));
    EscribirComun(s, v, nueva);
    s << qint32(v.windowFlags()) << v.size();
    EscribirIcono(s, v.windowIcon(), QSize(32, 32));

    // Looked up among the children rather than through menuBar(), which would create one in a
    // window that has none. The status bar is found in the same way for the same reason.
    const auto* menus = v.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    s << bool(menus);
    if (menus) {
        const QMenuBar nuevo;
        Escribir(s, Diferencias(*menus, nuevo));
        EscribirComun(s, *menus, nuevo);
        const QList<QAction*> acciones = menus->actions();
        s << qint32(acciones.size());
        for (QAction* a : acciones) {
            s << bool(a->menu());
            if (a->menu())
                EscribirMenu(s, *a->menu());
            else
                EscribirAccion(s, *a);
        }
    }

    const QList<QToolBar*> barras = v.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    s << qint32(barras.size());
    for (QToolBar* b : barras)
        EscribirBarra(s, v, *b);

    const auto* estado = v.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    s << bool(estado);
    if (estado) {
        const QStatusBar nueva;
        Escribir(s, Diferencias(*estado, nueva));
        EscribirComun(s, *estado, nueva);
        QList<QWidget*> hijos;
        // The status bar of the copy makes its own size grip, so copying this one would leave two.
        for (QWidget* h : HijosPropios(*estado))
            if (!qobject_cast<QSizeGrip*>(h))
                hijos.append(h);
        s << qint32(hijos.size());
        for (QWidget* h : hijos)
            EscribirWidget(s, *h);
    }

    s << bool(v.centralWidget());
    if (v.centralWidget())
        EscribirWidget(s, *v.centralWidget());

    // The button groups: which buttons exclude each other.
    const QList<QButtonGroup*> grupos = v.findChildren<QButtonGroup*>();
    s << qint32(grupos.size());
    for (const QButtonGroup* g : grupos) {
        QStringList nombres;
        for (const QAbstractButton* b : g->buttons())
            nombres.append(b->objectName());
        s << g->exclusive() << nombres;
    }
    // Where the keyboard is at the start: the focused field draws its frame and its caret.
    const QWidget* foco = v.focusWidget();
    s << (foco ? foco->objectName() : QString());
}

std::unique_ptr<QMainWindow> CopiarVentana(QDataStream& s, int* widgetsOriginal) {
    s.setVersion(QDataStream::Qt_6_4);
    quint32 marca = 0;
    qint32 widgets = 0;
    s >> marca >> widgets;
    // Tested before anything is built and before widgetsOriginal is touched, so the caller's
    // number is unchanged when the stream is of another kind.
    if (marca != kMarca) {
        std::fprintf(stderr, "copia de la ventana: el archivo no es una ventana volcada\n");
        return nullptr;
    }
    if (widgetsOriginal)
        *widgetsOriginal = widgets;
    auto v = std::make_unique<QMainWindow>();
    Fijar(s, *v);
    LeerComun(s, *v);
    qint32 banderas = 0;
    QSize lado;
    s >> banderas >> lado;
    v->setWindowFlags(static_cast<Qt::WindowFlags>(banderas));
    const QIcon icono = LeerIcono(s);
    if (!icono.isNull())
        v->setWindowIcon(icono);

    bool conMenus = false;
    s >> conMenus;
    if (conMenus) {
        QMenuBar* menus = v->menuBar();
        Fijar(s, *menus);
        LeerComun(s, *menus);
        qint32 cuantas = 0;
        s >> cuantas;
        for (qint32 i = 0; i < cuantas && s.status() == QDataStream::Ok; ++i) {
            bool esMenu = false;
            s >> esMenu;
            if (esMenu) {
                LeerMenu(s, *menus->addMenu(QString()));
            } else {
                bool separador = false;
                s >> separador;
                LeerAccion(s, *(separador ? menus->addSeparator() : menus->addAction(QString())));
            }
        }
    }

    qint32 barras = 0;
    s >> barras;
    for (qint32 i = 0; i < barras && s.status() == QDataStream::Ok; ++i)
        LeerBarra(s, *v);

    bool conEstado = false;
    s >> conEstado;
    if (conEstado) {
        QStatusBar* estado = v->statusBar();
        Fijar(s, *estado);
        LeerComun(s, *estado);
        qint32 cuantos = 0;
        s >> cuantos;
        for (qint32 i = 0; i < cuantos && s.status() == QDataStream::Ok; ++i)
            if (QWidget* w = LeerWidget(s, estado))
                estado->addWidget(w, 1);
    }

    bool conCentral = false;
    s >> conCentral;
    if (conCentral)
        if (QWidget* central = LeerWidget(s, v.get()))
            v->setCentralWidget(central);

    // Read after the central widget because the buttons must already exist. They are found by
    // object name, so a name with no match is passed over, and buttons that share a name can't be
    // told apart.
    qint32 grupos = 0;
    s >> grupos;
    for (qint32 i = 0; i < grupos && s.status() == QDataStream::Ok; ++i) {
        bool exclusivo = true;
        QStringList nombres;
        s >> exclusivo >> nombres;
        auto* grupo = new QButtonGroup(v.get());
        grupo->setExclusive(exclusivo);
        for (const QString& n : nombres)
            if (auto* b = v->findChild<QAbstractButton*>(n))
                grupo->addButton(b);
    }
    QString foco;
    s >> foco;
    // An empty name means that nothing had the focus or that the focused widget was unnamed; the
    // copy then gets no explicit focus.
    if (!foco.isEmpty())
        if (auto* w = v->findChild<QWidget*>(foco))
            w->setFocus(Qt::OtherFocusReason);
    v->resize(lado);
    // The one place where a short or corrupt stream becomes a failure: the loops above merely stop
    // when the status goes bad. Returning null here also destroys the half-built window with its
    // children.
    if (s.status() != QDataStream::Ok) {
        std::fprintf(stderr, "copia de la ventana: el volcado está incompleto\n");
        return nullptr;
    }
    return v;
}

} // namespace banco
