/*
 * Registered objects append their texts to one function-local static catalogue, built on first use
 * so that start-up registrations from any unit find it; all() returns a copy of it.
 */
#include "db/Statements.h"

namespace Statements {
namespace {

QStringList& catalogue() {
    static QStringList texts;
    return texts;
}

} // namespace

Registered::Registered(std::initializer_list<QString> texts) {
    for (const QString& t : texts)
        catalogue() << t;
}

QStringList all() {
    return catalogue();
}

} // namespace Statements
