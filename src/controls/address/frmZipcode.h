#pragma once
// frmZipcode ("주소검색"): the post-code and address search. The clerk finds an address by town
// name and parcel number (tab 0) or by road name and building number (tab 1), in one region or in
// all installed regions, and picks a result row; the caller reads the pick through Post, Addr and
// Addr_s. The window also holds the download panel of the region address files.
//
// Keyboard: Enter in a search box searches, Enter in the result grid picks the active row, F3 goes
// to the town box, F5 searches, Esc closes. Every control is reached with Tab.
#include "controls/address/modZipDB.h"
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
namespace kw::spread { class fpSpread; }
namespace kw::ui { class SSPanel; }

class frmZipcode : public QDialog {
    Q_OBJECT
public:
    explicit frmZipcode(QWidget* parent = nullptr);
    ~frmZipcode() override;

    // Presets the search word and runs the search; always 2 (show the window).
    int initForm(const QString& searchWord);

    // The pick: post code, whole address (head, a blank and the rest) and the rest of the address.
    QString Post() const { return m_post; }
    QString Addr() const;
    QString Addr_s() const { return m_addrRest; }

    // ---- Controls -----------------------------------------------------------------------------
    QComboBox* cmbSiDo;
    QComboBox* cmbSiGunGu;
    QLabel* Label8;
    QLabel* Label1;
    QLabel* Label5;
    QTabWidget* SSTab1;
    QLineEdit* txtDong;
    QLineEdit* txtJibunNo;
    QLineEdit* txtRoad;
    QLineEdit* txtBildingNo;
    std::array<QLineEdit*, 2> txtBuildingName{};
    std::array<QPushButton*, 2> btnQuery{};
    QCheckBox* chkOnly;
    QLabel* Image1;
    kw::spread::fpSpread* spList;
    QPushButton* btnDBUpdate;
    QLabel* lblRoadCount;
    QPushButton* btnSel;
    QPushButton* btnClose;
    // Download panel
    QFrame* sspRoadDBUpdate;
    QCheckBox* chkAreaDBAll;
    std::array<QCheckBox*, kRegionCount> chkAreaDB{};
    QProgressBar* RoadPostProgressBar;
    QPushButton* cmdDownloadStart;
    QPushButton* cmdExit;
    QLabel* sspDownloadMessage;

    // ---- Region files and the query ---------------------------------------------------------
    void OpenRegionDB(const QString& tag, int index);
    void CloseRegionDBs();
    void QueryPostDB(const QString& tag, int index);
    const std::array<ConnectionPtr, kRegionCount>& regionConnections() const { return m_cnRegion; }

    // ---- Search window ------------------------------------------------------------------------
    void FillSiDoData();
    void FillSiGunGuData();
    bool CheckJibunNo();
    bool CheckBuildingNo();
    void SearchAddress(const QString& tag);
    void SearchRegion(const QString& tag, int index);
    void InitZipGrid();
    bool TakeSelectedAddress(int row);
    static QString GetGridCellText(kw::spread::fpSpread* grid, int col, int row);
    void SaveZipTab();
    void OpenWebPageAsk(const QString& url, const QString& prompt, bool noAsk);
    void OpenWebPage(const QString& url);

    // ---- Download panel -----------------------------------------------------------------------
    void MarkInstalledRegions(bool markOld);
    void ResetRegionChecks();
    bool AnyRegionChecked() const;
    bool DownloadFile(const QString& url, const QString& localPath);

    // ---- Handlers -----------------------------------------------------------------------------
    void btnQuery_Click(int index);
    void btnSel_Click();
    void btnClose_Click();
    void btnDBUpdate_Click();
    void chkAreaDBAll_Click();
    void cmdDownloadStart_Click();
    void cmdExit_Click();
    void Label1_Click();

    // Unload: closes the query and the region connections and keeps the tab choice; the window
    // hides. The pick stays readable.
    void Unload();

    // The public road-address web site behind Label1.
    static QString RoadAddressSiteUrl();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void buildUi();
    QWidget* buildDownloadPanel();
    void placeDownloadPanel();
    void Form_Activate();
    void SSTab1_Click();
    void cmbSiDo_Click();
    void SizeForTab();
    void SelectStoredSiDo();
    void setTabSilently(int tab);
    PostSearchInputs searchInputs() const;
    QString searchWord() const;
    int dataRowCount() const;
    bool downloadPanelShowing() const;
    void setRegionBoxLook(QCheckBox* box, bool installed, bool old = false);
    void pickRow(int row);

    std::array<ConnectionPtr, kRegionCount> m_cnRegion{};
    RecordsetPtr m_rsPost;
    QString m_post;
    QString m_addrHead;
    QString m_addrRest;
    bool m_tabSkip = false;
    bool m_activated = false;
    bool m_unloaded = false;
};
