/*
 * Edits the norms of one operation in a grid. openFor sets OperationId and reopens the norm
 * dataset filtered by it, and the dataset's reset makes NormGridModel reload its lines. Each typed
 * cell is checked by parseCell and written at once through a Command of its own, either as an
 * update or as an insert returning the new id. The model's lines are then updated directly,
 * without rereading the dataset. Save commits any cell still being typed and refreshes
 * DataModule6->Oper, and closing by Esc or the window frame goes through the same path. Delete
 * removes the current norm unless it is the operation's last one.
 */
#include "reference/Unit22.h"

#include "db/Unit6.h"
#include "ui/DatasetModel.h"
#include "ui/Guard.h"
#include "ui/KeyFilters.h"
#include "ui/Messages.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// Points to the first editor constructed and is cleared only by that editor's destructor.
TForm22* Form22 = nullptr;

namespace {

QString conn() {
    return QLatin1String(TDataModule6::kConnectionName);
}

// The order of these values is the grid's column order: norma, price, prize.
enum NormColumn { NormaColumn, PriceColumn, PrizeColumn };

const QString kBadNumber =
    QStringLiteral("Норматив и премия — целые числа, цена — число, например 12.50. Значение не записано.");

// The typed text of a cell as the value to store; invalid when it is none.
QVariant parseCell(int column, const QString& typed) {
    const QString text = typed.trimmed();
    // A cleared cell stores 0: 0.0 in the price column and 0 in the other two.
    if (text.isEmpty()) return column == PriceColumn ? QVariant(0.0) : QVariant(0);
    if (column == PriceColumn) {
        // A decimal comma is accepted: "12,50" becomes "12.50" and then 12.5.
        const QString dotted = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
        if (!isPlainDecimal(dotted)) return {};
        return dotted.toDouble();
    }
    bool ok = false;
    const int n = text.toInt(&ok);
    // A negative number or one outside int fails here, so "-3" returns an invalid value and the
    // caller reports kBadNumber.
    return ok && n >= 0 ? QVariant(n) : QVariant();
}

} // namespace

// The norms of one operation as grid lines, plus an empty line for a new norm. The lines
// are read when the editor opens; each typed cell is written at once and kept in its line,
// so typing on in the next cell never waits for the table to be read again.
class NormGridModel : public QAbstractTableModel {
public:
    // For a line read from the table, id holds that row's id; for a line added by setData, it
    // holds the id returned by the insert.
    struct Line {
        QVariant id;
        int norma = 0;
        double price = 0;
        int prize = 0;
    };

    NormGridModel(TForm22* editor) : QAbstractTableModel(editor), m_editor(editor) {
        // Every reset of the norm dataset, including the one in openFor, reloads the lines.
        connect(&editor->norm, &Dataset::reset, this, [this] { load(); });
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The extra last row is the empty new line: 2 norms give rows 0 to 2, and row 2 is new.
        return parent.isValid() ? 0 : int(m_lines.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    bool isNewLine(int row) const { return row >= m_lines.size(); }
    QVariant idAt(int row) const { return isNewLine(row) ? QVariant() : m_lines[row].id; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        // The new line shows no figures, only its "*" header.
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || isNewLine(index.row())) return {};
        const Line& line = m_lines[index.row()];
        switch (index.column()) {
        case NormaColumn:
            return QString::number(line.norma);
        case PriceColumn:
            return DatasetModel::priceText(line.price);
        default:
            return QString::number(line.prize);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return isNewLine(section) ? QStringLiteral("*") : QString::number(section + 1);
        if (orientation != Qt::Horizontal || section < 0 || section > 2)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole) {
            static const QString titles[] = {QStringLiteral("Норматив"), QStringLiteral("Цена"),
                                             QStringLiteral("Премия, %")};
            return titles[section];
        }
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

    // A typed cell is written at once: a change of an existing norm, or a new norm of this
    // operation (its other figures 0 until typed).
    bool setData(const QModelIndex& index, const QVariant& typed, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        const QString text = typed.toString();
        const int row = index.row();
        const bool newLine = isNewLine(row);
        // Leaving the new line empty writes nothing and adds no row.
        if (newLine && text.trimmed().isEmpty()) return false;
        const QVariant value = parseCell(index.column(), text);
        if (!value.isValid()) {
            Messages::error(kBadNumber);
            return false;
        }
        // The change is made on a copy, so a failed write leaves the stored line as it was.
        Line line = newLine ? Line{} : m_lines[row];
        switch (index.column()) {
        case NormaColumn:
            line.norma = value.toInt();
            break;
        case PriceColumn:
            line.price = value.toDouble();
            break;
        default:
            line.prize = value.toInt();
            break;
        }
        bool written = false;
        // written turns true only when the statement has run to the end without throwing.
        guarded([&] {
            Command write(conn());
            const QVariantMap figures{{QStringLiteral("norma"), line.norma},
                                      {QStringLiteral("price"), line.price},
                                      {QStringLiteral("prize"), line.prize}};
            QVariantMap values = figures;
            if (newLine) {
                write.setSql(QStringLiteral("insert into accounts_dep.norm(o_id, norma, price, prize) "
                                            "values(:o_id, :norma, :price, :prize) returning id"));
                values.insert(QStringLiteral("o_id"), m_editor->OperationId);
                write.setParams(values);
                // The id returned by the insert is kept in the line, so later edits of that line
                // update the same row.
                line.id = write.executeScalar();
            } else {
                write.setSql(QStringLiteral(
                    "update accounts_dep.norm set norma=:norma, price=:price, prize=:prize where id=:id"));
                values.insert(QStringLiteral("id"), line.id);
                write.setParams(values);
                write.execute();
            }
            written = true;
        });
        // On failure the cell keeps its old value, because the model is left untouched.
        if (!written) return false;
        if (newLine) {
            // The new norm takes the new line's index, and the empty line moves down one row.
            beginInsertRows({}, row, row);
            m_lines.push_back(line);
            endInsertRows();
        } else {
            m_lines[row] = line;
            // All three columns are reported as changed, because the whole line was replaced.
            emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(2));
        }
        return true;
    }

    void removeLine(int row) {
        beginRemoveRows({}, row, row);
        m_lines.removeAt(row);
        endRemoveRows();
    }

private:
    // The lines are rebuilt from whatever rows the dataset currently holds, so they follow its
    // current o_id.
    void load() {
        beginResetModel();
        m_lines.clear();
        const Dataset& norm = m_editor->norm;
        for (int r = 0; r < norm.recordCount(); ++r)
            m_lines.push_back({norm.valueAt(r, QStringLiteral("id")),
                               norm.valueAt(r, QStringLiteral("norma")).toInt(),
                               norm.valueAt(r, QStringLiteral("price")).toDouble(),
                               norm.valueAt(r, QStringLiteral("prize")).toInt()});
        endResetModel();
    }

    TForm22* m_editor;
    QVector<Line> m_lines;
};

namespace {

// Typing into a norm cell: whole numbers for the norm and the bonus, an amount for the price.
class NormCellEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* box = new QLineEdit(parent);
        // Nine digits always fit in an int (999,999,999 is below 2,147,483,647), so the
        // whole-number cells cannot overflow while typing.
        box->setMaxLength(index.column() == PriceColumn ? 20 : 9);
        if (index.column() == PriceColumn)
            box->setValidator(new DecimalTyping(box));
        else
            box->setValidator(new DigitsOnly(box));
        return box;
    }
};

} // namespace

