/*
 * Keeps the list of nomenclature groups (level-2 classifier items) and serves as the group picker
 * for auxiliary work entry. The window's Tag decides what a double click or "Изменить" does: 24
 * hands the chosen group back, and anything else opens Form29 to change the group. "Добавить"
 * opens Form29 for a new group. Form29 writes the group and re-reads this window's item query
 * itself, so the handlers here save and restore the row position around it. A delete is refused
 * while item_gds counts any product, auxiliary record or shift record in the group.
 */
#include "reference/Unit26.h"

#include "db/Unit6.h"
#include "reference/Unit29.h"
#include "ui/Guard.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>

// Points at the first TForm26 constructed; the destructor clears it only when that same window is
// destroyed.
TForm26* Form26 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// Column 1 shows the query's s_excl, "V" for a group with b_excluded=1, and setPickerLook hides it
// in picker use.
QVector<GridColumn> groupColumns() {
    return {
        {QStringLiteral("s_caption"), QStringLiteral("Наименование")},
        {QStringLiteral("s_excl"), QStringLiteral("Не используется"), Qt::AlignCenter},
    };
}

// The picker is narrower because it drops the "Не используется" column.
const int kListWidth = 585;
const int kPickerWidth = 460;

} // namespace

// The list's own query is made before the list that shows it, and then given to the window.
TForm26::TForm26(QWidget* parent)
    : ListWindow(
          *new Dataset(conn(), {QStringLiteral("select *, case when b_excluded=1  then 'V' else '' end as "
                                               "s_excl from cmn_classifier.item where id_level=2 order by "
                                               "s_caption")}),
          groupColumns(), parent),
      item(listDataset()),
      item_gds(
          conn(),
          {QStringLiteral("select (select count(gds.*) cnt_gds from cmn_gds_and_srv.gds_and_srv gds where "
                          "gds.id_class_item = :id_nom3),"),
           QStringLiteral("(select count(f.*) cnt_f from accounts_dep.fatigue f where f.id_nom = :id_nom1),"),
           QStringLiteral(
               "(select count(s.*) cnt_s from accounts_dep.smena s,cmn_gds_and_srv.gds_and_srv gds "
               "where gds.id = s.i_id and gds.id_class_item = :id_nom2)")}) {
    item.setParent(this);
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("Номенклатура (26)"));
    DBGrid1->setAccessibleName(QStringLiteral("Номенклатурные группы"));
    DBGrid1->setColumnWidth(0, 380);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // This list's bar reads "Добавить" (Button2), "Изменить" (Button3), "Удалить" (Button1).
    Button1->setText(QStringLiteral("Удалить"));
    Button1->setAccessibleName(QStringLiteral("Удалить"));
    Button2->setText(QStringLiteral("Добавить"));
    Button2->setAccessibleName(QStringLiteral("Добавить"));
    Button3->setText(QStringLiteral("Изменить"));
    Button3->setAccessibleName(QStringLiteral("Изменить"));
    // Passed in the order add, change, delete, which matches the texts above: Button2 adds,
    // Button3 changes and Button1 deletes.
    setListButtons(Button2, Button3, Button1, nullptr);
    // Typing filters the groups by the start of their name.
    setFilterRule(QStringLiteral("s_caption"), FilterMatch::Prefix, FilterKeys::AllKeys);
    Edit1->setFixedWidth(140);
    layOut({Button2, Button3, Button1, Edit1}, {Button4});
    setTabOrder(DBGrid1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button1);
    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Button4);
    setFixedSize(kListWidth, 480);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm26::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm26::Button2Click);
    // "Изменить" and a double click share one handler, so in picker use the button chooses as
    // well.
    connectGuarded(Button3, &QPushButton::clicked, this, &TForm26::DBGrid1DblClick);
    connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm26::DBGrid1DblClick);
    if (!Form26) Form26 = this;
    // The groups are read once here; after that, Form29's save and reopenAt after a delete refresh
    // them.
    guarded([this] { item.open(); });
}

TForm26::~TForm26() {
    if (Form26 == this) Form26 = nullptr;
}

int TForm26::openFromMenu(FormBase* caller) {
    ListLaunch how;
    how.tag = 0;
    how.chooseCaption = QStringLiteral("Изменить");
    how.addVisible = true;
    how.deleteVisible = true;
    return launch(caller, how);
}

