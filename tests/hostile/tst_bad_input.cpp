// Bad input everywhere: one table of hostile and malformed values, fed to every text, number,
// filter and date box of the program's windows. For each box the value is stored as the box
// holds it (trimmed where the window trims), or refused with a message; nothing else in the
// database changes, and the database error box never appears.
#include "auxwork/Unit24.h"
#include "auxwork/Unit25.h"
#include "db/Unit6.h"
#include "journal/Unit1.h"
#include "journal/Unit11.h"
#include "reference/Unit2.h"
#include "reference/Unit22.h"
#include "reference/Unit26.h"
#include "reference/Unit29.h"
#include "reference/Unit3.h"
#include "reference/Unit4.h"
#include "reference/Unit5.h"
#include "reference/Unit7.h"
#include "reference/Unit8.h"
#include "reference/Unit9.h"
#include "reports/Unit18.h"
#include "support/Fixtures.h"
#include "support/LoggedIn.h"
#include "support/Snapshot.h"
#include "team/Unit132.h"
#include "team/Unit134.h"
#include "team/Unit33.h"
#include "ui/DatasetModel.h"
#include "ui/KeyFilters.h"
#include "ui/ListWindow.h"
#include "ui/LookupBox.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// ---------------------------------------------------------------------------------------
// The values. Every box of every window below gets each of them.
// ---------------------------------------------------------------------------------------
struct Hostile {
    const char* name;
    QString text;
};
const QList<Hostile> kValues = {
    {"apostrophe", QStringLiteral("О'Брайен")},
    {"double quotes", QStringLiteral("\"Кронштейн\" 2")},
    {"backslashes", QStringLiteral("C:\\temp\\n \\x27")},
    {"statement", QStringLiteral("'); drop table accounts_dep.smena; --")},
    {"10000 characters", QStringLiteral("Ш") + QString(9999, QChar(0x0430))},
    {"tab", QStringLiteral("Ряд\tдва")},
    {"newline", QStringLiteral("Ряд\nдва")},
    {"control U+0001", QStringLiteral("Ряд") + QChar(0x0001) + QStringLiteral("два")},
    {"control U+0000", QStringLiteral("Ряд") + QChar(0x0000) + QStringLiteral("два")},
    {"letters in a number", QStringLiteral("12 штук")},
    {"letters only", QStringLiteral("двенадцать")},
    {"huge number", QStringLiteral("99999999999999999999")},
    {"negative number", QStringLiteral("-5")},
    {"decimal comma", QStringLiteral("2,75")},
    {"date 31.02", QStringLiteral("31.02.2026")},
    {"empty", QString()},
    {"blanks only", QStringLiteral("   ")},
};

const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");

// ---------------------------------------------------------------------------------------
// The plant the boxes work on: a few workers, groups, products, operation types, operations
// with norms, some named with the very characters of the table.
// ---------------------------------------------------------------------------------------
struct Plant : LoggedIn {
    Plant() {
        Fixtures::addWorker(db, 11, "О'Брайен Т.");
        Fixtures::addWorker(db, 12, "Кузнецов К.К.");
        Fixtures::addWorker(db, 13, "Смирнов С.С.");
        Fixtures::addWorker(db, 14, "Орлов О.О.");
        Fixtures::addWorker(db, 15, "Зайцев З.З.");
        Fixtures::addWorker(db, 16, "C:\\temp\\n");
        Fixtures::addGroup(db, 100, "Кронштейны");
        Fixtures::addGroup(db, 101, "О'Брайен гр.");
        Fixtures::addProduct(db, 601, "О'Брайен-1", 100);
        Fixtures::addProduct(db, 602, "\"Кронштейн\" 2-А", 100);
        db.exec("insert into accounts_dep.vid_oper(id, vid) values(501, 'О''Брайен-тип')");
        Fixtures::addOperation(db, 701, 601, 501);
        Fixtures::addOperation(db, 702, 602, 3); // powder painting: the colour box is open
        // Today's work a crew assistant can share in.
        Fixtures::ShiftRecord stamping{11, 601, 701, QDate::currentDate(), 1, 4, 10};
        stamping.price = 10;
        Fixtures::addShiftRecord(db, stamping);
    }

