#pragma once
// The background of the main window: a back colour and a logo picture, tiled or centred, read from
// the settings the maker's programs share ("키웬공통"/"메인배경").
#include <QImage>

class frmMain;

extern bool g_bHasLogo;          // a logo picture is loaded
extern QImage g_picLogo;        // the loaded logo
extern int g_lLogoWidth;         // logo size in twips
extern int g_lLogoHeight;
extern short g_iLogoLayout;      // 0 tiled, 1 centred

// Reads the back colour and loads the logo; draws nothing (the next resize does).
void LoadMainBG(frmMain& form);
// Composes the background for the window's present client size.
void ReDrawMainBG(frmMain& form);
// Frees the logo.
void ReleaseMainBG();
