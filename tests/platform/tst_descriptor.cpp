/*
 * Checks the descriptor read and write loops against a real file and, outside Windows, against two
 * pipes under a stream of signals. The file test reads ten known bytes with different expected
 * sizes and limits. The pipe test sends a large block to a second thread and gets it back, so both
 * calls block on the main thread while signals reach it.
 */
#include "platform/Descriptor.h"

#include <QTemporaryFile>
#include <QTest>

#ifndef Q_OS_WIN
#include <csignal>
#include <thread>

#include <pthread.h>
#include <unistd.h>
#endif

using namespace quertix;

#ifndef Q_OS_WIN
namespace {
// Empty on purpose: SIGUSR1 would end the process by default, and an ignored signal would
// interrupt nothing, so a handler must exist.
extern "C" void nadaAlRecibir(int) {}
} // namespace
#endif

class TstDescriptor : public QObject {
    Q_OBJECT
private slots:
    void leerTodoHastaElTope_data();
    void leerTodoHastaElTope();
    void interrupcionesNoCortan();
};

void TstDescriptor::leerTodoHastaElTope_data() {
    QTest::addColumn<qint64>("previsto");
    QTest::addColumn<qint64>("tope");
    QTest::addColumn<QByteArray>("esperado");
    const QByteArray diez("0123456789");
    QTest::newRow("del tamano previsto") << qint64(10) << descriptor::kSinTope << diez;
    QTest::newRow("mas de lo previsto: crece") << qint64(1) << descriptor::kSinTope << diez;
    QTest::newRow("vacio previsto, lleno de verdad") << qint64(0) << descriptor::kSinTope << diez;
    // The limit wins over the content: ten bytes are there, 2 are expected, and reading ends after
    // 4 with "0123" and still returns 0.
    QTest::newRow("se detiene en el tope") << qint64(2) << qint64(4) << QByteArray("0123");
}

void TstDescriptor::leerTodoHastaElTope() {
    QFETCH(qint64, previsto);
    QFETCH(qint64, tope);
    QFETCH(QByteArray, esperado);
    QTemporaryFile archivo;
    QVERIFY(archivo.open());
    archivo.write("0123456789");
    archivo.flush();
    // The write left the position at 10, and leerTodo reads from the descriptor's current
    // position.
    archivo.seek(0);
    // Old content that must be gone afterwards: the read replaces the buffer and does not append
    // to it.
    QByteArray bytes("lo de antes");
    QCOMPARE(descriptor::leerTodo(archivo.handle(), bytes, previsto, tope), 0);
    QCOMPARE(bytes, esperado);
}

// A signal that interrupts a read or a write in the middle (a handler installed without
// SA_RESTART) is no failure: the transfer goes on, whole.
void TstDescriptor::interrupcionesNoCortan() {
#ifdef Q_OS_WIN
    QSKIP("Windows no interrumpe una lectura ni una escritura con señales");
#else
    struct sigaction accion {
    }, antes{};
    accion.sa_handler = nadaAlRecibir;
    sigemptyset(&accion.sa_mask);
    QCOMPARE(::sigaction(SIGUSR1, &accion, &antes), 0);
    int ida[2], vuelta[2];
    QCOMPARE(::pipe(ida), 0);
    QCOMPARE(::pipe(vuelta), 0);
    // More than a pipe holds, so the write blocks and is interrupted part way.
    const QByteArray mucho(1 << 20, 'x');
    const pthread_t principal = ::pthread_self();
    std::thread otro([&] {
        for (int i = 0; i < 20; ++i) {
            ::usleep(2000);
            ::pthread_kill(principal, SIGUSR1);
        }
        // Ends only when the main thread closes ida[1]; until this read starts, the main thread
        // stays blocked on a full pipe.
        QByteArray recibido;
        (void)descriptor::leerTodo(ida[0], recibido, 0);
        for (int i = 0; i < 20; ++i) {
            ::usleep(2000);
            ::pthread_kill(principal, SIGUSR1);
        }
        (void)descriptor::escribirTodo(vuelta[1], recibido.constData(), recibido.size());
        ::close(vuelta[1]);
    });
    const int alEscribir = descriptor::escribirTodo(ida[1], mucho.constData(), mucho.size());
    ::close(ida[1]);
    QByteArray devuelto;
    const int alLeer = descriptor::leerTodo(vuelta[0], devuelto, 0);
    // Join before any check: a failed QCOMPARE returns at once, and destroying a joinable thread
    // ends the program.
    otro.join();
    ::close(ida[0]);
    ::close(vuelta[0]);
    ::sigaction(SIGUSR1, &antes, nullptr);
    QCOMPARE(alEscribir, 0);
    QCOMPARE(alLeer, 0);
    QCOMPARE(devuelto.size(), mucho.size());
    QVERIFY(devuelto == mucho);
#endif
}

QTEST_APPLESS_MAIN(TstDescriptor)
#include "tst_descriptor.moc"
