#pragma once
// "문자전송": employees picked by one of five filters, the wanted rows ticked, and their names and
// mobile numbers handed to the outside text-message sender.
#include "online/SmsSearch.h"
#include <QWidget>

class HCCombo;
class HCTerm;
class HCText;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace kw::spread {
class fpSpread;
}

class frmSMS : public QWidget {
    Q_OBJECT
public:
    explicit frmSMS(QWidget* parent = nullptr);
    ~frmSMS() override;

    // The search with the filter as the controls stand.
    void RefreshSMSList();
    kw::online::SmsFilter filter() const;
    int selectedCount() const { return m_count; }
    // Ticks or unticks one row (the count and the row colour follow).
    void setTick(int row, bool on);
    void btnSMS_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseFilter(int index, bool query);
    void updateCount();
    // The row colour and the count after the tick of a row changed.
    void paintTick(int row, bool on);

    QPushButton* btnQuery = nullptr;
    QPushButton* btnSMS = nullptr;
    QPushButton* btnClose = nullptr;
    QRadioButton* optSelect[5] = {};
    QRadioButton* optPay[3] = {};
    QCheckBox* chkOutStaff = nullptr;
    HCCombo* HcmbSelect[3] = {};
    HCText* htField[3] = {};
    HCTerm* hcDate = nullptr;
    QPushButton* btnDate = nullptr;
    QCheckBox* chkAllSel = nullptr;
    QLabel* lblCountRec = nullptr;
    kw::spread::fpSpread* spList = nullptr;
    int m_filter = 0;
    int m_payType = 0;
    int m_count = 0;
    bool m_loading = true;
};
