/*
 * A dialog where the user picks a product kind and a period, then prints one of four summary
 * reports or exports a production summary. Each report button passes a global report form (Form16,
 * Form17, Form20 or Form21) to runReport, which binds the period, applies the kind filter, opens
 * the query, titles the report, previews it or writes a PDF, and closes the query again. Those
 * globals are dereferenced directly, so they must exist before a click. Button6 fills a
 * spreadsheet from XLS_Rep, counting progress in its own caption. m_reportFile decides between
 * preview and PDF, and m_reportWritten records the last report's outcome.
 */
#include "reports/Unit18.h"

#include "db/Unit6.h"
#include "export/SpreadsheetWriter.h"
#include "reports/Unit16.h"
#include "reports/Unit17.h"
#include "reports/Unit20.h"
#include "reports/Unit21.h"
#include "ui/BusyWindow.h"
#include "ui/Guard.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm18* Form18 = nullptr;

namespace {

// This matches the product report's query, except that mass is not rounded.
QStringList summarySql() {
    return {
        QStringLiteral("select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid,"),
        QStringLiteral(
            "izdel.nom, oper.naimen, smena.color,izdel.massa*sum(smena.kol_vo-smena.brak) as mass "),
        QStringLiteral(
            "from accounts_dep.smena,accounts_dep.izdel,accounts_dep.vid_oper, accounts_dep.oper where "
            "izdel.id=smena.i_id and vid_oper.id=oper.vid"),
        QStringLiteral("and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "),
        QStringLiteral(
            "group by izdel.nom,smena.color, oper.naimen, vid_oper.vid, izdel.massa order by izdel.nom"),
    };
}

// Runs one printed report: period and filter on its query, the title into its label, the
// preview (or, with `pdfFile`, that file), the query closed again (its filter stays for the
// next run to set). False when the file could not be written.
template <typename Layout>
bool runReport(const TForm18& window, Layout& layout, Dataset& ds, int params, QString& label,
               const QString& name, const QString& pdfFile) {
    // The query is closed before its parameters and filter change, and reopened only after both
    // are set.
    ds.close();
    window.bindPeriod(ds, params);
    window.applyKindFilter(ds);
    {
        // The braces limit the wait cursor to the query's open.
        WaitCursor hourglass; // a year of shift records takes a while
        ds.open();
    }
    // The label is written after the open and before Preview or writePdf, because the form's
    // report() reads it when it builds the layout.
    label = window.reportTitle(name);
    bool written = true;
    if (pdfFile.isEmpty())
        layout.Preview();
    else
        written = layout.writePdf(pdfFile);
    ds.close();
    return written;
}

} // namespace

