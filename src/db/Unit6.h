#pragma once

#include "db/Command.h"
#include "db/ConnectionParams.h"
#include "db/ConnectionRecovery.h"
#include "db/Dataset.h"

#include <QObject>
#include <QString>

// The shared data module: the one database connection of the program and the queries and
// commands that several windows use (workers, products, operation types, the price list,
// the four shift journals, the hours grids), plus the count check and the decimal normaliser.
class TDataModule6 : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kConnectionName = "ADO_DB";

    explicit TDataModule6(QObject* parent = nullptr);
    ~TDataModule6() override;

    // Opens ADO_DB with the given settings (closing it first); throws DbError when the
    // server cannot be reached or refuses. Day-first dates are switched on for the session.
    void connectTo(const ConnectionParams& params);
    void closeConnection();
    bool isConnected() const;

    // After a statement failed: finds out whether the connection was lost (a server restart,
    // a dropped network) and if so opens it afresh with the same settings.
    ConnectionRecovery::State renewIfLost();

    // Count check: runs `sql` (one row, integer column "cnt"). A count above zero shows
    // `message` as an error and gives 1; otherwise 0.
    int countCheck(const QString& sql, const QString& message = {});
    // The same with values bound to the statement's :name placeholders (typed names, ids).
    int countCheck(const QString& sql, const QVariantMap& params, const QString& message);

    // Waits until no other workstation holds the lock named `key`, then holds it until the
    // current transaction ends (PostgreSQL advisory lock). Outside a transaction it is let go
    // at once, so callers take it inside the transaction whose statements it guards.
    void advisoryLock(const QString& key);

    // One value read through Control (first column of the first row; invalid when none).
    QVariant readValue(const QString& sql, const QVariantMap& params = {});

    // Gives a typed number the decimal mark of this installation: the first "," (or, when
    // there is none, the first ".") is replaced by the decimal delimiter.
    QString normalizeDecimal(const QString& typed);

    QString decimalDelimiter() const { return m_decimalDelimiter; }
    void setDecimalDelimiter(const QString& d) { m_decimalDelimiter = d; }

    // Reference queries.
    Dataset Workers;
    Dataset Izdel;
    Dataset Vid_oper;
    Dataset Oper;
    // The shift journal of one date: shifts 1, 2, 3 and overtime.
    Dataset Smena1;
    Dataset Smena2;
    Dataset Smena3;
    Dataset Smena4;
    // One month's hours grid rows of shifts 1, 2 and 3 with hours and earnings.
    Dataset H_Tabel_1;
    Dataset H_Tabel_2;
    Dataset H_Tabel_3;
    // One-off reads whose text each caller writes.
    Dataset Control;

    Command Oper_ins;
    Command Oper_ed;
    Command Oper_del;
    Command DelSmena;
    Command H_Tabel_ins;
    Command SQL_exec;

    // The journal of shift 1..4 (any other number means shift 1).
    Dataset& smenaDataset(int shift);

private:
    QString m_decimalDelimiter;
    ConnectionParams m_params; // of the last connectTo, to renew a lost connection
    void openSession();
};

// The single instance, created by the journal window at start-up.
extern TDataModule6* DataModule6;
