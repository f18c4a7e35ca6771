#pragma once
// cTTip: one tooltip bound to one control, with its own text, colours, margins, delays and wrapping
// width. The tip is a small top-most window that appears when the mouse rests on the control and
// goes away after its display time or when the mouse leaves.
#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

class cTTip : public QObject {
    Q_OBJECT
public:
    // Delay kinds.
    enum { TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };

    cTTip();
    ~cTTip() override;

    // Creates the tip window for the control (null keeps the control set before) and binds it.
    void CreateToolTip(const QString& strCaption, QWidget* hWndCtrl = nullptr, qint32 ttPosition = 0);
    // Takes the control's area again.
    void ResizeToolTip();
    QWidget* hWndCtrl() const { return m_ctrl; }
    void setHWndCtrl(QWidget* w) { m_ctrl = w; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& text);
    qint32 Position() const { return m_position; }
    void setPosition(qint32 v);
    // Delays in milliseconds; 0 while no tip window exists.
    int DelayTime(int dttype) const;
    void setDelayTime(int dttype, int ms);
    // Colours as RGB values (red + 256·green + 65536·blue); 0 while no tip window exists.
    qint64 BackColor() const;
    void setBackColor(qint64 rgb);
    qint64 TextColor() const;
    void setTextColor(qint64 rgb);
    void SetMargins(int nLeft, int nTop, int nRight, int nBottom);
    void Refresh();
    // Widest tip in pixels before the text wraps; -1 no limit; 0 while no tip window exists.
    int MaxTipWidth() const;
    void setMaxTipWidth(int px);

    // The tip window (null until created), shown at a screen point; for the hosting code and tests.
    QLabel* tipWindow() const { return m_tip; }
    void showTip(const QPoint& globalPos);
    void hideTip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLook();

    QPointer<QWidget> m_ctrl;
    QPointer<QWidget> m_bound;   // the control the tip window was created for
    QString m_caption;
    qint32 m_position = 0;
    QPointer<QLabel> m_tip;
    QRect m_toolRect;
    QTimer* m_initialTimer = nullptr;
    QTimer* m_popTimer = nullptr;
    int m_initial = 500;
    int m_autopop = 5000;
    int m_reshow = 100;
    QColor m_back;
    QColor m_text;
    QMargins m_margins;
    int m_maxWidth = -1;
    QPoint m_lastPos;
};