    // Runs `step` inside the next window shown modally.
    void inNext(const std::function<void()>& step) {
        user.steps << [step](QDialog*) { step(); };
    }
    // Kinds of what was shown since the last clear ("show", "ask", "standardError", "modal").
    QStringList kinds() const {
        QStringList out;
        for (const FakeMessages::Shown& s : user.shown)
            out << s.kind;
        return out;
    }
};

// Pastes text over whatever the box holds, as Ctrl+V does: the box's own length and key
// filter apply.
void paste(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

// The user leaves the box (the window's own focus-out rules run).
void leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// An SQL literal of text, for the test's own look-ups.
QString literal(const QString& text) {
    return QStringLiteral("'") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QStringLiteral("'");
}

// What a box of `maxLength` characters with the given key filter makes of pasted text: the
// text is cut to the box first, then the characters the filter does not take are dropped.
QString afterKeyFilter(const QString& text, int maxLength, bool decimal) {
    QString out = text.left(maxLength);
    int pos = int(out.size());
    if (decimal)
        DecimalTyping().validate(out, pos);
    else
        DigitsOnly().validate(out, pos);
    return out;
}

// Nothing changed but the tables named, no database error box.
void checkOnly(const Plant& t, const Snapshot& before, const QStringList& allowed, const QString& where) {
    const auto changes = Snapshot::take(t.db).since(before);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        QVERIFY2(allowed.contains(it.key()),
                 qPrintable(where + QStringLiteral(": ") + it.key() + QStringLiteral(" changed: +") +
                            it->added.join(QStringLiteral(" | ")) + QStringLiteral(" -") +
                            it->removed.join(QStringLiteral(" | "))));
    QVERIFY2(!t.kinds().contains(QStringLiteral("standardError")),
             qPrintable(where + QStringLiteral(": database error: ") + t.user.texts().join(QStringLiteral(" | "))));
}

// How a refusal must look: one message of the window, nothing written.
void checkRefused(const Plant& t, const Snapshot& before, const QString& message, const QString& where) {
    checkOnly(t, before, {}, where);
    QVERIFY2(t.user.shown.size() == 1 && t.user.shown.first().kind == QStringLiteral("show"),
             qPrintable(where + QStringLiteral(": expected one message, got ") + t.user.texts().join(" | ")));
    if (!message.isEmpty()) QCOMPARE(t.user.shown.first().text, message);
}

using Enter = std::function<void(Plant&, const std::function<void(QLineEdit*)>&)>;

// ---------------------------------------------------------------------------------------
// Text boxes that name something: stored as the box holds it, trimmed; refused when that
// leaves nothing.
// ---------------------------------------------------------------------------------------
struct TextBox {
    QString name;
    Enter enter;             // opens the window, lets the harness type, commits
    QString emptyMessage;    // the refusal of a name left empty
    QStringList changed;     // tables that gain the row (the first holds the name)
    QString storedCount;     // counts the rows holding the name; %1 its literal
};

QList<TextBox> textBoxes() {
    return {
        {"Работники (2): ФИО",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 t.inNext([&] {
                     type(Form2->Edit1);
                     Form2->Button1->click();
                 });
                 Form5->Button1->click();
             });
             Form1->N1->trigger();
         },
         "ФИО нужно заполнить!",
         {"accounts_dep.person", "cmn_contractor.person"},
         "select count(*) from accounts_dep.person p join cmn_contractor.person c on c.id = p.id "
         "where p.fio = %1 and c.s_caption = %1"},
        {"Изделие (7): Марка",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 t.inNext([&] {
                     Form7->Edit2->setText("3");
                     Form7->cb_item->setKeyValue(100);
                     type(Form7->Edit1);
                     Form7->Button1->click();
                 });
                 Form3->Button1->click();
             });
             Form1->N3->trigger();
         },
         kAllFields,
         {"cmn_gds_and_srv.gds_and_srv"},
         "select count(*) from accounts_dep.izdel where marka = %1 and massa = 3"},
        {"Вид операции (9): Операция",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 t.inNext([&] {
                     type(Form9->Edit1);
                     Form9->Button1->click();
                 });
                 Form8->Button1->click();
             });
             Form1->N6->trigger();
         },
         kAllFields,
         {"accounts_dep.vid_oper"},
         "select count(*) from accounts_dep.vid_oper where vid = %1"},
        {"Ведение групп (29): Наименование",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 t.inNext([&] {
                     type(Form29->Edit1);
                     Form29->Button1->click();
                 });
                 Form26->Button2->click();
             });
             Form1->N8->trigger();
         },
         "Наименование нужно заполнить!",
         {"cmn_classifier.item"},
         "select count(*) from cmn_classifier.item where s_caption = %1 and id_level = 2 and b_excluded = 0"},
        // The same boxes when a row is changed ("Изменить").
        {"Работники (2): ФИО, изменение",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 QVERIFY(DataModule6->Workers.locate("id", 13));
                 t.inNext([&] {
                     type(Form2->Edit1);
                     Form2->Button1->click();
                 });
                 Form5->Button2->click();
             });
             Form1->N1->trigger();
         },
         "ФИО нужно заполнить!",
         {"accounts_dep.person", "cmn_contractor.person"},
         "select count(*) from accounts_dep.person p join cmn_contractor.person c on c.id = p.id "
         "where p.id = 13 and p.fio = %1 and c.s_caption = %1 and p.s_staffpos_hl = 'Цех 1'"},
        {"Изделие (7): Марка, изменение",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 QVERIFY(DataModule6->Izdel.locate("id", 602));
                 t.inNext([&] {
                     type(Form7->Edit1);
                     Form7->Button1->click();
                 });
                 Form3->Button2->click();
             });
             Form1->N3->trigger();
         },
         kAllFields,
         {"cmn_gds_and_srv.gds_and_srv"},
         "select count(*) from accounts_dep.izdel where id = 602 and marka = %1 and massa = 1"},
        {"Вид операции (9): Операция, изменение",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 QVERIFY(DataModule6->Vid_oper.locate("id", 501));
                 t.inNext([&] {
                     type(Form9->Edit1);
                     Form9->Button1->click();
                 });
                 Form8->Button2->click();
             });
             Form1->N6->trigger();
         },
         kAllFields,
         {"accounts_dep.vid_oper"},
         "select count(*) from accounts_dep.vid_oper where id = 501 and vid = %1"},
        {"Ведение групп (29): Наименование, изменение",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 QVERIFY(Form26->item.locate("id", 101));
                 t.inNext([&] {
                     type(Form29->Edit1);
                     Form29->Button1->click();
                 });
                 Form26->Button3->click();
             });
             Form1->N8->trigger();
         },
         "Наименование нужно заполнить!",
         {"cmn_classifier.item"},
         "select count(*) from cmn_classifier.item where id = 101 and s_caption = %1 and b_excluded = 0"},
    };
}

