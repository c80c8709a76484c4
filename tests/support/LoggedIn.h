#pragma once

#include "support/FakeMessages.h"
#include "support/ProgramUnderTest.h"

#include <QAbstractItemView>
#include <QTest>

// The program on a fresh test database, logged in with a code: what the office has in front
// of it after "Вход". Messages of the start-up are forgotten.
struct LoggedIn {
    TestDatabase db;
    FakeMessages user;
    ProgramUnderTest program{db};

    explicit LoggedIn(const QString& code = QStringLiteral("53172640")) {
        program.login(code);
        user.clear();
    }

    // The number of rows a statement counts.
    int count(const QString& sql) const { return db.scalar(sql).toInt(); }
};

// Types text into a widget key by key, Cyrillic included (QTest::keyClicks takes Latin-1 only).
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Double-clicks row `row` of a grid as a user would.
inline void doubleClickRow(QAbstractItemView* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
