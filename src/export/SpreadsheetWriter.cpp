#include "export/SpreadsheetWriter.h"

#include "ui/Messages.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

#include <xlsxwriter.h>

#include <set>

namespace {

const QString kErrorCaption = QStringLiteral("Ошибка");
const QString kNoSpreadsheetProgram = QStringLiteral("Невозможно открыть Microsoft Excel.");
const QString kNoWorkbook = QStringLiteral("Ошибка открытия файла Microsoft Excel.");
const QString kBadSheetCaption = QStringLiteral("Ошибочный номер листа Microsoft Excel");
const QString kBadCellCaption = QStringLiteral("Ошибка Microsoft Excel");
const char kSheetName[] = "Лист1";
const QString kDefaultTitle = QStringLiteral("Книга");

// The widest column a spreadsheet allows, in characters.
constexpr double kMaxColumnWidth = 255.0;
// A double holds every decimal of up to 15 significant digits exactly; longer numbers (long
// codes, ERP ids gone wrong) would come back changed, so they stay text.
constexpr int kMaxSignificantDigits = 15;

void showError(const QString& text, const QString& caption = kErrorCaption) {
    Messages::show(text, caption, Messages::Icon::Error);
}

// How a value is kept in its cell: a number the office can add up, shown with the decimals it
// was written with, or text.
struct CellContent {
    bool isNumber = false;
    double number = 0.0;
    QString numberFormat; // "0", "0.0", "0.00" … for numbers
};

// Numbers as the program writes them: an optional minus, digits without leading zeros, and
// decimals after a point or a comma. "007", "1e5", " 12", "12." and dates stay text.
CellContent contentOf(const QString& value) {
    static const QRegularExpression numberPattern(QStringLiteral("^-?(0|[1-9][0-9]*)(?:[.,]([0-9]+))?$"));
    const QRegularExpressionMatch m = numberPattern.match(value);
    if (!m.hasMatch()) return {};
    const QString whole = m.captured(1);
    const QString decimals = m.captured(2);
    QString digits = whole + decimals;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > kMaxSignificantDigits || decimals.size() > kMaxSignificantDigits) return {};

    bool ok = false;
    double number = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok) return {};
    if (number == 0.0) number = 0.0; // "-0.00" is shown as 0.00, not as a negative zero
    QString format = QStringLiteral("0");
    if (!decimals.isEmpty()) format += QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0'));
    return {true, number, format};
}

// Width of one character in the spreadsheet's column units (the width of a digit in its
// standard font): narrow punctuation and i/l, wide m/w/Ш/Ж and the like, capitals a bit wider.
double characterWidth(char32_t c) {
    static const std::u32string narrow = U" .,:;!|'`ilj";
    static const std::u32string slim = U"frtI()[]{}-/\\\"";
    static const std::u32string wide = U"mwMWШЩЖМЮЫшщжмюыФф@%";
    if (narrow.find(c) != std::u32string::npos) return 0.5;
    if (slim.find(c) != std::u32string::npos) return 0.7;
    if (wide.find(c) != std::u32string::npos) return 1.5;
    if (QChar::isUpper(c)) return 1.2;
    return 1.0;
}

// The column width that shows the value whole: its longest line, a little margin, bold wider.
double widthToShow(const QString& value, bool bold) {
    double widest = 0.0;
    for (const QString& line : value.split(QLatin1Char('\n'))) {
        double width = 0.0;
        for (char32_t c : line.toUcs4())
            width += characterWidth(c);
        widest = std::max(widest, width);
    }
    double width = widest + 1.0;
    if (bold) width *= 1.1;
    return std::min(width, kMaxColumnWidth);
}

// The title as a file name: no characters a folder cannot hold, no leading dot (hidden file).
QString fileNameOf(const QString& title) {
    QString name;
    for (const QChar c : title)
        name += (c < QLatin1Char(' ') || QStringLiteral("/\\:*?\"<>|").contains(c)) ? QLatin1Char('_') : c;
    name = name.trimmed().left(100);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    return name.isEmpty() ? kDefaultTitle : name;
}

} // namespace