// ---------------------------------------------------------------------------------------
// Number boxes: the key filter keeps digits (and a decimal mark where amounts are typed);
// what is left is stored when the window can store it, else refused with a message.
// ---------------------------------------------------------------------------------------
struct NumberBox {
    QString name;
    Enter enter;
    bool decimal = false;   // an amount ("12.5"), or a whole number
    bool emptyIsZero = false; // the window reads an empty box as 0
    bool emptyWritesNothing = false; // an empty box is no entry: nothing written, nothing said
    double min = 0;         // what the window stores: from min to max
    double max = 2147483647;
    QString emptyMessage;   // the refusal of an empty box
    QString badMessage;     // the refusal of a figure the window cannot store
    QStringList changed;    // tables the stored value may change (the first holds it)
    QString storedCount;    // counts the rows holding the value; %1 the number
    std::function<QVariant()> handedBack; // a box whose number goes back to its caller instead
};

// The shift record dialog from the journal's "Добавить": worker, operation, the ordinary
// figures; then `type` into the one box under test, the user leaves it, "Запись".
Enter shiftRecord(int worker, int operation, QLineEdit* TForm11::*boxMember, bool samePieces = false) {
    return [=](Plant& t, const auto& type) {
        t.inNext([&] {
            t.inNext([&] {
                QVERIFY(DataModule6->Workers.locate("id", worker));
                Form5->Button2->click();
            });
            Form11->Button3->click();
            t.inNext([&] {
                QVERIFY(DataModule6->Oper.locate("id", operation));
                Form4->Button2->click();
            });
            Form11->Button4->click();
            Form11->Edit3->setText("10");
            Form11->Edit4->setText("0");
            Form11->Edit6->setText("8");
            if (Form11->Edit5->isEnabled()) Form11->Edit5->setText("5");
            QLineEdit* box = Form11->*boxMember;
            // Rejects are checked against the pieces: the same figure in both passes that rule.
            if (samePieces) {
                type(box);
                paste(Form11->Edit3, box->text());
            } else {
                type(box);
            }
            leave(box);
            Form11->Button1->click();
        });
        Form1->Button1->click();
    };
}

