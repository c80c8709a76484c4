#pragma once

#include <QComboBox>
#include <QVariant>

class Dataset;

// A drop-down of another table's rows (departments, staff positions, groups): it shows one
// field of each row and keeps the key of the row chosen. The choice is a key, so it outlives
// closing and re-reading the table: when the row is there again, it is shown again.
class LookupBox : public QComboBox {
    Q_OBJECT
public:
    LookupBox(Dataset& rows, QString keyField, QString listField, QWidget* parent = nullptr);

    Dataset& rows() const { return m_rows; }

    // Reads the table again (close and open); the chosen key stays chosen.
    void reopen();
    // Lets go of the rows; the box shows nothing but remembers its key.
    void closeRows();

    // The key of the chosen row; invalid when nothing is chosen.
    QVariant keyValue() const { return m_key; }
    void setKeyValue(const QVariant& key);
    bool hasChoice() const { return m_key.isValid() && !m_key.isNull(); }
    // Chooses the first row whose shown text is `text` (blanks around it ignored); nothing
    // is chosen when no row shows it. Returns whether one did.
    bool chooseByText(const QString& text);
    // What the box shows (empty when nothing is chosen).
    QString shownText() const { return currentIndex() >= 0 ? currentText() : QString(); }

    // One step down (+1) or up (-1) the list, as the arrow keys do.
    void step(int delta);

private:
    void fill();
    void showKey();

    Dataset& m_rows;
    QString m_keyField;
    QString m_listField;
    QVariant m_key;
    bool m_filling = false;
};
