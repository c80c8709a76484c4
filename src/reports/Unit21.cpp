#include "reports/Unit21.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

TForm21* Form21 = nullptr;

namespace {

QStringList reportSql() {
    return {
        QStringLiteral("select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom,"),
        QStringLiteral("sum(smena.kol_vo)::numeric as kolvo, sum(smena.brak) as brk, "),
        QStringLiteral("sum((smena.kol_vo-smena.brak)*smena.cena)::numeric(15,2) as summa, smena.color, "
                       "round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass "),
        QStringLiteral(
            "from accounts_dep.izdel,accounts_dep.oper,accounts_dep.smena,accounts_dep.vid_oper where "
            "smena.o_id=oper.id and smena.i_id=izdel.id "),
        QStringLiteral("and oper.vid=vid_oper.id and smena.data<:data2 and "),
        QStringLiteral(
            "smena.data>=:data1 group by izdel.nom, izdel.marka, vid_oper.vid, oper.naimen, smena.color, "
            "izdel.massa "),
        QStringLiteral("order by izdel.nom, izdel.marka, vid_oper.vid, oper.naimen"),
    };
}

} // namespace

TForm21::TForm21(QObject* parent)
    : QObject(parent), i_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form21"));
    if (!Form21) Form21 = this;
}

TForm21::~TForm21() {
    i_Report.release();
    if (Form21 == this) Form21 = nullptr;
}

BandedReport TForm21::report() const {
    return SummaryLayout::plain(QRLabel1, i_Report,
                                {{QStringLiteral("marka"), 35, QStringLiteral("")},
                                 {QStringLiteral("vid"), 35, QStringLiteral("")},
                                 {QStringLiteral("color"), 15, QStringLiteral("")},
                                 {QStringLiteral("brk"), 15, QStringLiteral("")},
                                 {QStringLiteral("mass"), 25, QStringLiteral("")},
                                 {QStringLiteral("kolvo"), 25, QStringLiteral("")},
                                 {QStringLiteral("summa"), 30, QStringLiteral("#0.000")}});
}

int TForm21::Preview() const {
    return report().preview();
}

bool TForm21::writePdf(const QString& path) const {
    return report().writePdf(path);
}
