/*
 * Parses the batch command line into a BatchRequest, or returns an error text in Russian for the
 * user. Options and positional words may be mixed in any order. The first positional word is the
 * command; export and report take a kind next, and at most two words may follow as the connection.
 * Checks that depend on the command (period, month, output path) run only after the whole list has
 * been read. writes tells which commands change the database.
 */
#include "batch/BatchRequest.h"

#include <QDir>
#include <QFileInfo>

namespace BatchArgs {

// These kind lists are used to check the kind given after export or report; they also appear in
// the error message.
const QStringList& exportKinds() {
    static const QStringList kinds{
        QStringLiteral("hours-by-shift"),   QStringLiteral("piecework"),       QStringLiteral("auxiliary"),
        QStringLiteral("average-rate"),     QStringLiteral("general"),         QStringLiteral("groups-auxiliary"),
        QStringLiteral("groups-average-rate"), QStringLiteral("payroll"),      QStringLiteral("prices"),
        QStringLiteral("production")};
    return kinds;
}

const QStringList& reportKinds() {
    static const QStringList kinds{QStringLiteral("workers"), QStringLiteral("products"),
                                   QStringLiteral("workers-detailed"), QStringLiteral("products-detailed")};
    return kinds;
}

// rebuild, average-rate and month-end are the commands that change the database; every other
// command only reads.
bool writes(const QString& command) {
    return command == QLatin1String("rebuild") || command == QLatin1String("average-rate") ||
           command == QLatin1String("month-end");
}

QDate parseDate(const QString& text) {
    // The DD.MM.YYYY form is tried first and ISO second; a text neither accepts gives an invalid
    // date.
    QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) d = QDate::fromString(text, Qt::ISODate);
    return d;
}

namespace {

// The helper sets the error and returns false, so every check can end with return fail(...).
bool fail(QString& error, const QString& text) {
    error = text;
    return false;
}

} // namespace