int g_assistant = 0;
double g_assistantHours = 0;

QList<NumberBox> numberBoxes() {
    const QString smena = QStringLiteral("accounts_dep.smena");
    const QString grid = QStringLiteral("accounts_dep.h_tabel");
    QList<NumberBox> boxes;
    {
        NumberBox b;
        b.name = "Изделие (7): Расценка";
        b.decimal = true;
        b.max = 1e300;
        b.enter = [](Plant& t, const auto& type) {
            t.inNext([&] {
                t.inNext([&] {
                    Form7->Edit1->setText(QStringLiteral("Расценка-проба"));
                    Form7->cb_item->setKeyValue(100);
                    type(Form7->Edit2);
                    Form7->Button1->click();
                });
                Form3->Button1->click();
            });
            Form1->N3->trigger();
        };
        b.emptyMessage = kAllFields;
        b.badMessage = "Расценка должна быть числом, например 1.5";
        b.changed = {"cmn_gds_and_srv.gds_and_srv"};
        b.storedCount = "select count(*) from accounts_dep.izdel where marka = 'Расценка-проба' and massa = %1";
        boxes << b;
    }
    // The norm grid (22): each cell of the operation's norm line, and of the empty line under
    // it that takes a new norm (its other figures 0), typed and saved.
    const char* normColumns[] = {"norma", "price", "prize"};
    for (const bool newLine : {false, true}) {
        for (int column = 0; column < 3; ++column) {
            NumberBox b;
            b.name = QStringLiteral("Норматив (22): ") + QLatin1String(normColumns[column]) +
                     (newLine ? QStringLiteral(", новая строка") : QString());
            b.decimal = column == 1;
            b.emptyIsZero = !newLine;
            b.emptyWritesNothing = newLine;
            b.max = column == 1 ? 1e300 : 2147483647;
            b.enter = [column, newLine](Plant& t, const auto& type) {
                t.inNext([&] {
                    const QModelIndex cell = Form22->DBGrid1->model()->index(newLine ? 1 : 0, column);
                    Form22->DBGrid1->setCurrentIndex(cell);
                    Form22->DBGrid1->edit(cell);
                    QLineEdit* editor = nullptr;
                    for (QLineEdit* e : Form22->DBGrid1->viewport()->findChildren<QLineEdit*>())
                        if (e->isVisible()) editor = e;
                    QVERIFY(editor);
                    type(editor);
                    Form22->Button1->click();
                });
                Form22->openFor(nullptr, 701);
            };
            b.badMessage = "Норматив и премия — целые числа, цена — число, например 12.50. Значение не записано.";
            b.changed = {"accounts_dep.norm"};
            QStringList where{QStringLiteral("o_id = 701"), QLatin1String(normColumns[column]) + QStringLiteral(" = %1")};
            if (newLine)
                for (int other = 0; other < 3; ++other)
                    if (other != column) where << QLatin1String(normColumns[other]) + QStringLiteral(" = 0");
            b.storedCount = QStringLiteral("select count(*) from accounts_dep.norm where ") +
                            where.join(QStringLiteral(" and "));
            boxes << b;
        }
    }
    struct RecordBox {
        const char* name;
        QLineEdit* TForm11::*box;
        const char* column;
        int worker;
        int operation;
        bool emptyIsZero;
        double max;
        bool samePieces;
    };
    const RecordBox recordBoxes[] = {
        {"Позиция (11): Кол-во", &TForm11::Edit3, "kol_vo", 12, 701, true, 2147483647, false},
        {"Позиция (11): Брак", &TForm11::Edit4, "brak", 13, 701, false, 32767, true},
        {"Позиция (11): Время", &TForm11::Edit6, "time", 14, 701, true, 2147483647, false},
        {"Позиция (11): Цвет", &TForm11::Edit5, "color", 15, 702, false, 2147483647, false},
    };
    for (const RecordBox& r : recordBoxes) {
        NumberBox b;
        b.name = r.name;
        b.emptyIsZero = r.emptyIsZero;
        b.max = r.max;
        b.enter = shiftRecord(r.worker, r.operation, r.box, r.samePieces);
        b.emptyMessage = kAllFields;
        b.badMessage = QStringLiteral("Брак не может быть больше 32767!");
        b.changed = {smena, grid};
        b.storedCount = QStringLiteral("select count(*) from accounts_dep.smena where w_id = %1 and %2 = %3")
                            .arg(r.worker)
                            .arg(QLatin1String(r.column), QStringLiteral("%1"));
        boxes << b;
    }
    {
        NumberBox b;
        b.name = "Ввод данных (132): Отработано";
        b.min = 1;
        b.enter = [](Plant& t, const auto& type) {
            g_assistant = 0;
            g_assistantHours = 0;
            t.inNext([&] {
                QVERIFY(DataModule6->Workers.locate("id", 12));
                t.inNext([&] {
                    type(Form132->Edit1);
                    Form132->Button1->click();
                });
                Form5->Button2->click();
            });
            Form5->pickAssistant(nullptr, &g_assistant, &g_assistantHours);
        };
        b.handedBack = [] { return g_assistant == 12 ? QVariant(g_assistantHours) : QVariant(); };
        b.emptyMessage = b.badMessage = "Значение должно быть больше 0!";
        boxes << b;
    }
    {
        NumberBox b;
        b.name = "Ввод данных (132): Отработано, доля бригады";
        b.min = 1;
        b.enter = [](Plant& t, const auto& type) {
            t.inNext([&] {
                t.inNext([&] {
                    QVERIFY(DataModule6->Workers.locate("id", 16));
                    Form5->Button2->click();
                });
                Form33->Button3->click();
                t.inNext([&] {
                    QVERIFY(Form134->painting.locate("o_id", 701));
                    t.inNext([&] {
                        type(Form132->Edit1);
                        Form132->Button1->click();
                    });
                    Form134->Button1->click();
                });
                Form33->Button5->click();
                Form33->Button1->click();
            });
            Form1->Button7->click();
        };
        b.emptyMessage = b.badMessage = "Значение должно быть больше 0!";
        b.changed = {smena, grid};
        b.storedCount = "select count(*) from accounts_dep.smena where w_id = 16 and o_id = 7781 and time = %1";
        boxes << b;
    }
    {
        NumberBox b;
        b.name = "Хоз. работы (24): часы";
        b.min = 1;
        b.enter = [](Plant& t, const auto& type) {
            t.inNext([&] {
                t.inNext([&] {
                    t.inNext([&] {
                        QVERIFY(DataModule6->Workers.locate("id", 14));
                        Form5->Button2->click();
                    });
                    Form24->Button3->click();
                    t.inNext([&] {
                        QVERIFY(Form26->item.locate("id", 100));
                        Form26->Button3->click();
                    });
                    Form24->Button4->click();
                    type(Form24->Edit3);
                    Form24->Button1->click();
                });
                Form25->Button1->click();
            });
            Form1->Button5->click();
        };
        b.emptyMessage = b.badMessage = "Нужно завести количество!";
        b.changed = {"accounts_dep.fatigue", grid};
        b.storedCount = "select count(*) from accounts_dep.fatigue where id_p = 14 and id_nom = 100 and cnt = %1";
        boxes << b;
    }
    return boxes;
}