TForm22::TForm22(QWidget* parent)
    : FormBase(parent),
      norm(conn(), {QStringLiteral("select * from accounts_dep.norm where o_id=:o_id order by norma, id")}) {
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("Норматив"));
    setDialogFrame();

    m_model = new NormGridModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Нормативы"));
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(new NormCellEditor(DBGrid1));
    // AnyKeyPressed starts editing as soon as a key is typed on a selected cell.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);

    Button1 = makeButton("Button1", QStringLiteral("Сохранить"));
    Button1->setDefault(true);
    Button2 = makeButton("Button2", QStringLiteral("Удалить"));
    // With Delete not auto-default, Enter goes to Save and never deletes.
    Button2->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttonRow({Button2, Button1}));
    setFixedSize(380, 320);

    connectGuarded(Button1, &QPushButton::clicked, this, &TForm22::Button1Click);
    connectGuarded(Button2, &QPushButton::clicked, this, &TForm22::Button2Click);
    if (!Form22) Form22 = this;
}

TForm22::~TForm22() {
    if (Form22 == this) Form22 = nullptr;
}

// Must run before each showing: it binds o_id, and the reopen resets the model to this operation's
// norms.
int TForm22::openFor(FormBase* caller, int operationId) {
    OperationId = operationId;
    norm.close();
    norm.setParam(QStringLiteral("o_id"), operationId);
    norm.open();
    // Row 0 is the first norm, or the new line when there are none.
    DBGrid1->setCurrentIndex(m_model->index(0, 0));
    DBGrid1->setFocus();
    return caller ? caller->showChild(this) : Messages::execModal(this);
}

void TForm22::Button1Click() {
    // A cell still being typed is written first, as leaving it would.
    for (QLineEdit* typing : DBGrid1->viewport()->findChildren<QLineEdit*>())
        if (typing->isVisible()) emit DBGrid1->itemDelegate()->commitData(typing);
    Dataset& prices = DataModule6->Oper;
    if (prices.isOpen()) {
        // The current record number is kept so the price list stays on the same row after the
        // reopen; a record number of 0 or an empty list is not restored.
        const int recNo = prices.recNo();
        prices.close();
        prices.open();
        if (!prices.isEmpty() && recNo > 0) prices.setRecNo(recNo);
    }
    QDialog::accept();
}

void TForm22::reject() {
    // Closing without Save still writes the open cell and refreshes the price list.
    guarded([this] { Button1Click(); });
}

void TForm22::Button2Click() {
    const int row = DBGrid1->currentIndex().row();
    // Nothing is deleted for the new line or when no cell is current.
    if (row < 0 || m_model->isNewLine(row)) return;
    // The last norm stays: without one the operation would drop out of the price list.
    Command del(conn(), {QStringLiteral("delete from accounts_dep.norm where id=:id and "
                                        "(select count(*) from accounts_dep.norm where o_id=:o_id) > 1")});
    del.setParams({{QStringLiteral("id"), m_model->idAt(row)}, {QStringLiteral("o_id"), OperationId}});
    if (del.execute() == 1) m_model->removeLine(row);
    // Example: deleting row 2 of 3 norms leaves 2 norms and 3 rows, so min(2, 2) puts the cursor
    // on the new line.
    DBGrid1->setCurrentIndex(m_model->index(qMin(row, m_model->rowCount() - 1), 0));
}
