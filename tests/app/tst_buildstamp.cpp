// Build stamp decoding: the compiler's date and time texts become YYYYMMDD and seconds.
#include "app/BuildStamp.h"

#include <QTest>

class TestBuildStamp : public QObject {
    Q_OBJECT
private slots:
    void decodes_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("stampDate");
        QTest::addColumn<int>("stampTime");
        // One row per month: the month at index m expects 2024MM15, that is 20240015 + (m + 1) *
        // 100, so Mar (m = 2) gives 20240315.
        const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int m = 0; m < 12; ++m)
            QTest::newRow(months[m]) << QStringLiteral("%1 15 2024").arg(QLatin1String(months[m])) << "00:00:00"
                                     << 20240015 + (m + 1) * 100 << 0;
        // 09:07:30 is 9 * 3600 + 7 * 60 + 30 = 32850 seconds.
        QTest::newRow("example from the login caption") << "Mar  5 2021" << "09:07:30" << 20210305 << 32850;
        // The day is padded with a blank ("Jul  1") yet still reads as 01; 23:59:59 is the last
        // second of the day, 86399.
        QTest::newRow("blank-padded first of the month") << "Jul  1 2023" << "23:59:59" << 20230701 << 86399;
        // Unreadable parts fall back field by field: month to 01, day to 01, year to 1900.
        QTest::newRow("unknown month") << "??? 12 2022" << "12:00:00" << 20220112 << 43200;
        QTest::newRow("unknown day") << "Dec ?? 2022" << "00:00:01" << 20221201 << 1;
        QTest::newRow("unknown year") << "Feb 28 ????" << "00:01:00" << 19000228 << 60;
        QTest::newRow("all unknown") << "??? ?? ????" << "00:00:00" << 19000101 << 0;
    }
    void decodes() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        const BuildStamp s = decodeBuildStamp(date.toLatin1().constData(), time.toLatin1().constData());
        QTEST(s.date, "stampDate");
        QTEST(s.time, "stampTime");
    }
    void captionText() {
        // The caption text joins the date and the seconds with a point.
        QCOMPARE(decodeBuildStamp("Mar  5 2021", "09:07:30").text(), QStringLiteral("20210305.32850"));
    }
    void thisBuildIsPlausible() {
        const BuildStamp s = clientBuildStamp();
        // Only ranges can be checked, since the real build moment differs between builds.
        QVERIFY(s.date > 20200101 && s.date < 30000000);
        QVERIFY(s.time >= 0 && s.time < 86400);
    }
};

QTEST_GUILESS_MAIN(TestBuildStamp)
#include "tst_buildstamp.moc"
