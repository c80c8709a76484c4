/*
 * A combo box listing one field of a dataset's rows, each item carrying its row's key as data,
 * with the chosen key kept in m_key apart from the current index. fill rebuilds the items and
 * showKey reselects the item whose key equals m_key; both set m_filling so that their own index
 * changes leave m_key alone. Only other index changes (the user, step, chooseByText) update m_key
 * through the currentIndexChanged handler, which is why a key survives closing and reopening the
 * rows.
 */
#include "ui/LookupBox.h"

#include "db/Dataset.h"
#include "ui/DatasetModel.h"

namespace {

// Keys come back as integers or as decimals (ERP ids); compare them as whole numbers.
bool sameKey(const QVariant& a, const QVariant& b) {
    // Invalid or null keys never match, not even each other, so a cleared key selects no item.
    if (!a.isValid() || !b.isValid() || a.isNull() || b.isNull()) return false;
    bool okA = false, okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    // When both convert to whole numbers, an integer 42 and a decimal 42 compare equal; otherwise
    // the texts are compared.
    if (okA && okB) return x == y;
    return a.toString() == b.toString();
}

} // namespace

LookupBox::LookupBox(Dataset& rows, QString keyField, QString listField, QWidget* parent)
    : QComboBox(parent), m_rows(rows), m_keyField(std::move(keyField)), m_listField(std::move(listField)) {
    setMaxVisibleItems(10);
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // While filling or reselecting, m_key is the source of truth and must not be overwritten.
        if (m_filling) return;
        m_key = index >= 0 ? itemData(index) : QVariant();
    });
}

void LookupBox::reopen() {
    m_rows.close();
    m_rows.open();
    fill();
}

void LookupBox::closeRows() {
    m_rows.close();
    // m_key is not touched, so a later reopen shows the same row again.
    fill();
}

void LookupBox::fill() {
    m_filling = true;
    clear();
    for (int row = 0; row < m_rows.recordCount(); ++row)
        addItem(DatasetModel::displayText(m_rows.valueAt(row, m_listField), -1),
                m_rows.valueAt(row, m_keyField));
    m_filling = false;
    showKey();
}

void LookupBox::showKey() {
    m_filling = true;
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i)
        if (sameKey(itemData(i), m_key)) found = i;
    // With no matching item, found stays -1 and the box shows nothing, but m_key is kept.
    setCurrentIndex(found);
    m_filling = false;
}

void LookupBox::setKeyValue(const QVariant& key) {
    m_key = key;
    showKey();
}

bool LookupBox::chooseByText(const QString& text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).trimmed() == wanted) {
            setCurrentIndex(i);
            // Also set directly because setCurrentIndex emits no change when that item is already
            // current.
            m_key = itemData(i);
            return true;
        }
    }
    // No match clears both the key and the shown item.
    setKeyValue(QVariant());
    return false;
}

void LookupBox::step(int delta) {
    if (count() == 0) return;
    // Example: with nothing chosen, step(+1) starts from -1 and lands on row 0, and step(-1)
    // starts from count() and lands on the last row; qBound stops at either end.
    const int from = currentIndex() < 0 ? (delta > 0 ? -1 : count()) : currentIndex();
    setCurrentIndex(qBound(0, from + delta, count() - 1));
}
