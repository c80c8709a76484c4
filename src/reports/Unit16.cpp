#include "reports/Unit16.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

TForm16* Form16 = nullptr;

namespace {

// Money sums are numeric(15,2): a whole plant's period pay does not fit ten digits.
QStringList reportSql() {
    return {
        QStringLiteral(
            "select smena.w_id, person.s_caption fio, sum(smena.kol_vo-smena.brak)::numeric(15,2) as "
            "kolvo, vid_oper.vid,"),
        QStringLiteral(
            "sum((smena.kol_vo-smena.brak)*smena.cena)::numeric(15,2) as summa, izdel.nom, oper.naimen, "
            "smena.color,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data4 and f.d_date>=:data3 and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and "
            "f.id_o=7777) as f_sum7,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data6 and f.d_date>=:data5 and f.id_p=smena.w_id and f.id_nom=izdel.id_nom and "
            "f.id_o=7778) as f_sum8,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data8 and f.d_date>=:data7 and f.id_p=smena.w_id) as f_sum78,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data10 and f.d_date>=:data9 and f.id_o=7777) as f_sum7_all,"),
        QStringLiteral(
            "(select coalesce(sum(f.cnt*f.price),0)::numeric(15,2) from accounts_dep.fatigue f where "
            "f.d_date<:data12 and f.d_date>=:data11 and f.id_o=7778) as f_sum8_all"),
        QStringLiteral(
            "from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper,"),
        QStringLiteral(
            "accounts_dep.oper where smena.w_id=person.s_code::integer and izdel.id=smena.i_id and "
            "vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1"),
        QStringLiteral(
            "group by smena.w_id, person.s_caption, izdel.nom, vid_oper.vid, izdel.id_nom, oper.naimen, "
            "smena.color"),
        QStringLiteral("order by fio, smena.w_id, izdel.nom"),
    };
}

} // namespace

TForm16::TForm16(QObject* parent)
    : QObject(parent), t_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form16"));
    if (!Form16) Form16 = this;
}

TForm16::~TForm16() {
    t_Report.release();
    if (Form16 == this) Form16 = nullptr;
}

BandedReport TForm16::report() const {
    return SummaryLayout::plain(QRLabel1, t_Report,
                                {{QStringLiteral("fio"), 50, QStringLiteral("")},
                                 {QStringLiteral("vid"), 40, QStringLiteral("")},
                                 {QStringLiteral("nom"), 50, QStringLiteral("")},
                                 {QStringLiteral("kolvo"), 20, QStringLiteral("")},
                                 {QStringLiteral("summa"), 25, QStringLiteral("#0.000")}});
}

int TForm16::Preview() const {
    return report().preview();
}

bool TForm16::writePdf(const QString& path) const {
    return report().writePdf(path);
}