// ---------------------------------------------------------------------------------------
// Filter boxes of the lists: only the rows whose shown name begins with (or contains) the
// text stay, in any letter case; nothing is asked of the database.
// ---------------------------------------------------------------------------------------
struct FilterBox {
    QString name;
    std::function<void(Plant&, const std::function<void()>&)> open; // runs the step in the open list
    std::function<ListWindow*()> list;
    QString field;
    bool contains = false;
    bool blanksAreOff = false; // a box of blanks only shows every row
};

QList<FilterBox> filterBoxes() {
    static QLineEdit* typeBox = new QLineEdit; // the box of the window that asks the picker
    static int typeId = 0;
    return {
        {"Список рабочих (5)", [](Plant& t, const auto& step) { t.inNext(step); Form1->N1->trigger(); },
         [] { return static_cast<ListWindow*>(Form5); }, "fio"},
        {"Изделия (3)", [](Plant& t, const auto& step) { t.inNext(step); Form1->N3->trigger(); },
         [] { return static_cast<ListWindow*>(Form3); }, "marka"},
        {"Виды операций (8), выбор",
         [](Plant& t, const auto& step) {
             t.inNext(step);
             Form8->pickForOperation(nullptr, {typeBox, &typeId});
         },
         [] { return static_cast<ListWindow*>(Form8); }, "vid"},
        {"Цены (4)", [](Plant& t, const auto& step) { t.inNext(step); Form1->N4->trigger(); },
         [] { return static_cast<ListWindow*>(Form4); }, "marka", true, true},
        {"Номенклатура (26)", [](Plant& t, const auto& step) { t.inNext(step); Form1->N8->trigger(); },
         [] { return static_cast<ListWindow*>(Form26); }, "s_caption"},
    };
}

