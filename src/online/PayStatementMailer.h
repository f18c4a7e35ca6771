#pragma once
// The e-mail run behind the e-mail window: the records handed over by the pay record list, the mail
// server from the mail settings, the recipients checked and their statements built before the first
// mail goes out, one mail per employee, and each record whose mail went out marked with today's date.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kw::online {

struct MailItem {
    QString text;       // the statement (mail body)
    QString address;    // staff.email
    QString name;       // staff.hname
    long payCode = 0;
    QString month;      // "YYYY-MM"
};

class PayStatementMailer {
public:
    // Items "payCode,staffCode" joined by ";" (the pay record list's hand-over).
    void setPayCode(const QString& text);
    const QStringList& payList() const { return m_payList; }

    // The mail server from the settings; false after a message saying what to configure.
    bool Email_Setting();
    // The recipients with a valid address and a statement: returns their number; badNames gets the
    // names without a valid address ("a, b"), notMade one line per employee whose statement could
    // not be made.
    int EMail_Info_Chk(QString* badNames, QStringList* notMade);
    // Sends one mail per recipient; progress gets the panel's caption before each. Returns the count sent.
    // A mail refused for its recipient or itself is reported and skipped; a fault of the server, the
    // connection or the settings stops the run with one box, as does a mark that can't be saved.
    int Email_Sending(const std::function<void(const QString&)>& progress = {});
    // Marks the records given as mailed today in one transaction, a savepoint per record: a record
    // the database refuses stays unmarked alone. The e-mail run calls it once per mail sent.
    // Returns the count marked. A database that refuses the transaction, or ends it (a full disk),
    // marks none: the database's words go to *error, or a box says so when error is null.
    static int SetEmailDates(const QList<long>& payCodes, QString* error = nullptr);

    const QList<MailItem>& items() const { return m_items; }
    QString senderAddress() const { return m_senderAddress; }
    QString senderName() const { return m_senderName; }
    bool m_bMailOK = false;

private:
    QStringList m_payList;
    QList<MailItem> m_items;
    QString m_senderAddress;
    QString m_senderName;
};

// Presets the mail module to the maker's relay as stored in the settings.
void PresetRelayServer();
// One line for the e-mail window on the mail server the settings choose, or what is missing.
QString MailServerSummary();

} // namespace kw::online
