#pragma once
// The shell's pictures, drawn at run time: the toolbar pictures of the main window (ImageList1),
// the standard button pictures every window takes from the main window (ImgList_Icon), the
// program icon and the login button.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace kw::shell {

// Keys of ImageList1: "사원관리", "부서관리", ... "종료".
QStringList toolbarPictureKeys();
// Keys of ImgList_Icon: "닫기", "영수증", ... "확인".
QStringList buttonPictureKeys();
// A picture of either list, size x size pixels; a null pixmap for an unknown key.
QPixmap shellPicture(const QString& key, int size);
QIcon programIcon();

} // namespace kw::shell