// ---------------------------------------------------------------------------------------
// Date boxes: typed key by key; the box never holds an impossible date, the date it shows
// when left is the one the window uses.
// ---------------------------------------------------------------------------------------
struct DateBox {
    QString name;
    std::function<void(Plant&, const std::function<void(QDateEdit*)>&)> enter;
    QStringList changed;
    QString storedCount; // %1 the date the box showed
};

QList<DateBox> dateBoxes() {
    return {
        {"Табель (1): дата", [](Plant&, const auto& type) { type(Form1->DateT); }},
        {"Позиция (11): Дата",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 t.inNext([&] {
                     QVERIFY(DataModule6->Workers.locate("id", 16));
                     Form5->Button2->click();
                 });
                 Form11->Button3->click();
                 t.inNext([&] {
                     QVERIFY(DataModule6->Oper.locate("id", 701));
                     Form4->Button2->click();
                 });
                 Form11->Button4->click();
                 Form11->Edit3->setText("10");
                 Form11->Edit6->setText("8");
                 type(Form11->DTimeP);
                 Form11->Button1->click();
             });
             Form1->Button1->click();
         },
         {"accounts_dep.smena", "accounts_dep.h_tabel"},
         "select count(*) from accounts_dep.smena where w_id = 16 and data = %1"},
        {"Хоз. работы (25): дата",
         [](Plant& t, const auto& type) {
             t.inNext([&] { type(Form25->DateTimePicker1); });
             Form1->Button5->click();
         }},
        {"Отчеты (18): с, по",
         [](Plant& t, const auto& type) {
             t.inNext([&] {
                 type(Form18->DTPicker1);
                 type(Form18->DTPicker2);
             });
             Form1->N10->trigger();
         }},
    };
}

