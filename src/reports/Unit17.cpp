#include "reports/Unit17.h"

#include "db/Unit6.h"
#include "reports/SummaryLayout.h"

TForm17* Form17 = nullptr;

namespace {

QStringList reportSql() {
    return {
        QStringLiteral("select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,"),
        QStringLiteral(
            "izdel.nom, oper.naimen, smena.color, round((izdel.massa*sum(smena.kol_vo-smena.brak))::"
            "numeric,2) as mass"),
        QStringLiteral(
            "from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
            "izdel.id=smena.i_id and vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "),
        QStringLiteral(
            "group by izdel.nom,smena.color, oper.naimen, vid_oper.vid, izdel.massa order by izdel.nom"),
    };
}

} // namespace

TForm17::TForm17(QObject* parent)
    : QObject(parent), t_Report(QLatin1String(TDataModule6::kConnectionName), reportSql()) {
    setObjectName(QStringLiteral("Form17"));
    if (!Form17) Form17 = this;
}

TForm17::~TForm17() {
    t_Report.release();
    if (Form17 == this) Form17 = nullptr;
}

BandedReport TForm17::report() const {
    return SummaryLayout::plain(QRLabel1, t_Report,
                                {{QStringLiteral("nom"), 60, QStringLiteral("")},
                                 {QStringLiteral("vid"), 50, QStringLiteral("")},
                                 {QStringLiteral("mass"), 35, QStringLiteral("")},
                                 {QStringLiteral("kolvo"), 35, QStringLiteral("")}});
}

int TForm17::Preview() const {
    return report().preview();
}

bool TForm17::writePdf(const QString& path) const {
    return report().writePdf(path);
}
