#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// The catalogue of statement texts the program's units hold as constants. A unit registers
// its statements once at start-up, beside their definitions, so the statement check of the
// tests can prepare every one of them against the schema.
namespace Statements {

struct Registered {
    Registered(std::initializer_list<QString> texts);
};

// Every registered text, in no particular order.
QStringList all();

} // namespace Statements