void addValueRows() {
    QTest::addColumn<QString>("text");
    for (const Hostile& v : kValues)
        QTest::newRow(v.name) << v.text;
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void textBoxes_data() { addValueRows(); }
    void textBoxes() {
        QFETCH(QString, text);
        for (const TextBox& entry : ::textBoxes()) {
            Plant t; // each box on a plant of its own: names must differ within a list
            t.user.clear();
            const Snapshot before = Snapshot::take(t.db);
            QString held;
            bool typed = false;
            entry.enter(t, [&](QLineEdit* box) {
                paste(box, text);
                held = box->text();
                typed = true;
                // The box keeps what was pasted, cut to its length; only U+0000, which
                // the database cannot hold, is left out.
                QCOMPARE(held, QString(text.left(box->maxLength())).remove(QChar(0)));
            });
            QVERIFY2(typed, qPrintable(entry.name));
            const QString stored = held.trimmed();
            if (stored.isEmpty()) {
                checkRefused(t, before, entry.emptyMessage, entry.name);
            } else {
                checkOnly(t, before, entry.changed, entry.name);
                QVERIFY2(t.user.shown.isEmpty(), qPrintable(entry.name + ": " + t.user.texts().join(" | ")));
                QVERIFY2(t.count(entry.storedCount.arg(literal(stored))) == 1,
                         qPrintable(entry.name + QStringLiteral(": not stored as typed")));
                const auto changes = Snapshot::take(t.db).since(before);
                QCOMPARE(changes.value(entry.changed.first()).added.size(), 1);
                QVERIFY(changes.value(entry.changed.first()).removed.size() <= 1);
            }
            if (QTest::currentTestFailed()) return;
        }
    }

    // The access code of the login window: none of the values is a code; each is refused.
    void loginBox_data() { addValueRows(); }
    void loginBox() {
        QFETCH(QString, text);
        TestDatabase db;
        FakeMessages user;
        ProgramUnderTest program{db};
        user.clear();
        const Snapshot before = Snapshot::take(db);
        paste(Form23->Edit1, text);
        Form23->Button1->click();
        QCOMPARE(user.texts(), QStringList{"Введены неверные данные."});
        QCOMPARE(user.shown.first().kind, QStringLiteral("show"));
        QVERIFY(Snapshot::take(db).since(before).isEmpty());
    }

    void numberBoxes_data() { addValueRows(); }
    void numberBoxes() {
        QFETCH(QString, text);
        Plant t;
        for (const NumberBox& entry : ::numberBoxes()) {
            t.user.clear();
            // The operation has one norm line again, with figures none of the values gives.
            t.db.exec("delete from accounts_dep.norm where o_id = 701 and id <> (select min(id) from "
                      "accounts_dep.norm where o_id = 701)");
            t.db.exec("update accounts_dep.norm set norma = 77, price = 7.25, prize = 7 where o_id = 701");
            const Snapshot before = Snapshot::take(t.db);
            QString held;
            bool typed = false;
            entry.enter(t, [&](QLineEdit* box) {
                paste(box, text);
                // What the box shows is the text through its own key filter.
                QCOMPARE(box->text(), afterKeyFilter(text, box->maxLength(), entry.decimal));
                typed = true;
                held = box->text();
            });
            QVERIFY2(typed, qPrintable(entry.name));
            if (held.isEmpty() && entry.emptyWritesNothing) {
                checkOnly(t, before, {}, entry.name);
                QVERIFY2(t.user.shown.isEmpty(), qPrintable(entry.name + ": " + t.user.texts().join(" | ")));
                if (QTest::currentTestFailed()) return;
                continue;
            }
            if (held.isEmpty() && entry.emptyIsZero) held = QStringLiteral("0");
            const bool number = entry.decimal ? isPlainDecimal(held) : !held.isEmpty();
            const double value = held.toDouble();
            const bool storable = number && value >= entry.min && value <= entry.max;
            const QString where = entry.name + QStringLiteral(" ← ") + held;
            if (!storable) {
                checkRefused(t, before, held.isEmpty() ? entry.emptyMessage : entry.badMessage, where);
                if (entry.handedBack) QVERIFY2(!entry.handedBack().isValid(), qPrintable(where));
            } else {
                checkOnly(t, before, entry.changed, where);
                QVERIFY2(t.user.shown.isEmpty(), qPrintable(where + ": " + t.user.texts().join(" | ")));
                if (entry.handedBack) {
                    QCOMPARE(entry.handedBack().toDouble(), value);
                } else {
                    QVERIFY2(t.count(entry.storedCount.arg(held)) == 1, qPrintable(where + ": not stored"));
                }
            }
            if (QTest::currentTestFailed()) return;
        }
    }

    void filterBoxes_data() { addValueRows(); }
    void filterBoxes() {
        QFETCH(QString, text);
        Plant t;
        for (const FilterBox& entry : ::filterBoxes()) {
            t.user.clear();
            const Snapshot before = Snapshot::take(t.db);
            bool looked = false;
            entry.open(t, [&] {
                ListWindow* list = entry.list();
                list->Edit1->clear();
                Dataset& rows = list->listDataset();
                QStringList all;
                for (int r = 0; r < rows.recordCount(); ++r)
                    all << DatasetModel::displayText(rows.valueAt(r, entry.field), -1);
                paste(list->Edit1, text);
                const QString typed = list->Edit1->text();
                QCOMPARE(typed, text.left(list->Edit1->maxLength()));
                const bool off = typed.isEmpty() || (entry.blanksAreOff && typed.trimmed().isEmpty());
                QStringList expected;
                for (const QString& shown : all)
                    if (off || (entry.contains ? shown.contains(typed, Qt::CaseInsensitive)
                                              : shown.startsWith(typed, Qt::CaseInsensitive)))
                        expected << shown;
                QStringList kept;
                for (int r = 0; r < rows.recordCount(); ++r)
                    kept << DatasetModel::displayText(rows.valueAt(r, entry.field), -1);
                QCOMPARE(kept, expected);
                // Every list holds a row named with an apostrophe, and finds it.
                if (QTest::currentDataTag() == QByteArray("apostrophe")) QVERIFY(!kept.isEmpty());
                list->Edit1->clear();
                looked = true;
            });
            QVERIFY2(looked, qPrintable(entry.name));
            checkOnly(t, before, {}, entry.name);
            QVERIFY2(t.user.shown.isEmpty(), qPrintable(entry.name + ": " + t.user.texts().join(" | ")));
            if (QTest::currentTestFailed()) return;
        }
    }

    void dateBoxes_data() { addValueRows(); }
    void dateBoxes() {
        QFETCH(QString, text);
        Plant t;
        for (const DateBox& entry : ::dateBoxes()) {
            t.user.clear();
            const Snapshot before = Snapshot::take(t.db);
            QDate used;
            bool typed = false;
            entry.enter(t, [&](QDateEdit* box) {
                box->setFocus();
                box->setCurrentSection(QDateTimeEdit::DaySection);
                typeText(box, text);
                leave(box);
                // Left, the box holds a real date and shows the very date it holds.
                QVERIFY2(box->date().isValid(), qPrintable(entry.name));
                QCOMPARE(box->text(), box->date().toString(box->displayFormat()));
                used = box->date();
                typed = true;
            });
            QVERIFY2(typed, qPrintable(entry.name));
            checkOnly(t, before, entry.changed, entry.name);
            QVERIFY2(!t.kinds().contains("show"), qPrintable(entry.name + ": " + t.user.texts().join(" | ")));
            if (!entry.storedCount.isEmpty())
                QVERIFY2(t.count(entry.storedCount.arg(literal(used.toString(Qt::ISODate)))) == 1,
                         qPrintable(entry.name + QStringLiteral(": the record's date is not the one shown")));
            if (QTest::currentTestFailed()) return;
        }
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
