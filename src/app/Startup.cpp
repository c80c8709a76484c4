#include "app/Startup.h"

#include "app/Connection.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "ui/Messages.h"

#include <QApplication>

namespace Startup {

bool connectDatabase(QObject* owner, const QStringList& args) {
    new TDataModule6(owner);
    try {
        DataModule6->closeConnection();
        DataModule6->connectTo(Connection::parse(Connection::forCommandLine(args)));
        auto* login = new TForm23;
        login->show();
        return true;
    } catch (const std::exception&) {
        Messages::show(QStringLiteral("Подключение к БД отсутсвует!!!"), QStringLiteral("Ошибка!"),
                       Messages::Icon::Error);
        Termination::request();
        return false;
    }
}

int run(const QStringList& args) {
    QApplication::setQuitOnLastWindowClosed(false);
    auto* journal = new TForm1(args);
    if (!Termination::requested() && Form23) {
        // Closing the login window (after the journal, or with "Отмена") ends the program.
        QObject::connect(Form23, &QDialog::finished, [] { Termination::request(); });
        QApplication::exec();
    }
    delete Form23;
    delete journal;
    return 0;
}

} // namespace Startup
