#pragma once
// "키웬119": the window about the maker's remote-help tool, with its page and its download.
#include <QWidget>

class QCheckBox;
class QPushButton;

class frmKiwen119 : public QWidget {
    Q_OBJECT
public:
    explicit frmKiwen119(QWidget* parent = nullptr);
    // Opens the page in the browser.
    static void OpenWebPage(const QString& url);

    QPushButton* Picture1 = nullptr;
    QPushButton* btnInstall = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* btnClose = nullptr;
};