int TForm26::pickForAuxWork(FormBase* caller, PickTarget target) {
    setPickTarget(target);
    ListLaunch how;
    how.tag = 24;
    how.chooseCaption = QStringLiteral("Выбрать");
    how.addVisible = false;
    how.deleteVisible = false;
    // Groups not in use are never offered, whatever is typed.
    how.beforeShow = [this] {
        setStandingFilter(
            [](const DatasetRow& row) { return row.value(QStringLiteral("b_excluded")).toInt() == 0; });
        setPickerLook(true);
    };
    // Undoes beforeShow, so a later menu launch shows every group at full width with the column
    // back.
    how.afterReturn = [this] {
        setPickerLook(false);
        setStandingFilter({});
    };
    const int result = launch(caller, how);
    // The pick launch ran with add and delete hidden; both are shown again once it returns.
    Button1->setVisible(true);
    Button2->setVisible(true);
    return result;
}

// The list opens with the cursor in the filter box, never on "Удалить".
void TForm26::FormActivate() {
    Edit1->setFocus();
}

// true hides column 1 and sets the width to 460; false shows it and sets 585.
void TForm26::setPickerLook(bool picker) {
    DBGrid1->setColumnShown(1, !picker);
    setFixedWidth(picker ? kPickerWidth : kListWidth);
}

void TForm26::DBGrid1DblClick() {
    if (!hasCurrentRow()) return;
    // Saving in Form29 re-reads the group list, which moves the cursor, so the row number saved
    // here is put back afterwards.
    const int recNo = item.recNo();
    if (Tag == 24) {
        // Hands the group name, untrimmed, and its id to the pick target.
        handBack(item.value(QStringLiteral("s_caption")).toString(), currentId());
    } else {
        Form29->Tag = 2;
        Form29->GroupId = int(currentId());
        Form29->Edit1->setText(item.value(QStringLiteral("s_caption")).toString().trimmed());
        // Any nonzero b_excluded checks "Не используется".
        Form29->CheckBox1->setChecked(item.value(QStringLiteral("b_excluded")).toInt() != 0);
        showChild(Form29);
    }
    item.setRecNo(recNo);
}

void TForm26::Button2Click() {
    // The row is restored as in DBGrid1DblClick, because saving a new group also re-reads the
    // list.
    const int recNo = item.recNo();
    Form29->Edit1->clear();
    // Tag 1 makes Form29 insert rather than update.
    Form29->Tag = 1;
    showChild(Form29);
    item.setRecNo(recNo);
}

void TForm26::Button1Click() {
    if (!hasCurrentRow()) return;
    const int id = int(currentId());
    item_gds.close();
    // Each placeholder of the count query occurs once, so the same group id is bound to all three
    // names.
    for (const char* name : {"id_nom1", "id_nom2", "id_nom3"})
        item_gds.setParam(QLatin1String(name), id);
    item_gds.open();
    const qint64 products = item_gds.value(QStringLiteral("cnt_gds")).toLongLong();
    const qint64 auxRecords = item_gds.value(QStringLiteral("cnt_f")).toLongLong();
    const qint64 shiftRecords = item_gds.value(QStringLiteral("cnt_s")).toLongLong();
    item_gds.close();
    // Products are checked first: a group with 2 products and 5 shift records gets only the
    // products message.
    if (products > 0) {
        Messages::error(QStringLiteral("В номенклатурной группе есть изделия."), QStringLiteral("Удаление"));
        return;
    }
    // Auxiliary records (cnt_f) and shift records of the group's products (cnt_s) are both
    // reported as operations.
    if (auxRecords > 0 || shiftRecords > 0) {
        Messages::error(QStringLiteral("В номенклатурной группе есть операции."), QStringLiteral("Удаление"));
        return;
    }
    if (Messages::ask(QStringLiteral("Удалить позицию из списка?"), QStringLiteral("Удаление"))) {
        Command& del = DataModule6->DelSmena;
        // The shared DelSmena command is given its SQL before every use.
        del.setSql(QStringLiteral("DELETE FROM cmn_classifier.item WHERE id=:id"));
        del.setParams({{QStringLiteral("id"), id}});
        del.execute();
    }
    // Runs whether or not the delete was confirmed, and re-reads the list at the row number the
    // cursor was on.
    reopenAt(item.recNo());
}
