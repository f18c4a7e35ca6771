#pragma once
// Test fixture support. A TestEnv makes a temporary program folder (DBS/ with fresh copies of the
// built database templates, log/, FormIni/, ExpExcel/, Image/), a temporary settings folder and home,
// answers message boxes from a script, fixes the clock and starts from a fresh application state
// (kw::resetAppState). Everything is undone on destruction.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include "platform/msg/MsgBox.h"

struct ShownBox {
    QString text;
    QString title;
    kw::ui::Buttons buttons;
    kw::ui::Icon icon;
    int defaultButton;
};

class ScriptedMessageBoxes {
public:
    // Answers for the next boxes, in order. A box with no queued answer gets its default button.
    void queue(int answer) { m_answers.push_back(answer); }
    const QList<ShownBox>& shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    const ShownBox& last() const { return m_shown.last(); }
    void clear() { m_shown.clear(); m_answers.clear(); }
    int answer(const kw::ui::MsgBoxRequest& r);
private:
    QList<ShownBox> m_shown;
    std::deque<int> m_answers;
};

class TestEnv {
public:
    // openDatabases: also opens dbMain.mdb and dbTaxList.mdb as the start-up does.
    explicit TestEnv(bool openDatabases = false);
    ~TestEnv();

    QString programFolder() const;     // temporary program folder
    QString dataFolder() const;        // <program folder>/DBS
    QString homeFolder() const;        // stands for the program drive
    QString configFolder() const;      // XDG_CONFIG_HOME of the test
    ScriptedMessageBoxes& boxes() { return m_boxes; }

    // Clock: fixed time, and a tick counter the test steps.
    void setNow(const QDateTime& t);
    void setToday(const QDate& d) { setNow(QDateTime(d, QTime(10, 0, 0))); }
    void advanceTickMs(qint64 ms) { m_tick += ms; }

    bool openMainDb();                 // DBConnect on DBS/dbMain.mdb (level 0, no log name)
    bool openTaxDb();                  // DBTax_Open
    void closeDatabases();
    // A full disk for the open main database: it may grow by `pages` more pages only (0: none), so
    // a write beyond them fails as on a disk without room. False when the limit can't be set.
    bool fillDiskAfterPages(long pages);

    // Where the build put the templates (dbMain.mdb, dbTaxList.mdb).
    static QString templateFolder();
    static QString sourceFolder();

private:
    QTemporaryDir m_dir;
    ScriptedMessageBoxes m_boxes;
    QDateTime m_now;
    qint64 m_tick = 1000000;
};
