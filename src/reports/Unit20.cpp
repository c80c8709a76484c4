#include "reports/Unit20.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

TForm20* Form20 = nullptr;

namespace {

// One per-worker sum of his auxiliary work records between the parameters data<from> and
// data<to>: `what` is "f.cnt*f.price" for money or "f.cnt" for hours.
QString workerAux(const char* what, int from, const char* filter, const char* name) {
    return QStringLiteral("(select coalesce(sum(%1),0)::numeric(15,2) from accounts_dep.fatigue f where "
                          "f.d_date<:data%2 and f.d_date>=:data%3 and %4) as %5,")
        .arg(QLatin1String(what))
        .arg(from + 1)
        .arg(from)
        .arg(QLatin1String(filter), QLatin1String(name));
}

// The price of a line is the shift record's own (the operation carries an old rate of the same
// name). Money sums are numeric(15,2): a whole plant's period pay does not fit ten digits.
QStringList reportSql() {
    QStringList sql{
        QStringLiteral("select smena.w_id, person.s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, "
                       "sum(smena.time) as sum_time,"),
        QStringLiteral("sum(smena.kol_vo)::numeric(15,2) as kolvo, sum(smena.brak) as brk, "
                       "sum((smena.kol_vo-smena.brak)*"),
        QStringLiteral(
            "smena.cena)::numeric(15,2) as summa, smena.color, "
            "sum(smena.prize*(smena.kol_vo-smena.brak)*smena.cena/100)::numeric(15,2) as s_prize,"),
    };
    sql << workerAux("f.cnt*f.price", 1, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=0", "f_sum7")
        << workerAux("f.cnt*f.price", 3, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=1", "f_sum7_n")
        << workerAux("f.cnt*f.price", 5, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=0", "f_sum8")
        << workerAux("f.cnt*f.price", 7, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=1", "f_sum8_n")
        << workerAux("f.cnt", 11, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=0", "f_sum7h")
        << workerAux("f.cnt", 13, "f.id_p=smena.w_id and f.id_o=7777 and f.i_night=1", "f_sum7h_n")
        << workerAux("f.cnt", 15, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=0", "f_sum8h")
        << workerAux("f.cnt", 17, "f.id_p=smena.w_id and f.id_o=7778 and f.i_night=1", "f_sum8h_n")
        << workerAux("f.cnt*f.price", 19, "f.id_o=7777", "f_sum7_all");
    QString last = workerAux("f.cnt*f.price", 21, "f.id_o=7778", "f_sum8_all");
    last.chop(1);
    sql << last;
    sql << QStringLiteral(
               "from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,"
               "accounts_dep.vid_oper ")
        << QStringLiteral(
               "where smena.o_id=oper.id and smena.w_id=person.s_code::integer and smena.i_id=izdel.id ")
        << QStringLiteral("and oper.vid=vid_oper.id ")
        << QStringLiteral("and smena.data<:data10 and smena.data>=:data9 ")
        << QStringLiteral("group by smena.w_id, person.s_caption, izdel.marka, vid_oper.vid, oper.naimen, "
                          "smena.color ")
        << QStringLiteral("order by fio, smena.w_id, izdel.marka, vid_oper.vid, oper.naimen");
    return sql;
}

} // namespace

TForm20::TForm20(QObject* parent)
    : QObject(parent), w_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form20"));
    if (!Form20) Form20 = this;
}

TForm20::~TForm20() {
    w_Report.release();
    if (Form20 == this) Form20 = nullptr;
}

BandedReport TForm20::report() const {
    return SummaryLayout::plain(QRLabel1, w_Report,
                                {{QStringLiteral("fio"), 45, QStringLiteral("")},
                                 {QStringLiteral("marka"), 35, QStringLiteral("")},
                                 {QStringLiteral("vid"), 35, QStringLiteral("")},
                                 {QStringLiteral("sum_time"), 15, QStringLiteral("")},
                                 {QStringLiteral("brk"), 15, QStringLiteral("")},
                                 {QStringLiteral("kolvo"), 20, QStringLiteral("")},
                                 {QStringLiteral("summa"), 25, QStringLiteral("#0.00")}});
}

int TForm20::Preview() const {
    return report().preview();
}

bool TForm20::writePdf(const QString& path) const {
    return report().writePdf(path);
}
