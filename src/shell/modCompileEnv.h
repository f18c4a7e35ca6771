#pragma once
// The background of the main window: a back colour and a logo picture, tiled or centred, read from
// the settings the maker's programs share ("키웬공통"/"메인배경").
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

// What the background needs of the window it is drawn on (the main window is one).
class MainBackgroundSurface {
public:
    virtual QColor backColor() const = 0;
    virtual void setBackColor(const QColor& colour) = 0;
    virtual void setBackgroundPicture(const QPixmap& picture) = 0;
    // The client area the picture fills.
    virtual QSize clientSize() const = 0;
    // A minimised window is not drawn.
    virtual bool backgroundHidden() const = 0;

protected:
    ~MainBackgroundSurface() = default;
};

extern bool g_bHasLogo;          // a logo picture is loaded
extern QImage g_picLogo;        // the loaded logo
extern int g_lLogoWidth;         // logo size in twips
extern int g_lLogoHeight;
extern short g_iLogoLayout;      // 0 tiled, 1 centred

// Reads the back colour and loads the logo; draws nothing (the next resize does).
void LoadMainBG(MainBackgroundSurface& form);
// Composes the background for the window's present client size.
void ReDrawMainBG(MainBackgroundSurface& form);
// Frees the logo.
void ReleaseMainBG();
