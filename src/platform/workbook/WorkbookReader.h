#pragma once
// Reads the cells of a workbook: .xlsx (Office Open XML, unpacked with libzip and read as XML) and
// legacy .xls (FreeXL). The whole workbook is read at open and kept in memory, only for reading;
// the file is never written. Rows and columns count from 1, as a worksheet shows them.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace kw::workbook {

struct WorkbookCell {
    enum Type { Empty, Number, Text, Error };
    Type type = Empty;
    double number = 0;
    QString text;          // the text of a text cell, the error code (#N/A) of an error cell

    // The value as a worksheet shows it in plain form: numbers without grouping, texts as they are.
    QString displayText() const;
};

class WorkbookReader {
public:
    // Reads the workbook; returns null with a reason (Korean, for the clerk) in *error when the file
    // is missing, damaged, protected by a password or no workbook of a known format.
    static std::unique_ptr<WorkbookReader> open(const QString& path, QString* error);

    int sheetCount() const { return int(m_sheets.size()); }
    QString sheetName(int index) const { return m_sheets[index].name; }   // index from 0
    int sheetIndex(const QString& name) const;                            // -1 when none
    // The cell of a sheet (index from 0), Empty outside the used range.
    WorkbookCell cell(int sheet, int row, int col) const;
    // The last used row of a sheet, 0 for an empty sheet.
    int lastRow(int sheet) const { return m_sheets[sheet].lastRow; }

    struct Sheet {
        QString name;
        QHash<quint64, WorkbookCell> cells;
        int lastRow = 0;
        void put(int row, int col, WorkbookCell c);
    };

private:
    QVector<Sheet> m_sheets;
    friend class WorkbookLoader;
};

// Column letters of a column number: 1 A, 26 Z, 27 AA, 60 BH.
QString ColumnLetters(int n);

} // namespace kw::workbook
