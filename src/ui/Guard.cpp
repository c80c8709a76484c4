/*
 * Picks the message for a failed database statement from how ConnectionRecovery finds the
 * connection after the failure.
 */
#include "ui/Guard.h"

#include "db/ConnectionRecovery.h"

void reportDbError(const DbError& e) {
    // Alive means only the statement failed, so the database's text is shown; Renewed and Down
    // show a fixed message instead.
    switch (ConnectionRecovery::afterFailure()) {
    case ConnectionRecovery::State::Alive:
        Messages::standardError(e.text());
        break;
    case ConnectionRecovery::State::Renewed:
        Messages::error(QStringLiteral("Связь с сервером базы данных прерывалась, действие не выполнено. "
                                       "Связь восстановлена: повторите действие."));
        break;
    case ConnectionRecovery::State::Down:
        Messages::error(QStringLiteral("Нет связи с сервером базы данных, действие не выполнено. "
                                       "Повторите его, когда сервер будет доступен."));
        break;
    }
}
