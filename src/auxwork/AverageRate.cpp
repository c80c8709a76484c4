/*
 * Turns a month into a half-open date range and reprices that month's average-rate records with
 * one bound UPDATE inside a transaction. legacyStatement rebuilds the older statement as plain
 * text, with the month's dates written into it, so its prices and timing can be compared against
 * recompute.
 */
#include "auxwork/AverageRate.h"

#include "db/Transaction.h"
#include "db/Unit6.h"

namespace AverageRate {

// QDate::addMonths carries December over, so month 12 of year Y runs from 1 December up to, but
// not including, 1 January of Y+1.
Period monthPeriod(int month, int year) {
    const QDate from(year, month, 1);
    return {from, from.addMonths(1)};
}

// Each selected fatigue record gets, from its worker's shift rows in the period, the sum of
// (kol_vo − brak) times cena, where cena is raised by 0.2 for the record's i_night and doubled
// when its i_holiday is set. That sum is divided by the summed time and rounded to numeric(10,2).
// Example: 10 good pieces at 5 over 4 hours, night, workday: 10×6 = 60, and 60/4 = 15.00. A worker
// with no shift rows in the period gets 0 through the outer coalesce.
int recompute(int month, int year) {
    // The same ratio as before, each record's night and day-off factors inside the sum, rounded
    // the same way; a worker's month of records is found through his index, once.
    Command update(
        QLatin1String(TDataModule6::kConnectionName),
        {QStringLiteral(
            "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
            "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
            "coalesce(sum((s.kol_vo-s.brak)*((s.cena+s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 "
            "then 1 else 2 end)))/sum(time),0)::numeric(10,2) end as price  from accounts_dep.smena s, "
            "accounts_dep.person p where  s.data<:date2 and s.data>=:date1 and p.id=s.w_id and "
            "p.id=f.id_p group by p.id),0) where i_mnth = :mnth and i_year = :yea and id_o =7778")});
    // date2 is the first day of the next month and the filter on it is exclusive; mnth and yea
    // pick which records are repriced.
    const Period period = monthPeriod(month, year);
    update.setParams({{QStringLiteral("date1"), period.from},
                      {QStringLiteral("date2"), period.to},
                      {QStringLiteral("mnth"), month},
                      {QStringLiteral("yea"), year}});
    // The commit is reached only when execute returns. The count of updated records is returned
    // after the commit.
    Transaction tx(QLatin1String(TDataModule6::kConnectionName));
    const int rows = update.execute();
    tx.commit();
    return rows;
}

// Dates go in as unpadded text: month 3 of year Y gives s.data<'01.4.Y' and s.data>='01.3.Y'.
// Month 12 gives '01.1.' of the following year.
QString legacyStatement(int month, int year) {
    const int nextMonth = month == 12 ? 1 : month + 1;
    const int nextYear = month == 12 ? year + 1 : year;
    return QStringLiteral(
               "UPDATE accounts_dep.fatigue f SET price=coalesce((select case when "
               "coalesce(sum(s.time),0)::numeric(10,2)=0 then 0 else  "
               "coalesce(sum((s.kol_vo-s.brak)*((s.cena+"
               "s.cena*f.i_night*0.2)*(case when f.i_holiday = 0 then 1 else 2 end)))/sum(time),0)::numeric("
               "10,2) end as price  from accounts_dep.smena s, accounts_dep.izdel gas, accounts_dep.person p "
               "where  s.data<'01.") +
           QString::number(nextMonth) + QLatin1Char('.') + QString::number(nextYear) +
           QStringLiteral("' and s.data>='01.") + QString::number(month) + QLatin1Char('.') +
           QString::number(year) +
           QStringLiteral(
               "' and p.id=s.w_id and p.id=f.id_p group by p.id order by fio),0) where i_mnth = ") +
           QString::number(month) + QStringLiteral(" and i_year = ") + QString::number(year) +
           QStringLiteral(" and id_o =7778");
}

} // namespace AverageRate