bool parse(const QStringList& args, const QString& codeFromEnvironment, BatchRequest& r, QString& error) {
    // The request is reset, then given the access code from the environment; a later --code
    // replaces that code.
    r = BatchRequest{};
    r.code = codeFromEnvironment;
    QStringList positional;
    bool onlyShifts = false, onlyAux = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // value takes the next argument and moves i past it. A flag given as the last argument
        // fails, and the error names that flag.
        const auto value = [&](QString& into) {
            if (i + 1 >= args.size()) return fail(error, QStringLiteral("После %1 нужно значение.").arg(a));
            into = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // --help ends parsing at once with success; arguments after it are not checked, but
            // errors in earlier ones have already failed.
            r.help = true;
            return true;
        } else if (a == QLatin1String("--month")) {
            if (!value(v)) return false;
            bool ok = false;
            r.month = v.toInt(&ok);
            if (!ok || r.month < 1 || r.month > 12)
                return fail(error, QStringLiteral("Месяц должен быть числом от 1 до 12, а не «%1».").arg(v));
        } else if (a == QLatin1String("--year")) {
            if (!value(v)) return false;
            bool ok = false;
            r.year = v.toInt(&ok);
            // A value that is not a number, or one outside 2000..2100, is rejected.
            if (!ok || r.year < 2000 || r.year > 2100)
                return fail(error, QStringLiteral("Год должен быть числом от 2000 до 2100, а не «%1».").arg(v));
        } else if (a == QLatin1String("--from") || a == QLatin1String("--to")) {
            if (!value(v)) return false;
            const QDate d = parseDate(v);
            if (!d.isValid())
                return fail(error, QStringLiteral("«%1» — не дата; пишите ДД.ММ.ГГГГ, например 01.03.2024.").arg(v));
            (a == QLatin1String("--from") ? r.from : r.to) = d;
        } else if (a == QLatin1String("--kind")) {
            if (!value(r.productKind)) return false;
            if (r.productKind != QLatin1String("all") && r.productKind != QLatin1String("finished") &&
                r.productKind != QLatin1String("blanks"))
                return fail(error, QStringLiteral("Вид продукции: all, finished или blanks, а не «%1».").arg(r.productKind));
        } else if (a == QLatin1String("--out")) {
            if (!value(r.out)) return false;
        } else if (a == QLatin1String("--code")) {
            if (!value(r.code)) return false;
        } else if (a == QLatin1String("--shifts")) {
            onlyShifts = true;
        } else if (a == QLatin1String("--aux")) {
            onlyAux = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(error, QStringLiteral("Неизвестный параметр %1.").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.isEmpty()) return fail(error, QStringLiteral("Не указана команда (см. --help)."));
    // After this, positional holds only what follows the command.
    r.command = positional.takeFirst();
    static const QStringList commands{QStringLiteral("rebuild"),         QStringLiteral("average-rate"),
                                      QStringLiteral("export"),          QStringLiteral("report"),
                                      QStringLiteral("print-timesheet"), QStringLiteral("check"),
                                      QStringLiteral("month-end")};
    if (!commands.contains(r.command))
        return fail(error, QStringLiteral("Неизвестная команда «%1» (см. --help).").arg(r.command));
    if (r.command == QLatin1String("export") || r.command == QLatin1String("report")) {
        if (positional.isEmpty()) return fail(error, QStringLiteral("Не указан вид: %1 KIND.").arg(r.command));
        r.kind = positional.takeFirst();
        const QStringList& kinds = r.command == QLatin1String("export") ? exportKinds() : reportKinds();
        if (!kinds.contains(r.kind))
            return fail(error, QStringLiteral("Неизвестный вид «%1»; возможны: %2.")
                                   .arg(r.kind, kinds.join(QStringLiteral(", "))));
    }
    // Whatever is left after the command and its kind becomes the connection, at most two words.
    if (positional.size() > 2)
        return fail(error, QStringLiteral("Лишние аргументы: %1.").arg(positional.join(QLatin1Char(' '))));
    r.connection = positional;
    // --shifts and --aux each clear the other part; giving both is refused.
    if (onlyShifts && onlyAux) return fail(error, QStringLiteral("Укажите --shifts или --aux, не оба."));
    if (onlyShifts) r.aux = false;
    if (onlyAux) r.shifts = false;

    // report, and export production, need a period with from before to; export prices needs
    // neither period nor month. Every other command needs month and year, and a month or year
    // still at 0 counts as not given.
    const bool byPeriod = r.command == QLatin1String("report") ||
                          (r.command == QLatin1String("export") && r.kind == QLatin1String("production"));
    if (byPeriod) {
        if (!r.from.isValid() || !r.to.isValid())
            return fail(error, QStringLiteral("Нужен период: --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ."));
        if (r.from >= r.to)
            return fail(error, QStringLiteral("Начало периода (--from) должно быть раньше его конца (--to)."));
    } else if (!(r.command == QLatin1String("export") && r.kind == QLatin1String("prices"))) {
        if (r.month == 0 || r.year == 0) return fail(error, QStringLiteral("Нужны --month и --year."));
    }
    const bool needsOut = r.command == QLatin1String("export") || r.command == QLatin1String("report") ||
                          r.command == QLatin1String("print-timesheet") || r.command == QLatin1String("month-end");
    if (needsOut) {
        if (r.out.isEmpty()) return fail(error, QStringLiteral("Нужен --out: куда записать результат."));
        // For month-end, --out is the folder itself; for the others, it is a file whose folder
        // must already exist.
        const QString folder =
            r.command == QLatin1String("month-end") ? r.out : QFileInfo(r.out).absolutePath();
        if (!QFileInfo(folder).isDir())
            return fail(error, QStringLiteral("Папки «%1» нет.").arg(QDir::toNativeSeparators(folder)));
    }
    return true;
}

// The help text lists every command, option, kind and exit code, in Russian and in English.
QString help() {
    return QStringLiteral(
        "tabel-batch — закрытие месяца без рабочего стола (программа «Табель»).\n"
        "\n"
        "  tabel-batch КОМАНДА [параметры] [БАЗА СЕРВЕР[:ПОРТ]]\n"
        "\n"
        "Команды:\n"
        "  rebuild --month M --year Y [--shifts | --aux]   перестроить табель (по умолчанию оба)\n"
        "  average-rate --month M --year Y                 пересчитать среднесдельную цену\n"
        "  export KIND --month M --year Y --out ФАЙЛ.xlsx  выгрузка; KIND: hours-by-shift, piecework,\n"
        "        auxiliary, average-rate, general, groups-auxiliary, groups-average-rate, payroll,\n"
        "        prices (без месяца)\n"
        "  export production --from Д --to Д [--kind all|finished|blanks] --out ФАЙЛ.xlsx\n"
        "  report KIND --from Д --to Д [--kind …] --out ФАЙЛ.pdf   KIND: workers, products,\n"
        "        workers-detailed, products-detailed\n"
        "  print-timesheet --month M --year Y --out ФАЙЛ.pdf      табель по времени на печать\n"
        "  check --month M --year Y       ячейки табеля, не равные записям (код 1, если есть)\n"
        "  month-end --month M --year Y --out ПАПКА   перестроить, пересчитать, проверить и\n"
        "        записать все выгрузки и отчеты месяца в папку\n"
        "\n"
        "Д — дата ДД.ММ.ГГГГ; --to — первый день после периода, как «по» в окне отчетов.\n"
        "Код доступа: --code КОД или переменная TABEL_CODE. Код планового отдела разрешает\n"
        "только команды, которые ничего не меняют (export, report, print-timesheet, check).\n"
        "Без БАЗЫ и СЕРВЕРА — база vesk_erp на сервере завода, как у программы.\n"
        "Коды завершения: 0 — готово, 1 — проверка нашла расхождения, 2 — неверные аргументы,\n"
        "3 — база данных недоступна или отказала (ее текст — в stderr).\n"
        "\n"
        "tabel-batch — month-end without the desktop (the \"Табель\" program).\n"
        "\n"
        "  tabel-batch COMMAND [options] [DATABASE HOST[:PORT]]\n"
        "\n"
        "Commands:\n"
        "  rebuild --month M --year Y [--shifts | --aux]   rebuild the hours grids (both by default)\n"
        "  average-rate --month M --year Y                 reprice the average-rate records\n"
        "  export KIND --month M --year Y --out FILE.xlsx  an export; KIND as above (prices needs no month)\n"
        "  export production --from D --to D [--kind all|finished|blanks] --out FILE.xlsx\n"
        "  report KIND --from D --to D [--kind ...] --out FILE.pdf   one of the four summary reports\n"
        "  print-timesheet --month M --year Y --out FILE.pdf         the printed hours timesheet\n"
        "  check --month M --year Y       hours-grid cells that differ from their records (exit 1 if any)\n"
        "  month-end --month M --year Y --out DIR   rebuild, average rate, check, and every export\n"
        "        and report of the month into DIR\n"
        "\n"
        "D is a date DD.MM.YYYY (or YYYY-MM-DD); --to is the first day after the period.\n"
        "Access code: --code CODE or the TABEL_CODE environment variable; the planning office's\n"
        "code may run the read-only commands only. Without DATABASE and HOST the program's\n"
        "built-in default is used.\n"
        "Exit codes: 0 done, 1 the check found differences, 2 bad arguments, 3 the database is\n"
        "unreachable or refused (its text on stderr).\n");
}

} // namespace BatchArgs
