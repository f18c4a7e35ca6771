#pragma once
// The printer for one kind of printed document, kept per user under "<kind>_Printer" in the
// program's "Config" settings. "기본프린터 선택" clears it, so that the kind prints on the printer
// in effect.
#include <QDialog>

class QListWidget;
class QPushButton;

class FrmPrn_selPRT : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrn_selPRT(QWidget* parent = nullptr);

    // Kind name of a document kind number ("" for a number without one); 10 takes sectName.
    static QString KindName(int prnKind, const QString& sectName = QString());
    // Sets the kind, its caption, and selects the stored printer when it is installed.
    void initForm(int prnKind, const QString& sectName);
    QString kindName() const { return m_kind; }

private:
    void store(const QString& value);
    void btnOK_Click();

    QListWidget* List1 = nullptr;
    QPushButton* btnDefaultPrn = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QString m_kind;
};