// One export's workbook while it is being filled, with what the writer keeps beside it: the
// formats made so far and the width each cell's value needs, column by column, so that a
// column can be fitted to its longest value (the library measures nothing itself).
struct SpreadsheetWriter::Workbook {
    struct Column {
        QHash<int, double> widthByRow;
        std::multiset<double> widths;

        void set(int row, double width) {
            const auto old = widthByRow.constFind(row);
            if (old != widthByRow.constEnd()) widths.erase(widths.find(*old));
            widthByRow.insert(row, width);
            widths.insert(width);
        }
        double widest() const { return widths.empty() ? 0.0 : *widths.rbegin(); }
    };

    ~Workbook() {
        if (book) lxw_workbook_free(book);
    }

    lxw_format* format(const QString& numberFormat, bool bold) {
        if (numberFormat.isEmpty() && !bold) return nullptr;
        const QString key = numberFormat + (bold ? QStringLiteral("|bold") : QString());
        lxw_format*& made = formats[key];
        if (!made) {
            made = workbook_add_format(book);
            if (made && !numberFormat.isEmpty())
                format_set_num_format(made, numberFormat.toUtf8().constData());
            if (made && bold) format_set_bold(made);
        }
        return made;
    }

    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    QString folder;        // where the file goes
    QString stagingPath;   // the library writes here; renamed to the title's name once complete
    bool toViewer = false; // opened in the viewer when shown (no TABEL_EXPORT_DIR)
    QHash<QString, lxw_format*> formats;
    QHash<int, Column> columns;
    QMap<int, double> fittedWidths; // column -> width, for columns fitted to their values
};

SpreadsheetWriter::SpreadsheetWriter(Variant variant) : m_variant(variant) {}

SpreadsheetWriter::~SpreadsheetWriter() = default;

SpreadsheetWriter& SpreadsheetWriter::shared(Variant variant) {
    static SpreadsheetWriter a(Variant::A);
    static SpreadsheetWriter b(Variant::B);
    static SpreadsheetWriter c(Variant::C);
    switch (variant) {
    case Variant::A:
        return a;
    case Variant::B:
        return b;
    case Variant::C:
        return c;
    }
    return c;
}

SpreadsheetWriter::Variant SpreadsheetWriter::variant() const {
    return m_variant;
}

void SpreadsheetWriter::setTitle(const QString& title) {
    m_title = title;
}

QString SpreadsheetWriter::savedFile() const {
    return m_savedFile;
}

void SpreadsheetWriter::dropWorkbook() {
    m_book.reset();
}

// The folder must exist and take a new file: found out now, before the export fills a workbook
// that could never be saved.
bool SpreadsheetWriter::prepareFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".~tabel-XXXXXX")));
    return probe.open();
}

int SpreadsheetWriter::OpenWorkbook() {
    dropWorkbook();
    m_savedIsCurrent = false;

    const QString exportDir = qEnvironmentVariable("TABEL_EXPORT_DIR");
    const bool toViewer = exportDir.isEmpty();
    const QString folder =
        QDir(toViewer ? QDir(QDir::tempPath()).filePath(QStringLiteral("tabel-export")) : exportDir)
            .absolutePath();
    if (!prepareFolder(folder)) {
        // No place to put the workbook is, for the user, no spreadsheet to open: the same two
        // messages as when the spreadsheet program is missing.
        showError(kNoSpreadsheetProgram);
        showError(kNoWorkbook);
        return -1;
    }

    auto book = std::make_unique<Workbook>();
    book->folder = folder;
    book->toViewer = toViewer;
    book->stagingPath =
        QDir(folder).filePath(QStringLiteral(".~") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                              QStringLiteral(".xlsx.part"));
    book->book = workbook_new(QFile::encodeName(book->stagingPath).constData());
    if (book->book) book->sheet = workbook_add_worksheet(book->book, kSheetName);
    if (!book->sheet) {
        showError(kNoWorkbook);
        return -1;
    }
    m_book = std::move(book);
    return 1;
}

