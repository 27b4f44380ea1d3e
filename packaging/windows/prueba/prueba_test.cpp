// Typing into a real QLineEdit through QtTest: proves that Widgets, Test, a platform plugin and fonts are
// all found at run time.
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

class PruebaTest : public QObject {
    Q_OBJECT

private slots:
    void escribeEnLaLinea() {
        QLineEdit linea;
        linea.show();
        QVERIFY(QTest::qWaitForWindowExposed(&linea));
        QTest::keyClicks(&linea, QStringLiteral("abc"));
        QTest::keyClick(&linea, Qt::Key_Backspace);
        QCOMPARE(linea.text(), QStringLiteral("ab"));
    }

    void hayFuentes() { QVERIFY2(!QFontDatabase::families().isEmpty(), "no font was found"); }
};

QTEST_MAIN(PruebaTest)
#include "prueba_test.moc"