TForm18::TForm18(QWidget* parent)
    : FormBase(parent), XLS_Rep(QLatin1String(TDataModule6::kConnectionName), summarySql()) {
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("Отчеты (8)"));
    setDialogFrame();

    RadioGroup1 = new QGroupBox(QStringLiteral("Вид продукции"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    kindAll = new QRadioButton(QStringLiteral("Все"), RadioGroup1);
    kindFinished = new QRadioButton(QStringLiteral("Готовая продукция"), RadioGroup1);
    kindBlanks = new QRadioButton(QStringLiteral("Заготовки"), RadioGroup1);
    auto* kinds = new QButtonGroup(this);
    // The button ids equal the ProductKind values.
    kinds->addButton(kindAll, AllKinds);
    kinds->addButton(kindFinished, FinishedGoods);
    kinds->addButton(kindBlanks, Blanks);
    kindAll->setChecked(true);
    auto* kindLayout = new QVBoxLayout(RadioGroup1);
    kindLayout->addWidget(kindAll);
    kindLayout->addWidget(kindFinished);
    kindLayout->addWidget(kindBlanks);

    GroupBox1 = new QGroupBox(QStringLiteral("Период отбора"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    DTPicker1 = new QDateEdit(GroupBox1);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker2 = new QDateEdit(GroupBox1);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    for (QDateEdit* d : {DTPicker1, DTPicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto* period = new QGridLayout(GroupBox1);
    period->addWidget(new QLabel(QStringLiteral("с"), GroupBox1), 0, 0);
    period->addWidget(DTPicker1, 0, 1);
    period->addWidget(new QLabel(QStringLiteral("по"), GroupBox1), 1, 0);
    period->addWidget(DTPicker2, 1, 1);

    Button4 = makeButton("Button4", QStringLiteral("Отчет по рабочим"));
    Button2 = makeButton("Button2", QStringLiteral("Отчет по продукции"));
    Button1 = makeButton("Button1", QStringLiteral("Детальный отчет по рабочим"));
    Button3 = makeButton("Button3", QStringLiteral("Детальный отчет по продукции"));
    // The caption doubles as an "n of N" progress counter during an export.
    Button6 = makeButton("Button6", QStringLiteral("Excel (0 из 0)"));
    Button5 = makeButton("Button5", QStringLiteral("Выход"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Button4, Button2, Button1, Button3, Button6, Button5})
        buttons->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(RadioGroup1);
    left->addWidget(GroupBox1);
    left->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(buttons);

    connectGuarded(Button4, &QPushButton::clicked, this, &TForm18::Button4Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm18::Button2Click);
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm18::Button1Click);
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm18::Button3Click);
    connectGuarded(Button6, &QPushButton::clicked, this, &TForm18::Button6Click);
    // Exit only rejects the dialog and needs no guard.
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
    if (!Form18) Form18 = this;
}

TForm18::~TForm18() {
    XLS_Rep.release();
    if (Form18 == this) Form18 = nullptr;
}

// For any day of month m, the result is the 1st of month m−1 and the 1st of month m. addMonths(−1)
// carries January back to December of the year before. The pair fits the half-open period of the
// queries.
QPair<QDate, QDate> TForm18::previousMonth(const QDate& today) {
    const QDate thisMonth(today.year(), today.month(), 1);
    return {thisMonth.addMonths(-1), thisMonth};
}

int TForm18::openFromMenu(FormBase* caller, const QDate& today) {
    const auto [first, after] = previousMonth(today);
    DTPicker1->setDate(first);
    DTPicker2->setDate(after);
    // Without a caller, the window runs as a modal dialog, and its result is returned.
    return caller ? caller->showChild(this) : Messages::execModal(this);
}

// Button3 and the exit button are not affected by rights.
void TForm18::applyRights(const ReportRights& rights) {
    Button1->setEnabled(rights.detailedWorkers);
    Button2->setEnabled(rights.products);
    Button4->setEnabled(rights.workers);
    Button6->setEnabled(rights.excel);
    RadioGroup1->setEnabled(rights.productKind);
    // When the kind cannot be chosen, finished goods is forced, so the reports never cover all
    // kinds.
    if (!rights.productKind) setProductKind(FinishedGoods);
}

// If no button is checked, all kinds is the fallback.
TForm18::ProductKind TForm18::productKind() const {
    if (kindFinished->isChecked()) return FinishedGoods;
    if (kindBlanks->isChecked()) return Blanks;
    return AllKinds;
}

void TForm18::setProductKind(ProductKind kind) {
    (kind == FinishedGoods ? kindFinished : kind == Blanks ? kindBlanks : kindAll)->setChecked(true);
}

// Both ends are at midnight, and the queries compare with >= first and < after, so the day in
// DTPicker2 itself is excluded. Example: count 12 sets data1, data3, …, data11 to the first day
// and data2, …, data12 to the day after the period.
void TForm18::bindPeriod(Dataset& ds, int count) const {
    const QDateTime first(DTPicker1->date(), QTime(0, 0));
    const QDateTime after(DTPicker2->date(), QTime(0, 0));
    for (int n = 1; n <= count; ++n)
        ds.setParam(QStringLiteral("data%1").arg(n), n % 2 ? first : after);
}

// Rows with a null naimen pass only the all-kinds view. So do rows whose naimen is neither 0 nor
// 1.
void TForm18::applyKindFilter(Dataset& ds) const {
    const ProductKind kind = productKind();
    if (kind == AllKinds) {
        ds.setFiltered(false);
        return;
    }
    const int wanted = kind == FinishedGoods ? 0 : 1;
    ds.setFilter([wanted](const DatasetRow& row) {
        const QVariant naimen = row.value(QStringLiteral("naimen"));
        return !naimen.isNull() && naimen.toInt() == wanted;
    });
    ds.setFiltered(true);
}

// Three leading spaces indent the title. Forms 16 and 17 trim it for the report's title but pass
// it untrimmed to their title bands.
QString TForm18::reportTitle(const QString& name) const {
    return QStringLiteral("   %1 за период с %2 по %3")
        .arg(name, DTPicker1->date().toString(QStringLiteral("dd.MM.yyyy")),
             DTPicker2->date().toString(QStringLiteral("dd.MM.yyyy")));
}

// Unlike TForm17::colourText, a colour of 0 or below adds nothing, and other colours show as "
// (цвет: n)".
QString TForm18::operationText(const QString& vid, int color) {
    if (color <= 0) return vid;
    if (color == 1) return vid + QStringLiteral(" (грунт)");
    return vid + QStringLiteral(" (цвет: %1)").arg(color);
}

void TForm18::Button4Click() {
    // The workers report's query takes 12 date parameters, data1 to data12.
    m_reportWritten = runReport(*this, *Form16, Form16->t_Report, 12, Form16->QRLabel1,
                                QStringLiteral("Отчет по рабочим"), m_reportFile);
}

void TForm18::Button2Click() {
    m_reportWritten = runReport(*this, *Form17, Form17->t_Report, 2, Form17->QRLabel1,
                                QStringLiteral("Отчет по продукции"), m_reportFile);
}

void TForm18::Button1Click() {
    // The detailed workers report takes data1 to data22.
    m_reportWritten = runReport(*this, *Form20, Form20->w_Report, 22, Form20->QRLabel1,
                                QStringLiteral("Детальный отчет по рабочим"), m_reportFile);
}

void TForm18::Button3Click() {
    m_reportWritten = runReport(*this, *Form21, Form21->i_Report, 2, Form21->QRLabel1,
                                QStringLiteral("Детальный отчет по продукции"), m_reportFile);
}

// The busy window lasts for the whole export. If the workbook cannot be opened (−1), the query is
// closed, nothing is written, and lastExport keeps its previous value.
void TForm18::Button6Click() {
    BusyWindow busy(this);
    XLS_Rep.close();
    bindPeriod(XLS_Rep, 2);
    applyKindFilter(XLS_Rep);
    XLS_Rep.open();
    SpreadsheetWriter& excel = SpreadsheetWriter::shared(SpreadsheetWriter::Variant::A);
    excel.setTitle(QStringLiteral("Сводка по продукции %1-%2")
                       .arg(DTPicker1->date().toString(QStringLiteral("dd.MM.yyyy")),
                            DTPicker2->date().toString(QStringLiteral("dd.MM.yyyy"))));
    if (excel.OpenWorkbook() == -1) {
        XLS_Rep.close();
        return;
    }
    const int lines = XLS_Rep.recordCount();
    Button6->setText(QStringLiteral("Excel (0 из %1)").arg(lines));
    const QStringList heading{QStringLiteral("Наименование"), QStringLiteral("Операция"),
                              QStringLiteral("Вид продукции"), QStringLiteral("Коробки"),
                              QStringLiteral("Кол-во")};
    // In WriteCell, the second argument is the column and the third the row. Headings go in row 1,
    // and query row r goes in sheet row r + 2.
    for (int c = 0; c < heading.size(); ++c)
        excel.WriteCell(1, c + 1, 1, heading[c]);
    QLocale locale;
    // Mass is written in the locale's decimal form without group separators, so 12345.6 stays one
    // unbroken number.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (int row = 0; row < lines; ++row) {
        const auto value = [this, row](const char* field) {
            return XLS_Rep.valueAt(row, QLatin1String(field));
        };
        const int sheetRow = row + 2;
        excel.WriteCell(1, 1, sheetRow, value("nom").toString().trimmed());
        excel.WriteCell(1, 2, sheetRow,
                        operationText(value("vid").toString().trimmed(), value("color").toInt()));
        excel.WriteCell(1, 3, sheetRow,
                        value("naimen").toInt() == 0 ? QStringLiteral("Готовая продукция")
                                                     : QStringLiteral("Заготовки"));
        // A null mass leaves the cell empty rather than writing 0.
        const QVariant mass = value("mass");
        excel.WriteCell(1, 4, sheetRow,
                        mass.isNull() ? QString() : locale.toString(mass.toDouble(), 'g', 15));
        // Pieces are rounded to whole numbers, so 12.5 becomes 13.
        excel.WriteCell(1, 5, sheetRow, QString::number(qRound64(value("kolvo").toDouble())));
        Button6->setText(QStringLiteral("Excel (%1 из %2)").arg(row + 1).arg(lines));
    }
    excel.SetVisible(true);
    // The saved file name is read after the workbook is shown. The query is then closed so the
    // next run can rebind it.
    m_lastExport = excel.savedFile();
    XLS_Rep.close();
}