int SpreadsheetWriter::WriteCell(int sheet, int column, int row, const QString& value) {
    return WriteCell(sheet, column, row, value, false, false, false);
}

int SpreadsheetWriter::WriteCell(int sheet, int column, int row, const QString& value, bool asText,
                                 bool autoFit, bool bold) {
    if (value.isEmpty()) return 1;

    const QString where =
        QStringLiteral("Ошибка при записи: лист %1, столбец %2, строка %3").arg(sheet).arg(column).arg(row);
    if (!m_book || sheet != 1) {
        showError(where, kBadSheetCaption);
        return -1;
    }
    if (column < 1 || column > LXW_COL_MAX || row < 1 || row > LXW_ROW_MAX) {
        showError(where, kBadCellCaption);
        return -1;
    }

    const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
    const lxw_col_t c = static_cast<lxw_col_t>(column - 1);
    const CellContent content = asText ? CellContent{} : contentOf(value);
    lxw_error written;
    if (content.isNumber) {
        written = worksheet_write_number(m_book->sheet, r, c, content.number,
                                         m_book->format(content.numberFormat, bold));
    } else {
        written = worksheet_write_string(m_book->sheet, r, c, value.toUtf8().constData(),
                                         m_book->format(asText ? QStringLiteral("@") : QString(), bold));
    }
    if (written != LXW_NO_ERROR) {
        showError(where, kBadCellCaption);
        return -1;
    }

    Workbook::Column& widths = m_book->columns[column];
    widths.set(row, widthToShow(value, bold));
    if (autoFit) m_book->fittedWidths.insert(column, widths.widest());
    return 1;
}

int SpreadsheetWriter::SetVisible(bool visible) {
    if (!visible) return 1;
    if (m_book) {
        if (!saveWorkbook()) return -1;
    } else if (!m_savedIsCurrent) {
        showError(kNoWorkbook);
        return -1;
    }
    if (!m_savedToViewer) return 1;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_savedFile))) {
        showError(kNoSpreadsheetProgram);
        Messages::show(
            QStringLiteral("Книга сохранена в файл:\n%1").arg(QDir::toNativeSeparators(m_savedFile)),
            QStringLiteral("Информация"), Messages::Icon::Information);
        return -1;
    }
    return 1;
}

// Writes the workbook out under a temporary name and, once it is complete, gives it the title's
// name: a file under the title's name is always a whole workbook, and an existing file is never
// overwritten.
bool SpreadsheetWriter::saveWorkbook() {
    const std::unique_ptr<Workbook> book = std::move(m_book);
    m_savedFile.clear();
    m_savedIsCurrent = false;

    for (auto it = book->fittedWidths.constBegin(); it != book->fittedWidths.constEnd(); ++it)
        worksheet_set_column(book->sheet, static_cast<lxw_col_t>(it.key() - 1),
                             static_cast<lxw_col_t>(it.key() - 1), it.value(), nullptr);
    const lxw_error closed = workbook_close(book->book); // frees the workbook, saved or not
    book->book = nullptr;

    QString target;
    if (closed == LXW_NO_ERROR) {
        const QString base =
            QDir(book->folder)
                .filePath(fileNameOf(m_title) + QLatin1Char(' ') +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
        for (int n = 1; n <= 1000 && target.isEmpty(); ++n) {
            const QString candidate =
                base + (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()) + QStringLiteral(".xlsx");
            if (QFile::rename(book->stagingPath, candidate))
                target = candidate;
            else if (!QFile::exists(candidate))
                break; // refused for another reason than the name being taken
        }
    }
    if (target.isEmpty()) {
        QFile::remove(book->stagingPath);
        showError(QStringLiteral("Невозможно сохранить файл Microsoft Excel в папку:\n%1\n"
                                 "Проверьте, что папка доступна для записи и на диске есть место.")
                      .arg(QDir::toNativeSeparators(book->folder)));
        return false;
    }
    m_savedFile = target;
    m_savedToViewer = book->toViewer;
    m_savedIsCurrent = true;
    return true;
}
