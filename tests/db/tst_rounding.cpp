// Prices and pays rounded as the office rounds them: halfway goes to the even digit.
#include "db/Rounding.h"

#include <QTest>

class TestRounding : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a value, its decimal places and the exact text expected. Trailing zeros
    // count, as in "21.00" and "0.0000".
    void halfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        QTest::newRow("4 places") << 0.1234567 << 4 << "0.1235";
        QTest::newRow("halfway down to even") << 0.12345 << 4 << "0.1234";
        QTest::newRow("halfway up to even") << 0.12355 << 4 << "0.1236";
        QTest::newRow("more than half") << 0.123451 << 4 << "0.1235";
        // 2.5 × 0.7 × 96 / 8 = 21 and 160 × 0.7 / 8 = 14, written with two places.
        QTest::newRow("assistant rate") << 2.5 * 0.7 * 96 / 8 << 2 << "21.00";
        QTest::newRow("crew rate") << 160 * 0.7 / 8 << 2 << "14.00";
        QTest::newRow("2.5 to whole") << 2.5 << 0 << "2";
        QTest::newRow("3.5 to whole") << 3.5 << 0 << "4";
        // Rounding up carries through every nine: 9.99995 becomes "10.0000".
        QTest::newRow("carry over nines") << 9.99995 << 4 << "10.0000";
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << 2 << "0.30";
        QTest::newRow("negative") << -1.005 << 2 << "-1.00";
        // A value that rounds to zero is written without a minus sign.
        QTest::newRow("negative zero") << -0.00001 << 2 << "0.00";
        QTest::newRow("large") << 1234567.891 << 2 << "1234567.89";
        QTest::newRow("tiny") << 1e-7 << 4 << "0.0000";
    }
    void halfEven() {
        QFETCH(double, value);
        QFETCH(int, places);
        QTEST(Rounding::halfEvenText(value, places), "text");
    }
};

QTEST_MAIN(TestRounding)
#include "tst_rounding.moc"
