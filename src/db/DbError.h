#pragma once

#include <QString>
#include <stdexcept>

// A statement the database refused: carries the driver's text (what the user sees)
// and the statement that failed (for the developer reading a report).
class DbError : public std::runtime_error {
public:
    DbError(const QString& driverText, const QString& statement)
        : std::runtime_error(driverText.toStdString()), m_text(driverText), m_statement(statement) {}

    const QString& text() const { return m_text; }
    const QString& statement() const { return m_statement; }

private:
    QString m_text;
    QString m_statement;
};
