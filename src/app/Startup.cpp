/*
 * Connects to the database, creates and destroys the program's windows, and runs the event loop.
 * run first creates the journal, which connects while it is being created. Only if that left the
 * login window up and no termination was requested are the other windows created and the loop run.
 * Teardown happens in every case.
 */
#include "app/Startup.h"

#include "app/Connection.h"
#include "app/Termination.h"
#include "app/Unit23.h"
#include "auxwork/Unit24.h"
#include "auxwork/Unit25.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "journal/Unit11.h"
#include "reference/Unit10.h"
#include "reference/Unit2.h"
#include "reference/Unit22.h"
#include "reference/Unit26.h"
#include "reference/Unit29.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit7.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"
#include "reports/Unit15.h"
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit18.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"
#include "team/Unit132.h"
#include "team/Unit134.h"
#include "team/Unit33.h"
#include "timesheets/Unit19.h"
#include "timesheets/Unit27.h"
#include "timesheets/Unit30.h"
#include "timesheets/Unit31.h"
#include "ui/Messages.h"

#include <QApplication>

namespace Startup {

bool connectDatabase(QObject* owner, const QStringList& args) {
    // The data module belongs to owner and is created before the try, so it exists even when
    // connecting fails.
    new TDataModule6(owner);
    try {
        DataModule6->closeConnection();
        DataModule6->connectTo(Connection::parse(Connection::forCommandLine(args)));
        // The login window is only shown, not run modally; it stays up under the event loop that
        // run starts.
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

void createWindows() {
    new TForm2;
    new TForm3;
    new TForm4;
    new TForm5;
    new TForm7;
    new TForm8;
    new TForm9;
    new TForm10;
    new TForm11;
    new TForm18;
    new TForm19;
    new TForm21;
    new TForm15;
    new TForm16;
    new TForm17;
    new TForm20;
    new TForm22;
    new TForm24;
    new TForm25;
    new TForm26;
    new TForm27;
    new TForm29;
    new TForm31;
    new TForm30;
    new TForm132;
    new TForm33;
    new TForm134;
}

// Deletes in exactly the reverse of the creation order.
void destroyWindows() {
    delete Form134;
    delete Form33;
    delete Form132;
    delete Form30;
    delete Form31;
    delete Form29;
    delete Form27;
    delete Form26;
    delete Form25;
    delete Form24;
    delete Form22;
    delete Form20;
    delete Form17;
    delete Form16;
    delete Form15;
    delete Form21;
    delete Form19;
    delete Form18;
    delete Form11;
    delete Form10;
    delete Form9;
    delete Form8;
    delete Form7;
    delete Form5;
    delete Form4;
    delete Form3;
    delete Form2;
}

int run(const QStringList& args) {
    // The loop ends only through Termination::request, not when the last window closes, so hiding
    // the login window while the journal runs keeps the program going.
    QApplication::setQuitOnLastWindowClosed(false);
    auto* journal = new TForm1(args);
    if (!Termination::requested() && Form23) {
        createWindows();
        // Closing the login window (after the journal, or with "Отмена") ends the program.
        QObject::connect(Form23, &QDialog::finished, [] { Termination::request(); });
        QApplication::exec();
    }
    // Teardown runs even when start-up failed and no loop ran.
    destroyWindows();
    delete Form23;
    delete journal;
    return 0;
}

} // namespace Startup
